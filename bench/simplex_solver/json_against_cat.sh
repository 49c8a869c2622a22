#!/usr/bin/env bash
# simplex-solve's JSON of its largest random press against a cat of the same bytes, both timed as
# whole processes by hyperfine (their output to /dev/null):
#   simplex-solve --json --random 50 50 --presses 7    target: at most 3 x the cat
# The program's start alone (its libraries linked) is about 2 ms of it on a machine where the cat
# takes 1 ms; the grids' texts, which were most of it, are written in place (WriteFloat).
# Usage: bench/simplex_solver/json_against_cat.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-"$root/build"}
solve="$build/simplex/cli/simplex-solve"
[[ -x "$solve" ]] || { echo "no $solve: build first (scripts/build.sh)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "needs hyperfine" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=(--json --random 50 50 --presses 7)
"$solve" "${args[@]}" >"$work/out.json"
hyperfine -N -w 5 -r 40 --export-json "$work/times.json" "$solve ${args[*]}" "cat $work/out.json" >/dev/null 2>&1
read -r program cat < <(python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"]; print(r[0]["median"], r[1]["median"])' "$work/times.json")
awk -v p="$program" -v c="$cat" 'BEGIN {
  printf "simplex-solve %.1f ms, cat %.1f ms: %.1f x", 1000 * p, 1000 * c, p / c
  if (p <= 3 * c) print "  met: at most 3 x the cat"; else print "  NOT MET: at most 3 x the cat"
}'
