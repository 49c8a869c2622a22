#!/usr/bin/env bash
# Builds the Debian source and binary packages from a fresh clone of the commit checked out in
# SOURCE_DIR (what `dpkg-buildpackage -us -uc` does in a clean checkout) and checks them with
# check_install.sh --debian. Takes about a minute with 5 jobs; uncommitted changes are not in it.
# Usage: check_debian.sh [SOURCE_DIR] [JOBS]
set -euo pipefail
source=$(cd "${1:-$(dirname "$0")/..}" && pwd)
jobs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check_debian: $*" >&2; exit 1; }
command -v dpkg-buildpackage >/dev/null && command -v dh >/dev/null ||
  fail "dpkg-buildpackage and debhelper are needed (apt-get install dpkg-dev debhelper)"

git clone -q "$source" "$work/lp-teaching-tools"
git -C "$work/lp-teaching-tools" checkout -q "$(git -C "$source" rev-parse HEAD)"
start=$(date +%s)
(cd "$work/lp-teaching-tools" && dpkg-buildpackage -us -uc -j"$jobs" >"$work/build.log" 2>&1) ||
  { tail -n 40 "$work/build.log" >&2; fail "dpkg-buildpackage failed (log above)"; }
echo "dpkg-buildpackage: $(( $(date +%s) - start )) s"
changes=$(ls "$work"/*.changes)
"$source/packaging/check_install.sh" --debian "$changes" quarvex simplex quarvex-solve \
  simplex-solve quarvex-plot
