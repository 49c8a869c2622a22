#!/usr/bin/env bash
# Builds the Debian package of a build folder, checks its control fields, unpacks it with dpkg -x
# into a fresh folder and runs what it holds from there, away from the source and build trees:
# each windowed program must answer --help and --version without a display and start under the
# offscreen platform and stay up until it is closed (quarvex also with a problem file), each
# terminal program must answer --help and --version and solve an example. The package must carry
# its copyright, changelog, manual pages and AppStream metadata, and lintian (when installed)
# must find no error in it.
# With --debian, the same for the binary packages of dpkg-buildpackage (named in its .changes
# file), unpacked together: lintian must find no error and no warning in the source package and
# the binary packages, the terminal package must hold the terminal programs and need no Qt, and
# each package must carry its own copyright, changelog and examples link.
# Usage: check_install.sh BUILD_DIR PROGRAM...            (the programs this build makes)
#        check_install.sh --debian CHANGES_FILE PROGRAM...
set -euo pipefail
debian=0
if [[ $1 == --debian ]]; then
  debian=1
  shift
fi
build=$1
shift
programs=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check_install: $*" >&2; exit 1; }
has() { local p; for p in "${programs[@]}"; do [[ $p == "$1" ]] && return 0; done; return 1; }

# The package, or the Debian packages.
debs=()
if [[ $debian == 1 ]]; then
  changes=$build
  [[ -f $changes ]] || fail "no .changes file $changes"
  while read -r file; do
    [[ $file == *.deb && $file != *-dbgsym_* ]] && debs+=("$(dirname "$changes")/$file")
  done < <(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* [^ ]* [^ ]* //p' "$changes")
  [[ ${#debs[@]} -eq 2 ]] || fail "expected two binary packages in $changes, found ${debs[*]:-none}"
  deb=""
  cli=""
  for d in "${debs[@]}"; do
    case $(dpkg-deb -f "$d" Package) in
      lp-teaching-tools) deb=$d ;;
      lp-teaching-tools-cli) cli=$d ;;
    esac
  done
  [[ -n $deb && -n $cli ]] || fail "the packages are not lp-teaching-tools and lp-teaching-tools-cli"
  for d in "$deb" "$cli"; do
    [[ $(dpkg-deb -f "$d" Version) =~ ^[0-9.]+-[0-9]+$ ]] ||
      fail "$(basename "$d") has no Debian revision in its version"
  done
  # The terminal package: the terminal programs, and no Qt.
  [[ $(dpkg-deb -f "$cli" Depends) != *libqt* ]] ||
    fail "lp-teaching-tools-cli depends on Qt: $(dpkg-deb -f "$cli" Depends)"
  cli_programs=$(dpkg-deb -c "$cli" | sed -n 's|.* \./usr/bin/\(..*\)|\1|p' | sort | tr '\n' ' ')
  [[ $cli_programs == "quarvex-solve simplex-solve " ]] ||
    fail "lp-teaching-tools-cli holds the programs $cli_programs"
  # No statically linked C++ runtime in a packaged program: it needs libstdc++6.
  [[ $(dpkg-deb -f "$cli" Depends) == *libstdc++6* ]] ||
    fail "lp-teaching-tools-cli does not depend on libstdc++6 (a static C++ runtime?)"
  [[ $(dpkg-deb -f "$cli" Depends) == *libxlsxwriter* ]] ||
    fail "lp-teaching-tools-cli does not depend on libxlsxwriter"
  for d in "$deb" "$cli"; do
    package=$(dpkg-deb -f "$d" Package)
    listing=$(dpkg-deb -c "$d")
    for f in copyright changelog.Debian.gz README; do
      [[ $listing == *" ./usr/share/doc/$package/$f"* ]] || fail "$package has no usr/share/doc/$package/$f"
    done
    [[ $listing == *"./usr/share/doc/$package/examples -> ../../quarvex/examples"* ]] ||
      fail "$package does not link its examples under usr/share/doc/$package"
    [[ $listing != *README.md* || $listing == *quarvex/examples/README.md* ]] ||
      fail "$package carries the developer README"
  done
  if command -v lintian >/dev/null; then
    lintian --pedantic -I "$changes" >"$work/lintian.out" 2>&1 || true
    cat "$work/lintian.out"
    if grep -q '^[EW]:' "$work/lintian.out"; then
      fail "lintian found errors or warnings in the Debian packages"
    fi
    echo "lintian: no error, no warning"
  fi
else
  (cd "$work" && cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >cpack.log 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
  deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -n 1)
  [[ -n "$deb" ]] || fail "cpack made no .deb"
  debs=("$deb")
fi
depends=$(for d in "${debs[@]}"; do dpkg-deb -f "$d" Depends; done | paste -sd, -)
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
[[ $depends == *qt6-translations-l10n* ]] || fail "the package does not depend on qt6-translations-l10n"
[[ $(dpkg-deb -f "$deb" Recommends) == *xdg-utils* ]] || fail "the package does not recommend xdg-utils"
[[ $(dpkg-deb -f "$deb" Suggests) == *libreoffice-calc*gnumeric* ]] ||
  fail "the package does not suggest a spreadsheet program"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer == *"<"*@*.*">" && $maintainer != *localhost* ]] ||
  fail "the package's maintainer is not a real address: $maintainer"
