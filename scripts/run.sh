#!/usr/bin/env bash
# Installs what building and running need (not what only the tests need: scripts/test.sh installs
# that), configures, builds and starts quarvex, saying what it does as it goes. Arguments go to
# quarvex (a problem file to open). Without a display it solves that file in the terminal
# instead (the textbook example when none is given) and says how to open the windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
jobs=$(nproc 2>/dev/null || echo 2)
say() { echo "run: $*" >&2; }

say "checking the Debian packages that building and running need…"
"$root/scripts/bootstrap.sh" run

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  # A first build makes the programs only; scripts/test.sh adds the tests and benchmarks.
  say "configuring a new build in $build (CMake, Ninja)…"
  configure=(cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DLP_BUILD_TESTS=OFF -DLP_BUILD_BENCHMARKS=OFF)
else
  say "configuring the build in $build…"
  configure=(cmake -S "$root" -B "$build")
fi
if ! "${configure[@]}" >"$log" 2>&1; then
  cat "$log" >&2
  say "configuring failed (output above)."
  exit 1
fi
say "building with $jobs jobs (each line is one step: [done/all])…"
if ! cmake --build "$build" -j "$jobs" >&2; then
  say "the build failed (output above)."
  exit 1
fi
say "built."

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -x "$build/quarvex/quarvex" ]]; then
  say "starting $build/quarvex/quarvex $*"
  rm -f "$log"
  exec "$build/quarvex/quarvex" "$@"
fi
if [[ -x "$build/quarvex/cli/quarvex-solve" ]]; then
  # The problem file given (the one argument that is no option), else the textbook example.
  files=()
  for arg in "$@"; do
    [[ $arg == -* ]] || files+=("$arg")
  done
  if [[ ${#files[@]} -gt 1 ]]; then
    say "no display, and more than one file given (${files[*]}): quarvex-solve solves one."
    exit 2
  fi
  problem=${files[0]:-$root/examples/textbook_max.txt}
  say "no display: solving $problem in the terminal (build/quarvex/cli/quarvex-solve)."
  say "run this command from a desktop session for the windows (build/quarvex/quarvex)."
  rm -f "$log"
  exec "$build/quarvex/cli/quarvex-solve" "$problem"
fi
say "built in $build, but neither build/quarvex/quarvex nor build/quarvex/cli/quarvex-solve is there."
exit 1
