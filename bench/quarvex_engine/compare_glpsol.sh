#!/usr/bin/env bash
# Whole process against whole process: quarvex-solve --press result against glpsol --exact on the
# same problems, measured side by side in one run: the dense 30 x 30 problem beside this script
# (dense_30x30.txt and its LP form dense_30x30.lp), the dense 60 x 60 and 98 x 98 problems of
# coefficients -9..9 (dense_signed_NxN.txt and .lp) and every Netlib instance of DATA_DIR (each
# NAME.txt beside its NAME.mps).
# Usage: bench/quarvex_engine/compare_glpsol.sh [BUILD_DIR [DATA_DIR]]
#        (defaults: build, tests/data/netlib)
# Both programs must reach the same optimum (to 1e-9 relative: glpsol reads the MPS numbers as
# doubles, quarvex-solve reads the decimal texts exactly) before their times mean anything.
# The two commands are timed in alternating rounds (ours, theirs, theirs, ours, ...), so that a load
# that comes and goes on the machine falls on both alike: with hyperfine when it is installed,
# otherwise with a timed loop; 5 rounds of 8 runs each by default (LP_COMPARE_ROUNDS,
# LP_COMPARE_RUNS). LP_COMPARE_ONLY, a regular expression, picks the problems by name.
# Prints one line per problem with both mean times and their ratio; the target is a ratio of at
# most 1.0 on afiro and sc50b. Exits 1 when an optimum disagrees.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-"$root/build"}
data=${2:-"$root/tests/data/netlib"}
solve="$build/quarvex/cli/quarvex-solve"
[[ -x "$solve" ]] || { echo "no $solve: build first (scripts/build.sh)" >&2; exit 2; }
command -v glpsol >/dev/null || { echo "glpsol is missing (apt-get install glpk-utils)" >&2; exit 2; }
[[ -d "$data" ]] || { echo "no folder $data" >&2; exit 2; }

rounds=${LP_COMPARE_ROUNDS:-5}
runs=${LP_COMPARE_RUNS:-8}
# Mean wall time of a command in milliseconds, over $runs runs.
if command -v hyperfine >/dev/null; then
  json=$(mktemp)
  trap 'rm -f "$json"' EXIT
  mean_ms() {
    hyperfine -N --warmup 1 --runs "$runs" --export-json "$json" "$*" >/dev/null 2>&1
    grep -o '"mean": *[0-9.e+-]*' "$json" | head -n 1 | awk -F': *' '{printf "%.4f", $2 * 1000}'
  }
else
  mean_ms() {
    local start end
    "$@" >/dev/null 2>&1 || true  # warm the caches
    start=$(date +%s%N)
    for _ in $(seq "$runs"); do "$@" >/dev/null 2>&1 || true; done
    end=$(date +%s%N)
    awk -v ns=$((end - start)) -v n="$runs" 'BEGIN {printf "%.4f", ns / n / 1000000}'
  }
fi

# Means of both commands over the alternating rounds: sets mine and glpk.
measure_pair() {
  local sum_a=0 sum_b=0 a b r
  for ((r = 0; r < rounds; ++r)); do
    if ((r % 2 == 0)); then
      a=$(mean_ms "${ours[@]}"); b=$(mean_ms "${theirs[@]}")
    else
      b=$(mean_ms "${theirs[@]}"); a=$(mean_ms "${ours[@]}")
    fi
    sum_a=$(awk -v s="$sum_a" -v x="$a" 'BEGIN {print s + x}')
    sum_b=$(awk -v s="$sum_b" -v x="$b" 'BEGIN {print s + x}')
  done
  mine=$(awk -v s="$sum_a" -v n="$rounds" 'BEGIN {printf "%.3f", s / n}')
  glpk=$(awk -v s="$sum_b" -v n="$rounds" 'BEGIN {printf "%.3f", s / n}')
}

# name, problem file, glpsol's input option and file
problems=("dense_30x30|$here/dense_30x30.txt|--lp|$here/dense_30x30.lp")
for n in 60 98; do  # dense -9..9, "<=", Max: the largest problems a student types
  problems+=("dense_${n}x${n}|$here/dense_signed_${n}x${n}.txt|--lp|$here/dense_signed_${n}x${n}.lp")
done
for txt in "$data"/*.txt; do
  mps="${txt%.txt}.mps"
  [[ -f "$mps" ]] && problems+=("$(basename "${txt%.txt}")|$txt|--freemps|$mps")
done

status=0
printf '%-12s %14s %14s %8s %8s  %s\n' problem quarvex-solve "glpsol --exact" ratio optimum value
for entry in "${problems[@]}"; do
  IFS='|' read -r name problem option model <<<"$entry"
  [[ "$name" =~ ${LP_COMPARE_ONLY:-.} ]] || continue
  ours=("$solve" --press result "$problem")
  theirs=(glpsol --exact "$option" "$model")
  answer=$("${ours[@]}" | grep -o 'f(x\*)= .*' | tail -n 1 | cut -d' ' -f2 || true)
  reference=$("${theirs[@]}" -w /dev/stdout | awk '/^s bas/ && $5 == "f" && $6 == "f" {print $7}')
  # The common-fraction text as a number (awk's doubles are enough for 1e-9).
  same=$(awk -v a="$answer" -v b="$reference" 'BEGIN {
    if (a == "" || b == "") { print "no"; exit }
    n = split(a, part, "/"); v = part[1] + 0; if (n == 2) v = v / part[2]
    d = v - b; if (d < 0) d = -d; m = b < 0 ? -b : b; if (m < 1) m = 1
    print (d <= 1e-9 * m) ? "same" : "differs" }')
  [[ "$same" == same ]] || status=1
  measure_pair
  ratio=$(awk -v a="$mine" -v b="$glpk" 'BEGIN {printf "%.2f", a / b}')
  printf '%-12s %11s ms %11s ms %8s %8s  %s (glpsol %s)\n' "$name" "$mine" "$glpk" "$ratio" "$same" \
    "${answer:-none}" "${reference:-none}"
done
[[ $status -eq 0 ]] || echo "an optimum of quarvex-solve differs from glpsol's" >&2
exit $status
