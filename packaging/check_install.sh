#!/usr/bin/env bash
# Builds the Debian package of a build folder, checks its control fields, unpacks it with dpkg -x
# into a fresh folder and runs what it holds from there, away from the source and build trees:
# each windowed program must start under the offscreen platform and stay up until it is closed,
# each terminal program must answer --help and --version and solve an example.
# Usage: check_install.sh BUILD_DIR PROGRAM...   (the programs this build makes)
set -euo pipefail
build=$1
shift
programs=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check_install: $*" >&2; exit 1; }
has() { local p; for p in "${programs[@]}"; do [[ $p == "$1" ]] && return 0; done; return 1; }

# The package.
(cd "$work" && cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >cpack.log 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -n 1)
[[ -n "$deb" ]] || fail "cpack made no .deb"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for need in fonts-dejavu-core fonts-liberation fonts-comic-neue; do
  [[ $depends == *"$need"* ]] || fail "the package does not depend on $need"
done
if has quarvex || has simplex; then
  [[ $depends == *libqt6widgets6* ]] || fail "the package does not depend on libqt6widgets6"
fi
if has quarvex || has quarvex-plot; then
  [[ $depends == *libqt6svg6* ]] || fail "the package does not depend on libqt6svg6"
fi
if has quarvex || has quarvex-solve; then
  [[ $depends == *libxlsxwriter* ]] || fail "the package does not depend on libxlsxwriter"
  [[ $depends == *libgmp* ]] || fail "the package does not depend on libgmp"
fi

root="$work/root"
dpkg -x "$deb" "$root"
usr="$root/usr"
for p in "${programs[@]}"; do
  [[ -x "$usr/bin/$p" ]] || fail "usr/bin/$p is missing from the package"
done

for p in quarvex simplex; do
  has "$p" || continue
  desktop="$usr/share/applications/$p.desktop"
  [[ -f "$desktop" ]] || fail "$p.desktop is missing"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "$p.desktop is not a valid desktop entry"
  fi
  for icon in scalable/apps/$p.svg 48x48/apps/$p.png 128x128/apps/$p.png; do
    [[ -f "$usr/share/icons/hicolor/$icon" ]] || fail "icon $icon is missing"
  done
done

examples="$usr/share/quarvex/examples"
cd "$work"
export HOME="$work" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY

# A windowed program has passed when it is still running after a few seconds (then it is closed
# with SIGTERM) or when it has closed itself without a fault.
for p in quarvex simplex; do
  has "$p" || continue
  status=0
  timeout -s TERM 4 "$usr/bin/$p" >"$work/$p.out" 2>&1 || status=$?
  if [[ $status -ne 0 && $status -ne 124 ]]; then
    cat "$work/$p.out" >&2
    fail "$p exited with status $status after start"
  fi
  echo "$p: started and closed (status $status)"
done

for p in quarvex-solve simplex-solve quarvex-plot; do
  has "$p" || continue
  "$usr/bin/$p" --help >"$work/help.out" 2>&1 || fail "$p --help failed"
  grep -qi "usage" "$work/help.out" || fail "$p --help prints no usage"
  "$usr/bin/$p" --version >"$work/version.out" 2>&1 || fail "$p --version failed"
  grep -q "[0-9]" "$work/version.out" || fail "$p --version prints no version"
done
if has quarvex-solve; then
  [[ -f "$examples/textbook_max.txt" ]] || fail "the example problems are missing"
  for f in "$examples"/*.txt; do
    "$usr/bin/quarvex-solve" --json "$f" >"$work/q.json" || fail "quarvex-solve failed on $(basename "$f")"
    grep -q '"outcome"' "$work/q.json" || fail "quarvex-solve printed no outcome for $(basename "$f")"
  done
  echo "quarvex-solve: solved $(ls "$examples"/*.txt | wc -l) examples"
fi
if has quarvex-plot; then
  "$usr/bin/quarvex-plot" --press auto "$examples/textbook_max.txt" "$work/plot.svg" ||
    fail "quarvex-plot failed on textbook_max.txt"
  grep -q "(4, 0)" "$work/plot.svg" || fail "quarvex-plot drew no vertex (4, 0)"
  echo "quarvex-plot: drew the example"
fi
if has simplex-solve; then
  "$usr/bin/simplex-solve" --example >"$work/s.out" || fail "simplex-solve --example failed"
  [[ -s "$work/s.out" ]] || fail "simplex-solve --example printed nothing"
  echo "simplex-solve: solved the example"
fi
echo "check_install: ok ($(basename "$deb"))"
