#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need, when any is missing.
# Idempotent: prints nothing and exits 0 when everything is already there. Loud and non-zero when a
# package cannot be installed.
set -euo pipefail

packages=(
  # build
  cmake g++ ninja-build pkg-config
  # windows, and the plane picture as PNG and SVG
  qt6-base-dev libgl-dev qt6-svg-dev
  # the toolkit's own texts (file dialogs) in Russian
  qt6-translations-l10n
  # exact values beyond 64 bits, spreadsheet workbook and JSON output
  libgmp-dev libxlsxwriter-dev nlohmann-json3-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev hyperfine
  # reference solver for the differential tests, workbook reader for the export tests
  glpk-utils xlsx2csv unzip
  # fonts: Cyrillic texts, Times New Roman / Arial metric twins, the splash face
  fonts-dejavu-core fonts-liberation fonts-comic-neue
  # the handout checks: pdflatex with Russian in Type 1 fonts, a headless browser to print the web
  # page, and pdftotext/pdffonts to read both PDFs back
  texlive-latex-base texlive-latex-recommended texlive-lang-cyrillic cm-super-minimal
  chromium poppler-utils
  # fuzzing and sanitizers
  clang libclang-rt-14-dev
  # a locale with a decimal comma for the number-text tests
  locales
  # the Debian package (dpkg-shlibdeps needs file) and the check of its menu entries
  dpkg-dev file desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# The number-text tests read and write numbers with a decimal comma in this locale.
ensure_locale() {
  if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 >&2 || echo "bootstrap: could not make locale ru_RU.UTF-8" >&2
  fi
}
if [[ ${#missing[@]} -eq 0 ]]; then
  ensure_locale
  exit 0
fi

echo "bootstrap: installing ${missing[*]}" >&2
if [[ $(id -u) -ne 0 ]]; then
  SUDO=sudo
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
if ! $SUDO apt-get update -qq >&2; then
  echo "bootstrap: apt-get update failed" >&2
  exit 1
fi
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
