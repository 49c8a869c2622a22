#!/usr/bin/env bash
# Installs what is missing, builds, and starts quarvex. Without a display it solves an example
# problem in the terminal instead and says how to open the windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
"$root/scripts/build.sh" "$build" >/dev/null
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -x "$build/quarvex/quarvex" ]]; then
  exec "$build/quarvex/quarvex" "$@"
fi
if [[ -x "$build/quarvex/cli/quarvex-solve" ]]; then
  echo "No display: solving examples/textbook_max.txt in the terminal." >&2
  echo "Run this command from a desktop session (or with QT_QPA_PLATFORM=offscreen) for the windows." >&2
  exec "$build/quarvex/cli/quarvex-solve" "$root/examples/textbook_max.txt"
fi
echo "Built in $build. The programs are not there yet." >&2