# LP_CHECK_LINTIAN=0 leaves lintian out (the sanitizer build: its package is never shipped and
# lacks the hardening flags on purpose; the plain build's package is the one lintian judges).
if [[ $debian == 0 ]] && [[ ${LP_CHECK_LINTIAN:-1} != 0 ]] && command -v lintian >/dev/null; then
  lintian "$deb" >"$work/lintian.out" 2>&1 || true
  if grep -q '^E:' "$work/lintian.out"; then
    cat "$work/lintian.out" >&2
    fail "lintian found errors in the package"
  fi
  echo "lintian: no error ($(grep -c '^W:' "$work/lintian.out" || true) warnings)"
fi
if has quarvex || has quarvex-solve; then
  [[ $depends == *libxlsxwriter* ]] || fail "the package does not depend on libxlsxwriter"
  [[ $depends == *libgmp* ]] || fail "the package does not depend on libgmp"
  [[ $depends == *libglpk* ]] || fail "the package does not depend on GLPK (LP and MPS files)"
fi

root="$work/root"
for d in "${debs[@]}"; do dpkg -x "$d" "$root"; done
usr="$root/usr"
for p in "${programs[@]}"; do
  [[ -x "$usr/bin/$p" ]] || fail "usr/bin/$p is missing from the package"
done

