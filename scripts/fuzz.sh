#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer; a warning in
# the project's own code is an error) into build-fuzz/ and runs each for SECONDS (default 60) on its corpus, one after the other.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#   SECONDS 0 only replays each input of the corpus once.
#   The committed seeds in fuzz/corpus/<target>/ are only read; inputs the run finds new go to
#   build-fuzz/corpus/<target>/ and are used again by the next run. A crash, a sanitizer report,
#   an uncaught exception, a leak or an input slower than the time limit leaves that input in
#   build-fuzz/artifacts/<target>/ and fails the script. LP_FUZZ_SEED fixes the random seed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${1:-60}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)

"$root/scripts/bootstrap.sh" || exit 1
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLP_FUZZ=ON -DLP_SANITIZE=ON -DLP_BUILD_GUI=OFF -DLP_BUILD_TESTS=OFF \
    -DLP_BUILD_BENCHMARKS=OFF -DLP_WERROR=ON >/dev/null || exit 1
else
  cmake -S "$root" -B "$build" -DLP_WERROR=ON >/dev/null || exit 1
fi
cmake --build "$build" -j "$jobs" --target lp_fuzzers || exit 1

if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  mapfile -t targets < <(grep -v '^$' "$build/fuzz/targets.txt")
fi
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "fuzz: no targets"
  exit 0
fi

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()
for t in "${targets[@]}"; do
  bin="$build/fuzz/$t"
  seeds="$root/fuzz/corpus/$t"
  work="$build/corpus/$t"
  artifacts="$build/artifacts/$t"
  log="$build/logs/$t.log"
  mkdir -p "$seeds" "$work" "$artifacts" "$(dirname "$log")"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096
        -print_final_stats=1 -artifact_prefix="$artifacts/")
  [[ -f "$root/fuzz/$t.dict" ]] && args+=(-dict="$root/fuzz/$t.dict")
  [[ -n "${LP_FUZZ_SEED:-}" ]] && args+=(-seed="$LP_FUZZ_SEED")
  if [[ $seconds == 0 ]]; then
    mapfile -t inputs < <(find "$seeds" "$work" -type f)
    status=0
    if [[ ${#inputs[@]} -gt 0 ]]; then
      "$bin" -timeout=10 -rss_limit_mb=2048 "${inputs[@]}" >"$log" 2>&1 || status=$?
    fi
    if [[ $status -eq 0 ]]; then
      printf 'fuzz: %-22s ok      replayed %s inputs\n' "$t" "${#inputs[@]}"
    else
      printf 'fuzz: %-22s FAILED  (exit %s) replaying; log %s\n' "$t" "$status" "$log"
      grep -E -B2 -A40 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|^failed:' \
        "$log" | head -n 60
      failed+=("$t")
    fi
    continue
  fi
  status=0
  "$bin" "${args[@]}" "$work" "$seeds" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
  if [[ $status -eq 0 ]]; then
    printf 'fuzz: %-22s ok      %10s runs in %ss, cov %s, ft %s, corpus %s\n' \
      "$t" "${runs:-?}" "$seconds" "${cov:-?}" "${ft:-?}" "${corp:-?}"
  else
    printf 'fuzz: %-22s FAILED  (exit %s) after %s runs; log %s\n' "$t" "$status" "${runs:-?}" "$log"
    grep -E -B2 -A40 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|^failed:' \
      "$log" | head -n 60
    ls "$artifacts"
    failed+=("$t")
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
