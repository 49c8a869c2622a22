#!/usr/bin/env bash
# Configures and builds the project into a build folder (default: build/).
# Usage: scripts/build.sh [BUILD_DIR] [extra cmake -D options...]
# LP_BOOTSTRAP=run installs only what building and running need (scripts/run.sh); the default
# installs everything the tests need as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
shift || true
"$root/scripts/bootstrap.sh" "${LP_BOOTSTRAP:-test}"
jobs=$(nproc 2>/dev/null || echo 2)
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
else
  cmake -S "$root" -B "$build" "$@" >/dev/null
fi
cmake --build "$build" -j "$jobs"
