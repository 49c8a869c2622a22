#!/usr/bin/env bash
# Installs what is missing (everything the tests need, beyond what scripts/run.sh installs),
# builds everything and runs every test, in four stages. Each stage proves something the others do
# not, and none compiles or runs again what an earlier one already proved:
#   1. plain build (build/): the ordinary build (what scripts/run.sh starts, with Debian's
#      hardening flags), every test, the benchmarks compiled, the package checked
#      (installed_programs) and the handouts of a few examples compiled and printed (pdflatex,
#      headless chromium, pdftotext). This is the one stage that runs the code as it is shipped.
#   2. cores under sanitizers, without Qt (build-asan/, -DLP_BUILD_GUI=OFF): the cores, the
#      terminal programs quarvex-solve and simplex-solve and their tests, with AddressSanitizer and
#      UndefinedBehaviorSanitizer. Proves two things at once: that nothing of the cores, of those
#      programs or of their tests needs the toolkit (the tree is configured without Qt), and that
#      the engine, the run, every output and the terminal programs are free of memory and
#      undefined-behaviour faults on every test. A separate unsanitized build without Qt would
#      compile the same sources with the same compiler once more and prove only the first half.
#   3. windows under sanitizers (build-asan/ again, now with -DLP_BUILD_GUI=ON): the same tree with
#      the windows added. The compile lines of everything stage 2 built stay the same with Qt
#      (the tests without windows have no moc), so only the window libraries, the windowed
#      programs, quarvex-plot and the tests that use them are compiled; only the tests labelled
#      "windows" (those that link the toolkit or start a program that does) are run. The plain
#      stage ran this code too, but without the sanitizers, which are what find a widget used
#      after its parent deleted it.
#   4. fuzzing (build-fuzz/, clang, scripts/fuzz.sh): each fuzz target for a few seconds on its
#      committed corpus. Another compiler and the fuzzer's instrumentation, so it shares no object
#      with the stages above.
#   5. web page (build-web/, emscripten, scripts/web.sh test): the core compiled to WebAssembly,
#      checked in Node against quarvex-solve of build/, and the page driven in headless chromium.
# The benchmarks are compiled by stage 1 only (they are never run by ctest), the handouts'
# documents checked by stage 1 only (stages 2 and 3 would only run the same external programs on
# the same files).
# Each build treats a warning in the project's own code as an error (-DLP_WERROR=ON; the fuzz build
# too): they all build without one, and a new one fails the stage that meets it.
# Every ctest summary is printed with the stage's time; the script fails if any stage fails, after
# all of them have run.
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

run_suite() {  # run_suite LABEL BUILD_DIR CTEST_ARGS [cmake -D options...]
  local label=$1 dir=$2 start=$SECONDS
  local -a ctest_args
  read -r -a ctest_args <<<"$3"
  shift 3
  echo "== $label: building in $dir"
  if ! "$root/scripts/build.sh" "$dir" "$@"; then
    echo "== $label: BUILD FAILED ($((SECONDS - start)) s)"
    failed+=("$label build")
    return
  fi
  local built=$((SECONDS - start))
  echo "== $label: running the tests ${ctest_args[*]}"
  local log
  log=$(mktemp)
  (cd "$dir" && ctest --output-on-failure -j "$jobs" "${ctest_args[@]}") 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  # Repeat the summary line at the end of the stage so that every stage's can be found in the output.
  echo "== $label: $(grep -E 'tests passed|tests failed' "$log" | tail -n 1) ($((SECONDS - start)) s: build $built s, tests $((SECONDS - start - built)) s)"
  rm -f "$log"
  [[ $status -eq 0 ]] || failed+=("$label tests")
}

# The plain build may have been made by scripts/run.sh without tests and benchmarks: turn them on.
# Every stage builds with -DLP_WERROR=ON: a new warning in the project's own code fails its build.
run_suite "plain build" "$root/build" "" -DLP_BUILD_TESTS=ON -DLP_BUILD_BENCHMARKS=ON -DLP_WERROR=ON
run_suite "cores under sanitizers, without Qt" "$root/build-asan" "" -DLP_SANITIZE=ON \
  -DLP_BUILD_GUI=OFF -DLP_BUILD_TESTS=ON -DLP_BUILD_BENCHMARKS=OFF -DLP_CHECK_HANDOUTS=OFF \
  -DLP_WERROR=ON
run_suite "windows under sanitizers" "$root/build-asan" "-L windows" -DLP_BUILD_GUI=ON -DLP_WERROR=ON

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
echo "== all passed: plain build, cores under sanitizers without Qt, windows under sanitizers, fuzzing, web page ($SECONDS s)"
