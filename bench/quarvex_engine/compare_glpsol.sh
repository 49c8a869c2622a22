#!/usr/bin/env bash
# Whole process against whole process: quarvex-solve --press result against glpsol --exact on the
# same dense 30 x 30 problem (dense_30x30.txt and its LP form dense_30x30.lp). The target is that
# quarvex-solve takes at most the time of glpsol --exact.
# Usage: bench/quarvex_engine/compare_glpsol.sh [BUILD_DIR]   (default: build)
# Measures with hyperfine when it is installed, otherwise with a timed loop of 50 runs each.
# Prints both mean times and their ratio; exits 1 when quarvex-solve is the slower.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-"$root/build"}
solve="$build/quarvex/cli/quarvex-solve"
problem="$here/dense_30x30.txt"
lp="$here/dense_30x30.lp"
[[ -x "$solve" ]] || { echo "no $solve: build first (scripts/build.sh)" >&2; exit 2; }
command -v glpsol >/dev/null || { echo "glpsol is missing (apt-get install glpk-utils)" >&2; exit 2; }

ours=("$solve" --press result "$problem")
theirs=(glpsol --exact --lp "$lp")

# Both must solve it, to the same optimum, before their times mean anything.
answer=$("${ours[@]}" | grep -o 'f(x\*)= .*' | tail -n 1 | cut -d' ' -f2)
reference=$(glpsol --exact --lp "$lp" -w /dev/stdout | awk '/^s bas/ {print $7}')
echo "optimum: quarvex-solve $answer, glpsol $reference"

if command -v hyperfine >/dev/null; then
  json=$(mktemp)
  trap 'rm -f "$json"' EXIT
  hyperfine -N --warmup 5 --min-runs 50 --export-json "$json" \
    "${ours[*]}" "${theirs[*]}" >&2
  # The export lists the commands in the order given, each with its mean in seconds.
  read -r mine glpk < <(grep -o '"mean": *[0-9.e+-]*' "$json" | awk -F': *' '{printf "%s ", $2 * 1000} END {print ""}')
else
  timeit() {  # mean wall time of 50 runs, in milliseconds
    local start end
    start=$(date +%s%N)
    for _ in $(seq 50); do "$@" >/dev/null 2>&1; done
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN {printf "%.3f", ns / 50 / 1000000}'
  }
  "${ours[@]}" >/dev/null; "${theirs[@]}" >/dev/null  # warm the caches
  mine=$(timeit "${ours[@]}")
  glpk=$(timeit "${theirs[@]}")
fi
ratio=$(awk -v a="$mine" -v b="$glpk" 'BEGIN {printf "%.2f", a / b}')
printf 'quarvex-solve --press result: %.2f ms\nglpsol --exact:               %.2f ms\nratio:                        %s\n' \
  "$mine" "$glpk" "$ratio"
awk -v r="$ratio" 'BEGIN {exit !(r <= 1.0)}' || { echo "quarvex-solve is slower than glpsol --exact" >&2; exit 1; }
