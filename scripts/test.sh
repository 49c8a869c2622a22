#!/usr/bin/env bash
# Installs what is missing (everything the tests need, beyond what scripts/run.sh installs),
# builds everything and runs every test, three times:
#   build/       the ordinary build (what scripts/run.sh starts), which also compiles and prints
#                the handouts of a few examples (pdflatex, headless chromium, pdftotext);
#   build-core/  the cores and terminal programs alone, without Qt (-DLP_BUILD_GUI=OFF, no
#                benchmarks): proves that nothing of the cores needs the toolkit;
#   build-asan/  the same project with AddressSanitizer and UndefinedBehaviorSanitizer (benchmarks
#                left out to save time); any sanitizer report fails the test that raised it.
# Then each fuzz target runs for a few seconds on its committed corpus (scripts/fuzz.sh), and the
# web edition is built and tested (scripts/web.sh test: the module against quarvex-solve of
# build/ in Node, the page in headless chromium).
# Every ctest summary is printed; the script fails if any of the five stages fails, after all
# of them have run.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${LP_TEST_FUZZ_SECONDS:-4}

# Sanitizer behaviour for every program the sanitizer build runs, its tests included.
# Leak checking stays on; the only suppressions are for libraries outside the project (see the
# file). A UBSan finding aborts with a stack instead of printing and going on.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/packaging/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()

run_suite() {  # run_suite LABEL BUILD_DIR [cmake -D options...]
  local label=$1 dir=$2 start=$SECONDS
  shift 2
  echo "== $label: building in $dir"
  if ! "$root/scripts/build.sh" "$dir" "$@"; then
    echo "== $label: BUILD FAILED"
    failed+=("$label build")
    return
  fi
  echo "== $label: running the tests"
  local log
  log=$(mktemp)
  (cd "$dir" && ctest --output-on-failure -j "$jobs") 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  # Repeat the summary line at the end of the stage so that both runs can be found in the output.
  echo "== $label: $(grep -E 'tests passed|tests failed' "$log" | tail -n 1) ($((SECONDS - start)) s with the build)"
  rm -f "$log"
  [[ $status -eq 0 ]] || failed+=("$label tests")
}

# The plain build may have been made by scripts/run.sh without tests and benchmarks: turn them on.
run_suite "plain build" "$root/build" -DLP_BUILD_TESTS=ON -DLP_BUILD_BENCHMARKS=ON
# The handouts' documents (pdflatex, chromium) are checked once, by the plain build: the other two
# would only repeat the same external programs on the same files.
run_suite "core build without Qt" "$root/build-core" -DLP_BUILD_GUI=OFF -DLP_BUILD_BENCHMARKS=OFF \
  -DLP_CHECK_HANDOUTS=OFF
run_suite "sanitizer build" "$root/build-asan" -DLP_SANITIZE=ON -DLP_BUILD_BENCHMARKS=OFF \
  -DLP_CHECK_HANDOUTS=OFF

echo "== fuzzing: each target for ${fuzz_seconds}s on its corpus"
fuzz_start=$SECONDS
if ! "$root/scripts/fuzz.sh" "$fuzz_seconds"; then
  failed+=("fuzzing")
fi
echo "== fuzzing: $((SECONDS - fuzz_start)) s with the build"

echo "== web page: building the module and the page, running their tests"
web_start=$SECONDS
if ! "$root/scripts/web.sh" test; then
  failed+=("web page")
fi
echo "== web page: $((SECONDS - web_start)) s with the build"

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "== FAILED: ${failed[*]}"
  exit 1
fi
echo "== all passed: plain build, core build without Qt, sanitizer build, fuzzing, web page ($SECONDS s)"
