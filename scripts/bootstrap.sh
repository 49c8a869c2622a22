#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
# Usage: scripts/bootstrap.sh [run|test|web]
#   run   what building and running the programs needs (scripts/run.sh);
#   test  that and what the tests, benchmarks, fuzzing and the package checks need (the default;
#         scripts/test.sh, scripts/build.sh, scripts/fuzz.sh), the web edition's included;
#   web   what building the web edition needs (scripts/web.sh): emscripten, and source entries
#         for Debian's GMP, libxlsxwriter and zlib sources (scripts/bootstrap_sources.sh).
# Idempotent: prints nothing and exits 0 when everything is already there. Says what it installs
# and why it asks for sudo; loud and non-zero when a package cannot be installed.
set -euo pipefail
set_name=${1:-test}

run_packages=(
  # build
  cmake g++ ninja-build pkg-config
  # the manual pages, made at build time
  scdoc
  # windows, and the plane picture as PNG and SVG
  qt6-base-dev libgl-dev qt6-svg-dev
  # the toolkit's own texts (file dialogs) in Russian
  qt6-translations-l10n
  # exact values beyond 64 bits, spreadsheet workbook and JSON output
  libgmp-dev libxlsxwriter-dev nlohmann-json3-dev
  # fonts: Cyrillic texts, Times New Roman / Arial metric twins, the splash face
  fonts-dejavu-core fonts-liberation fonts-comic-neue
  # opening workbooks and links with the desktop's programs
  xdg-utils
)
test_packages=(
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev hyperfine
  # reference solver for the differential tests, workbook reader for the export tests
  glpk-utils xlsx2csv unzip
  # the handout checks: pdflatex with Russian in Type 1 fonts, a headless browser to print the web
  # page, and pdftotext/pdffonts to read both PDFs back
  texlive-latex-base texlive-latex-recommended texlive-lang-cyrillic cm-super-minimal
  chromium poppler-utils
  # fuzzing and sanitizers
  clang libclang-rt-14-dev
  # a locale with a decimal comma for the number-text tests
  locales
  # the Debian package (dpkg-shlibdeps needs file), the checks of its menu entries, its
  # AppStream metadata and of the package itself
  dpkg-dev file desktop-file-utils appstream lintian
  # a display for the check that quarvex FILE opens the file (Xvfb, the window list)
  xvfb xauth x11-utils
)
web_packages=(
  # the core to WebAssembly, GMP's source unpacked for its mini-gmp, the page's tests in chromium
  emscripten xz-utils chromium
)

case $set_name in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  *) echo "usage: scripts/bootstrap.sh [run|test|web]" >&2; exit 2 ;;
esac
# Node and npm for the page's tests, where the machine has no Node of its own.
if [[ $set_name != run ]] && ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi
# The source entries of the web build (scripts/bootstrap_sources.sh); without them only the web
# build stops, and says why.
if ! "$(dirname "$0")/bootstrap_sources.sh" "$set_name" && [[ $set_name == web ]]; then exit 1; fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# The number-text tests read and write numbers with a decimal comma in this locale.
ensure_locale() {
  [[ $set_name == test ]] || return 0
  if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    echo "bootstrap: making the locale ru_RU.UTF-8 for the number-text tests" >&2
    $SUDO localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 >&2 || echo "bootstrap: could not make locale ru_RU.UTF-8" >&2
  fi
}
if [[ $(id -u) -ne 0 ]]; then
  SUDO=sudo
else
  SUDO=
fi
if [[ ${#missing[@]} -eq 0 ]]; then
  ensure_locale
  exit 0
fi

echo "bootstrap: ${#missing[@]} Debian package(s) missing: ${missing[*]}" >&2
if [[ -n $SUDO ]]; then
  echo "bootstrap: installing them needs administrator rights: running apt-get through sudo," \
       "which may ask for your password." >&2
fi
export DEBIAN_FRONTEND=noninteractive
echo "bootstrap: updating the package lists (apt-get update)…" >&2
if ! $SUDO apt-get update -qq >&2; then
  echo "bootstrap: apt-get update failed" >&2
  exit 1
fi
echo "bootstrap: installing (apt-get install)…" >&2
if ! $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2; then
  echo "bootstrap: could not install: ${missing[*]}" >&2
  exit 1
fi
for p in "${missing[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    echo "bootstrap: package $p is still missing after apt-get install" >&2
    exit 1
  fi
done
ensure_locale
echo "bootstrap: done" >&2
