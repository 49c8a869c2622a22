#!/bin/bash
# Fails when a text that the code translates is missing from a catalog, or a catalog does not
# pass msgfmt's checks. Usage: catalog_complete.sh PROJECT_DIR
set -euo pipefail
root=$1
for tool in xgettext msgcmp msgfmt; do
  command -v "$tool" >/dev/null || { echo "needs $tool (Debian's gettext)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every source that can hold a text a user reads: both programs, the shared texts, the web
# page's module (web/binding) and its scripts.
(cd "$root" && find quarvex simplex texts web/binding -name '*.cpp' -o -name '*.h' | LC_ALL=C sort) >"$work/cpp"
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Tr --keyword=TrCtx:1c,2 \
  --keyword=TrN:2,4 --keyword=N_ --no-location --sort-output --directory="$root" \
  --files-from="$work/cpp" --package-name=lp --output="$work/found.pot" 2>"$work/xgettext.log" || { cat "$work/xgettext.log"; exit 1; }
# The web page's own scripts translate with tr, trCtx and trN.
(cd "$root" && find web -name '*.js' -not -path '*/node_modules/*' 2>/dev/null | LC_ALL=C sort) \
  >"$work/js" || true
if [ -s "$work/js" ]; then
  xgettext --from-code=UTF-8 --language=JavaScript --keyword= --keyword=tr --keyword=trCtx:1c,2 \
    --keyword=trN:2,4 --no-location --sort-output --directory="$root" --files-from="$work/js" \
    --output="$work/web.pot" 2>>"$work/xgettext.log" || { cat "$work/xgettext.log"; exit 1; }
fi
for pot in found web; do [ -f "$work/$pot.pot" ] || : >"$work/$pot.pot"; done
msgcat --use-first "$work/found.pot" "$work/web.pot" -o "$work/all.pot" 2>>"$work/xgettext.log" ||
  { cat "$work/xgettext.log"; exit 1; }
[ -f "$work/all.pot" ] || : >"$work/all.pot"
echo "texts the code translates: $(($(grep -c '^msgid ' "$work/all.pot" || true) - 1))"

status=0
for po in "$root"/po/*.po; do
  name=${po#"$root/"}
  if ! msgfmt --check --check-format -o /dev/null "$po" 2>"$work/msgfmt"; then
    echo "$name does not pass msgfmt --check:"; cat "$work/msgfmt"; status=1
  fi
  if [ -s "$work/all.pot" ] && ! msgcmp "$po" "$work/all.pot" 2>"$work/msgcmp"; then
    echo "$name lacks texts the code translates:"
    # msgcmp names the line of the collected texts: show the text itself.
    grep -o 'all.pot:[0-9]*: this message is used but not defined' "$work/msgcmp" |
      cut -d: -f2 | head -40 | while read -r at; do
        sed -n "$((at - 1)),$((at + 3))p" "$work/all.pot" | grep -v '^#' | sed '/^msgstr/q'
      done
    status=1
  fi
done
exit $status
