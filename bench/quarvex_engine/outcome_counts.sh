#!/usr/bin/env bash
# How runs of quarvex-solve --json --press result end on dense random problems: for each size,
# COUNT problems of size x size with integer coefficients and right-hand sides -9..9, a relation
# sign "<=", ">=" or "=" at random in every row and the goal Max or Min at random, made from a
# fixed seed per problem. Prints one line per size with the number of each outcome ("fault"
# included).
# Usage: bench/quarvex_engine/outcome_counts.sh [BUILD_DIR [COUNT [SIZE...]]]
#        (defaults: build, 100, sizes 10 15 20 25 30 40)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-"$root/build"}
count=${2:-100}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(10 15 20 25 30 40)
solve="$build/quarvex/cli/quarvex-solve"
[[ -x "$solve" ]] || { echo "no $solve: build first (scripts/build.sh)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in "${sizes[@]}"; do
  for ((k = 0; k < count; ++k)); do
    awk -v n="$size" -v seed=$((size * 100000 + k)) 'BEGIN {
      srand(seed); split("<= >= =", sign, " ")
      printf "%d %d\r\n", n, n
      for (i = 0; i < n; ++i) {
        for (j = 0; j < n; ++j) printf "%d ", int(rand() * 19) - 9
        printf "%s %d\r\n", sign[int(rand() * 3) + 1], int(rand() * 19) - 9
      }
      printf "%s\r\n", rand() < 0.5 ? "max" : "min"
      for (j = 0; j < n; ++j) printf "%d ", int(rand() * 19) - 9
      printf "\r\n"
    }' >"$work/p.txt"
    "$solve" --json --press result "$work/p.txt" | grep -o '"outcome":"[a-z]*"' | cut -d'"' -f4
  done | sort | uniq -c | awk -v n="$size" '
    {line = line sprintf(" %s %d", $2, $1)} END {printf "%d x %d:%s\n", n, n, line}'
done
