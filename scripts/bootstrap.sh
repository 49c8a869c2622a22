#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
# Usage: scripts/bootstrap.sh [run|test|web]
#   run   what building and running the programs needs (scripts/run.sh);
#   test  that and what the tests, benchmarks, fuzzing and the package checks need (the default;
#         scripts/test.sh, scripts/build.sh, scripts/fuzz.sh), the web edition's included;
#   web   what building the web edition needs (scripts/web.sh): emscripten, and source entries
#         for Debian's GMP, libxlsxwriter and zlib sources (scripts/bootstrap_sources.sh).
# Idempotent: prints nothing and exits 0 when everything is already there. Says what it installs
# and why it asks for sudo, one line per stage; what apt-get prints goes to .cache/bootstrap-SET.log
# in the checkout, whose path and last lines are shown when a stage fails. Without root and
# without a sudo that lets this user in, it prints the exact commands for root to run, with the
# package list, and exits non-zero.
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
  # reading and writing LP and MPS files
  libglpk-dev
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
  # the catalogs' checks: xgettext finds every text the code translates, msgcmp and msgfmt check po/
  gettext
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
need_locale=false
if [[ $set_name == test ]] && ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
  need_locale=true  # the number-text tests read and write numbers with a decimal comma in it
fi
if [[ ${#missing[@]} -eq 0 && $need_locale == false ]]; then
  exit 0
fi

say() { echo "bootstrap: $*" >&2; }

# The commands an administrator runs as root, on one line each, to copy as they are.
root_commands() {
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  fi
  if [[ $need_locale == true ]]; then
    echo "  localedef -i ru_RU -f UTF-8 ru_RU.UTF-8"
  fi
}
# Without root and without a working sudo nothing can be installed: say what root must run.
cannot_install() {  # cannot_install WHY
  say "$1"
  if [[ ${#missing[@]} -gt 0 ]]; then
    say "${#missing[@]} Debian package(s) are missing: ${missing[*]}"
  fi
  say "run as root (for example after 'su -'), or ask an administrator to run:"
  root_commands >&2
  say "then run this command again."
  exit 1
}

if [[ $(id -u) -eq 0 ]]; then
  SUDO=()
else
  if ! command -v sudo >/dev/null 2>&1; then
    cannot_install "installing needs root, and sudo is not installed."
  fi
  say "installing needs administrator rights: asking sudo, which may ask for your password."
  if ! sudo -v; then
    cannot_install "sudo refused (a wrong password, or this user may not use sudo)."
  fi
  SUDO=(sudo)
fi
# What apt-get and localedef print goes to this log (hundreds of lines of dpkg and debconf); the
# terminal gets one line per stage, and the log's path when a stage fails.
root=$(cd "$(dirname "$0")/.." && pwd)
log_dir="$root/.cache"
mkdir -p "$log_dir" 2>/dev/null || log_dir=${TMPDIR:-/tmp}
log="$log_dir/bootstrap-$set_name.log"
: >"$log" 2>/dev/null || { log=$(mktemp); }
failed() {  # failed WHAT: the stage's failure, the end of the log and where the whole of it is
  echo " failed" >&2
  say "$1; the last lines of the log:"
  tail -n 15 "$log" | sed 's/^/  | /' >&2
  say "the whole log: $log"
  exit 1
}

# sudo does not pass the environment on: the frontend goes on apt-get's own command line.
apt=("${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o Dpkg::Use-Pty=0)

if [[ ${#missing[@]} -gt 0 ]]; then
  printf 'bootstrap: updating the package lists…' >&2
  "${apt[@]}" update >>"$log" 2>&1 || failed "apt-get update failed"
  echo " done" >&2
  # How many packages the install brings in all, their dependencies with them.
  total=$(LC_ALL=C apt-get -s --no-install-recommends install "${missing[@]}" 2>/dev/null |
          grep -c '^Inst ' || true)
  [[ $total -gt 0 ]] || total=${#missing[@]}
  printf 'bootstrap: installing %s packages (%s asked for, the rest what they need)…' \
    "$total" "${#missing[@]}" >&2
  "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >>"$log" 2>&1 ||
    failed "apt-get install failed"
  for p in "${missing[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] ||
      failed "package $p is still missing after apt-get install"
  done
  echo " done" >&2
fi
if [[ $need_locale == true ]]; then
  printf 'bootstrap: making the locale ru_RU.UTF-8 for the number-text tests…' >&2
  # Not fatal: the tests that need the locale skip without it.
  if "${SUDO[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 >>"$log" 2>&1; then
    echo " done" >&2
  else
    echo " failed; the tests that need it will be skipped (log: $log)" >&2
  fi
fi
