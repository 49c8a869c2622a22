#!/usr/bin/env bash
# The web edition of quarvex: the window-free core compiled to WebAssembly with Debian's
# emscripten, and the page that runs it (web/).
# Usage:
#   scripts/web.sh               build into build-web/site and serve it on http://127.0.0.1:8080/
#   scripts/web.sh build DIR     write the static folder of the page into DIR
#   scripts/web.sh test          build, then check the module in Node against quarvex-solve and
#                                drive the page in Debian's chromium (web/tests/)
#   scripts/web.sh bench         build, then print the speed figures (web/bench/speed.mjs)
# The module is built in build-web/; GMP's portable mini-gmp, libxlsxwriter and zlib come from
# Debian's sources, fetched once into .cache/web/ (scripts/bootstrap.sh web sets up the source
# entries for them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache="$root/.cache/web"
build="$root/build-web"
jobs=$(nproc 2>/dev/null || echo 2)
# emscripten's tools are Node programs that need Debian's Node modules, which a Node installed
# elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

say() { echo "web: $*" >&2; }

mini_gmp_dir() {
  local found
  found=$(find "$cache/gmp" -maxdepth 3 -type f -name mini-gmp.c 2>/dev/null | head -n 1 || true)
  if [[ -z $found ]]; then
    say "fetching Debian's GMP source for its mini-gmp (apt-get source --download-only gmp)"
    mkdir -p "$cache/gmp"
    (cd "$cache/gmp" && apt-get source --download-only gmp >/dev/null) || {
      say "could not fetch the GMP source: run scripts/bootstrap.sh web first"; exit 1; }
    local tarball
    tarball=$(ls "$cache"/gmp/gmp_*.orig.tar.* | head -n 1)
    tar -xf "$tarball" -C "$cache/gmp" --wildcards '*/mini-gmp/mini-gmp.[ch]' \
      '*/mini-gmp/mini-mpq.[ch]'
    found=$(find "$cache/gmp" -maxdepth 3 -type f -name mini-gmp.c | head -n 1)
  fi
  dirname "$found"
}

# The folder of a Debian source package unpacked in .cache/web/NAME (fetched once): the one that
# holds the file MARK.
source_dir() {  # source_dir PACKAGE MARK
  local package=$1 mark=$2 found
  found=$(find "$cache/$package" -maxdepth 3 -path "*/$mark" 2>/dev/null | head -n 1 || true)
  if [[ -z $found ]]; then
    say "fetching Debian's $package source (apt-get source --download-only $package)"
    mkdir -p "$cache/$package"
    (cd "$cache/$package" && apt-get source --download-only "$package" >/dev/null) || {
      say "could not fetch the $package source: run scripts/bootstrap.sh web first"; exit 1; }
    tar -xf "$(ls "$cache/$package"/*.orig.tar.* | head -n 1)" -C "$cache/$package"
    found=$(find "$cache/$package" -maxdepth 3 -path "*/$mark" | head -n 1)
  fi
  echo "${found%/"$mark"}"
}

build_site() {  # build_site DIR
  local out=$1
  "$root/scripts/bootstrap.sh" web
  local gmp xlsxwriter zlib
  gmp=$(mini_gmp_dir)
  # The workbook of "Excel": libxlsxwriter and zlib, compiled into the module.
  xlsxwriter=$(source_dir libxlsxwriter src/workbook.c)
  zlib=$(source_dir zlib deflate.c)
  mkdir -p "$build"
  if [[ ! -f "$build/CMakeCache.txt" ]]; then
    say "configuring the module in $build (emcmake cmake)"
    emcmake cmake -S "$root/web" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DMINI_GMP_DIR="$gmp" -DXLSXWRITER_DIR="$xlsxwriter" -DZLIB_DIR="$zlib" >/dev/null
  fi
  say "building the module"
  cmake --build "$build" -j "$jobs"
  mkdir -p "$out/examples"
  cp "$build/quarvex.js" "$build/quarvex.wasm" "$out/"
  cp -r "$root/web/page/." "$out/"
  cp "$root/packaging/icons/quarvex.svg" "$out/icon.svg"
  cp "$root"/examples/*.txt "$out/examples/"
  # The examples menu lists the files the folder carries, in name order.
  (cd "$root/examples" && ls -1 *.txt) | python3 -c '
import json, sys
print(json.dumps([line.strip() for line in sys.stdin if line.strip()], ensure_ascii=False))' \
    > "$out/examples/index.json"
  say "the page is in $out"
}

case ${1:-serve} in
  build)
    [[ $# -eq 2 ]] || { echo "usage: scripts/web.sh build DIR" >&2; exit 2; }
    build_site "$(realpath -m "$2")"
    ;;
  test|bench)
    site="$build/site"
    build_site "$site"
    if [[ ! -x "$root/build/quarvex/cli/quarvex-solve" ]]; then
      say "building quarvex-solve, which the tests compare the module with"
      "$root/scripts/build.sh" "$root/build" >/dev/null
    fi
    cd "$root/web"
    if [[ ! -d node_modules/playwright-core ]]; then
      say "installing the test packages (npm ci)"
      npm ci --no-audit --no-fund >/dev/null
    fi
    export QUARVEX_SOLVE="$root/build/quarvex/cli/quarvex-solve" QUARVEX_SITE="$site" \
      QUARVEX_ROOT="$root"
    if [[ $1 == bench ]]; then
      exec node bench/speed.mjs
    fi
    node --test --test-concurrency=1 tests/
    ;;
  serve)
    site="$build/site"
    build_site "$site"
    say "serving the page on http://127.0.0.1:8080/ (Ctrl+C stops)"
    cd "$site" && exec python3 -m http.server 8080 --bind 127.0.0.1
    ;;
  *)
    echo "usage: scripts/web.sh [build DIR | test | bench]" >&2
    exit 2
    ;;
esac
