#!/usr/bin/env bash
# Time and peak memory of the outputs that show every tableau of a run, each as a whole process,
# against the targets beside them:
#   dense 98 x 98 (bench/quarvex_engine/dense_signed_98x98.txt), "Авто" to the end:
#     text                      at most 100 MB peak
#     --xlsx, --html, --latex   each at most 200 MB peak and at most 3 x the text run's time
#   adlittle, every tableau:    --xlsx --latex --html together at most 3 x the text run alone
# Prints one line per run: seconds, peak KiB, and the target it is held to.
# Usage: bench/quarvex_results/stream_outputs.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-"$root/build"}
solve="$build/quarvex/cli/quarvex-solve"
[[ -x "$solve" ]] || { echo "no $solve: build first (scripts/build.sh)" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (Debian's time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure LABEL ARGS...: prints "LABEL  SECONDS s  PEAK KiB" and sets SECONDS_OUT and PEAK_OUT.
measure() {
  local label=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$solve" "$@" >/dev/null
  read -r SECONDS_OUT PEAK_OUT <"$work/time"
  printf '%-34s %7.2f s %9d KiB' "$label" "$SECONDS_OUT" "$PEAK_OUT"
}
verdict() {  # verdict CONDITION TEXT
  if awk "BEGIN { exit !($1) }"; then echo "  met: $2"; else echo "  NOT MET: $2"; fi
}

dense="$root/bench/quarvex_engine/dense_signed_98x98.txt"
measure "dense 98x98 text" "$dense"
text=$SECONDS_OUT
verdict "$PEAK_OUT <= 102400" "at most 100 MB"
for out in xlsx html latex; do
  ext=$out; [[ $out == latex ]] && ext=tex
  measure "dense 98x98 --$out" "--$out" "$work/run.$ext" "$dense"
  verdict "$PEAK_OUT <= 204800 && $SECONDS_OUT <= 3 * $text" "at most 200 MB, 3 x text ($text s)"
  rm -f "$work/run.$ext"
done

adlittle="$root/tests/data/netlib/adlittle.txt"
measure "adlittle text" "$adlittle"
text=$SECONDS_OUT
echo
measure "adlittle --xlsx --latex --html" --xlsx "$work/a.xlsx" --latex "$work/a.tex" \
  --html "$work/a.html" "$adlittle"
verdict "$SECONDS_OUT <= 3 * $text" "3 x text ($text s)"
