#!/usr/bin/env bash
# Source entries for the web build (scripts/web.sh), which compiles GMP's portable mini-gmp,
# libxlsxwriter and zlib from Debian's sources (apt-get source). A sources file of its own,
# /etc/apt/sources.list.d/quarvex-gmp-source.sources, gives the source entries of the machine's
# own Debian sources, which are left as they are; the package lists are updated once for it.
# Called by scripts/bootstrap.sh for its test and web sets. Idempotent and quiet when the entries
# are there. A failed update stops only the web set (exit 1): the others go on without the
# sources, and the web build says what is missing.
# Usage: scripts/bootstrap_sources.sh SET
set -euo pipefail
set_name=${1:-web}
[[ $set_name != run ]] || exit 0
if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
say() { echo "bootstrap: $*" >&2; }

source_list=/etc/apt/sources.list.d/quarvex-gmp-source.sources
if [[ ! -f $source_list ]]; then
  say "adding the source entries of the machine's Debian sources ($source_list)"
  entries=""
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f && $f != "$source_list" ]] || continue
    grep -q 'debian' "$f" || continue
    entries+=$(sed -e 's/^Types:.*/Types: deb-src/' "$f")$'\n\n'
  done
  if [[ -f /etc/apt/sources.list ]]; then
    lines=$(grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' || true)
    if [[ -n $lines ]]; then
      echo "$lines" | $SUDO tee /etc/apt/sources.list.d/quarvex-gmp-source.list >/dev/null
    fi
  fi
  if [[ -n $entries ]]; then
    printf '%s' "$entries" | $SUDO tee "$source_list" >/dev/null
  else
    $SUDO touch "$source_list"
  fi
fi
if ! apt-cache showsrc gmp 2>/dev/null | grep -q '^Package: gmp'; then
  say "updating the package lists for the sources of the web build (apt-get update)…"
  if ! $SUDO apt-get update -qq >&2; then
    say "apt-get update failed: the sources of the web build are not at hand"
    if [[ $set_name == web ]]; then exit 1; fi
  fi
fi
exit 0
