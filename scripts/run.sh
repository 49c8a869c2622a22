#!/usr/bin/env bash
# Installs what is missing, builds, and starts quarvex. Without a display it solves an example
# problem in the terminal instead and says how to open the windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "$root/scripts/build.sh" "$build" >"$log" 2>&1; then
  cat "$log" >&2
  echo "run: the build failed (output above)." >&2
  exit 1
fi
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -x "$build/quarvex/quarvex" ]]; then
  rm -f "$log"
  exec "$build/quarvex/quarvex" "$@"
fi
if [[ -x "$build/quarvex/cli/quarvex-solve" ]]; then
  echo "No display: solving examples/textbook_max.txt in the terminal." >&2
  echo "Run this command from a desktop session for the windows (build/quarvex/quarvex)." >&2
  rm -f "$log"
  exec "$build/quarvex/cli/quarvex-solve" "$root/examples/textbook_max.txt"
fi
echo "Built in $build, but neither build/quarvex/quarvex nor build/quarvex/cli/quarvex-solve is there." >&2
exit 1