# Library search paths: the packaged programs need none (every library is a system one), and no
# program, in the package or in the build tree, may search the current directory, which an
# empty or relative entry of RPATH/RUNPATH makes the loader do.
search_path() { readelf -d "$1" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\2/p'; }
for p in "${programs[@]}"; do
  [[ -z $(search_path "$usr/bin/$p") ]] ||
    fail "usr/bin/$p carries a library search path: $(search_path "$usr/bin/$p")"
  while IFS= read -r built; do
    [[ -n $(search_path "$built") ]] || continue
    IFS=: read -r -a entries <<<"$(search_path "$built"):"
    for entry in "${entries[@]}"; do
      [[ $entry == /* || $entry == '$ORIGIN'* ]] ||
        fail "$built searches the current directory for libraries (search path \"$(search_path "$built")\")"
    done
  done < <(find "$build" -type f -name "$p" -perm -u+x)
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

doc="$usr/share/doc/lp-teaching-tools"
[[ -f "$doc/copyright" ]] || fail "usr/share/doc/lp-teaching-tools/copyright is missing"
head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -q '^License: Expat' "$doc/copyright" || fail "the copyright file names no MIT (Expat) licence"
changelog=$doc/changelog.Debian.gz
gzip -t "$changelog" 2>/dev/null || fail "$changelog is missing"
zcat "$changelog" | head -n 1 | grep -Eq '^lp-teaching-tools \([0-9.]+-[0-9]+\) [a-z]+; urgency=' ||
  fail "$(basename "$changelog") is not a Debian changelog"
# The installed README is for the user, and names installed paths only.
[[ -f "$doc/README" ]] || fail "usr/share/doc/lp-teaching-tools/README is missing"
! grep -Eq 'scripts/|build/|docs/manual' "$doc/README" || fail "the installed README names paths of the source tree"
grep -q '/usr/share/quarvex/examples' "$doc/README" || fail "the installed README does not say where the examples are"
[[ ! -e "$doc/README.md" ]] || fail "the developer README is installed"
grep -q '"\$schema"' "$usr/share/quarvex/quarvex-solve.schema.json" 2>/dev/null ||
  fail "usr/share/quarvex/quarvex-solve.schema.json (the schema of quarvex-solve --json) is missing"
# The user manual the About box links: its contents page, and a page for each program.
for page in index "${programs[@]}"; do
  [[ -f "$doc/manual/$page.html" ]] || fail "usr/share/doc/lp-teaching-tools/manual/$page.html is missing"
done
for p in "${programs[@]}"; do
  page="$usr/share/man/man1/$p.1.gz"
  [[ -f "$page" ]] || fail "the manual page $p(1) is missing"
  zcat "$page" | grep -q '^\.TH "*'"$p"'"* "*1' || fail "the manual page $p(1) is not a manual page"
done
for p in quarvex simplex; do
  has "$p" || continue
  metainfo="$usr/share/metainfo/io.github.quarvex_simplex.$p.metainfo.xml"
  [[ -f "$metainfo" ]] || fail "the AppStream metadata of $p is missing"
  grep -q "<launchable type=\"desktop-id\">$p.desktop</launchable>" "$metainfo" ||
    fail "the AppStream metadata of $p names no menu entry $p.desktop"
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >"$work/appstream.out" 2>&1 ||
      { cat "$work/appstream.out" >&2; fail "the AppStream metadata of $p is not valid"; }
  fi
done
grep -q '^Exec=quarvex %f$' "$usr/share/applications/quarvex.desktop" 2>/dev/null || ! has quarvex ||
  fail "quarvex.desktop does not pass the file to open (%f)"

examples="$usr/share/quarvex/examples"
cd "$work"
export HOME="$work" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY

# --help and --version of the windowed programs: answered without a display or platform at all.
for p in quarvex simplex; do
  has "$p" || continue
  env -u QT_QPA_PLATFORM "$usr/bin/$p" --version >"$work/version.out" 2>&1 ||
    { cat "$work/version.out" >&2; fail "$p --version failed without a display"; }
  grep -q "^$p [0-9]" "$work/version.out" || fail "$p --version prints no version"
  env -u QT_QPA_PLATFORM "$usr/bin/$p" --help >"$work/help.out" 2>&1 ||
    { cat "$work/help.out" >&2; fail "$p --help failed without a display"; }
  grep -qi "usage" "$work/help.out" || fail "$p --help prints no usage"
done
if has quarvex; then
  status=0
  "$usr/bin/quarvex" a.txt b.txt >"$work/refused.out" 2>&1 || status=$?
  [[ $status -eq 2 ]] || fail "quarvex took two files (status $status)"
fi
if has simplex; then
  status=0
  "$usr/bin/simplex" some.txt >"$work/refused.out" 2>&1 || status=$?
  [[ $status -eq 2 ]] || fail "simplex took a file (status $status)"
fi

# A windowed program has passed when it is still running after a few seconds (then it is closed
# with SIGTERM) or when it has closed itself without a fault. quarvex also starts with a problem
# file on its command line. The three run side by side, so that the few seconds are waited once.
window_labels=()
window_pids=()
start_window() {  # start_window LABEL PROGRAM [ARGS...]: started in the background
  local label=$1 n=${#window_pids[@]}
  shift
  timeout -s TERM 4 "$@" >"$work/window$n.out" 2>&1 &
  window_pids+=("$!")
  window_labels+=("$label")
}
has quarvex && start_window quarvex "$usr/bin/quarvex"
has quarvex && start_window "quarvex FILE" "$usr/bin/quarvex" "$examples/textbook_max.txt"
has simplex && start_window simplex "$usr/bin/simplex"
for n in "${!window_pids[@]}"; do
  status=0
  wait "${window_pids[$n]}" || status=$?
  if [[ $status -ne 0 && $status -ne 124 ]]; then
    cat "$work/window$n.out" >&2
    fail "${window_labels[$n]} exited with status $status after start"
  fi
  echo "${window_labels[$n]}: started and closed (status $status)"
done

# quarvex FILE reads the file at start as "Открыть" does: on a display (Xvfb, when installed) a
# good file opens without a box, a file that cannot be read brings up the box "Открыть".
# LP_CHECK_ON_XVFB=0 leaves this out.
if has quarvex && [[ ${LP_CHECK_ON_XVFB:-1} != 0 ]] && command -v xvfb-run >/dev/null &&
   command -v xwininfo >/dev/null; then
  # The wait ends as soon as the title shows; its bound only ends a program that never shows it,
  # and is far above what a loaded machine takes to start one.
  windows_of() {  # windows_of FILE TITLE: the window titles once TITLE shows (at most 60 s)
    env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
      "$1" "$2" & pid=$!
      for i in $(seq 120); do
        sleep 0.5
        xwininfo -root -tree >"$4" 2>&1
        grep -q "\"$3\"" "$4" && break
      done
      sleep 0.5; xwininfo -root -tree >"$4" 2>&1
      kill $pid' sh "$usr/bin/quarvex" "$1" "$2" "$work/tree.out"
    grep -o '"[^"]*"' "$work/tree.out" | sort -u
  }
  windows_of "$examples/textbook_max.txt" "Rovanta 3.1" >"$work/good.out" 2>&1 || true
  windows_of "$work/no-such-problem.txt" "Открыть" >"$work/bad.out" 2>&1 || true
  grep -q '"Rovanta 3.1"' "$work/good.out" || { cat "$work/good.out" >&2; fail "quarvex FILE showed no editor"; }
  ! grep -q '"Открыть"' "$work/good.out" || fail "quarvex refused the example problem"
  grep -q '"Открыть"' "$work/bad.out" || { cat "$work/bad.out" >&2; fail "quarvex did not report a missing file"; }
  echo "quarvex FILE: opened the example, reported a missing file (Xvfb)"
fi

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
echo "check_install: ok ($(for d in "${debs[@]}"; do basename "$d"; done | paste -sd' ' -))"
