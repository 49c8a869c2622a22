#!/usr/bin/env bash
# scripts/bootstrap.sh as a newcomer meets it, on a copy of the script and with stand-ins for the
# system's programs (id, sudo, dpkg-query, apt-get, locale, localedef), so that nothing is
# installed: without root and without sudo, and with a sudo that refuses, it prints the exact
# commands for root with the package list; as root, apt-get's output goes to the log, the
# terminal gets one line per stage and, when a stage fails, the log's path.
# Usage: bootstrap_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/tree/scripts" "$work/bin" "$work/state"
cp "$source_dir/scripts/bootstrap.sh" "$work/tree/scripts/"
# The web build's source entries are not what these cases are about: a stand-in that has them.
printf '#!/usr/bin/env bash\nexit 0\n' >"$work/tree/scripts/bootstrap_sources.sh"
chmod +x "$work/tree/scripts/bootstrap_sources.sh"
# The programs the script uses, from the system, except those the cases stand in for.
for tool in bash env grep sed tail mkdir mktemp dirname cat seq; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
# Stand-ins. STATE holds what the fake system has installed and the answers the case wants.
cat >"$work/bin/id" <<'STUB'
#!/bin/sh
cat "$STATE/uid"
STUB
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
# dpkg-query -W -f=... PACKAGE
for last; do :; done
if grep -qx "$last" "$STATE/installed" 2>/dev/null; then printf 'install ok installed'; else exit 1; fi
STUB
cat >"$work/bin/locale" <<'STUB'
#!/bin/sh
echo C; echo POSIX
STUB
cat >"$work/bin/localedef" <<'STUB'
#!/bin/sh
echo "localedef $*"
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/bash
# Prints a lot, as the real one does; -s lists what it would install; install may be told to fail.
for i in $(seq 1 200); do echo "Selecting previously unselected package dummy$i."; done
args=" $* "
if [[ $args == *" -s "* ]]; then
  for p in "$@"; do [[ $p == -* || $p == install ]] || echo "Inst $p (1.0 Debian:12)"; done
  echo "Inst libextra1 (1.0 Debian:12)"
  exit 0
fi
if [[ $args == *" update "* ]]; then exit 0; fi
if [[ -f $STATE/install_fails ]]; then echo "E: Unable to locate package nonesuch"; exit 100; fi
for p in "$@"; do [[ $p == -* || $p == install || $p == Dpkg::Use-Pty=0 ]] || echo "$p" >>"$STATE/installed"; done
STUB
chmod +x "$work/bin/"*
sudo_stub() {  # sudo_stub ANSWER: a sudo whose -v exits with ANSWER and that runs the rest
  cat >"$work/bin/sudo" <<STUB
#!/bin/bash
if [[ \$1 == -v ]]; then exit $1; fi
exec "\$@"
STUB
  chmod +x "$work/bin/sudo"
}

run() {  # run SET: the copy of the script with the stand-ins, its stderr in $err, status in $status
  err=$(env -i PATH="$work/bin" STATE="$work/state" HOME="$work" \
        "$work/bin/bash" "$work/tree/scripts/bootstrap.sh" "$1" 2>&1 >/dev/null)
  status=$?
}
expect_in() {  # expect_in CASE TEXT
  [[ $err == *"$2"* ]] || fail "$1: the output lacks '$2'; it was:"$'\n'"$err"
}

# The packages of the "run" set, as the command for root must list them.
run_list=$(sed -n '/^run_packages=(/,/^)/p' "$source_dir/scripts/bootstrap.sh" |
           grep -v '^ *#' | sed '1d;$d' | tr -s ' \n' ' ' | sed 's/^ //;s/ $//')
root_line="  apt-get update && apt-get install -y --no-install-recommends $run_list"

echo 1000 >"$work/state/uid"
rm -f "$work/bin/sudo"
run run
[[ $status -ne 0 ]] || fail "no sudo: exit status 0"
expect_in "no sudo" "sudo is not installed"
expect_in "no sudo" "$root_line"
expect_in "no sudo" "then run this command again"

sudo_stub 1
run test
[[ $status -ne 0 ]] || fail "sudo refused: exit status 0"
expect_in "sudo refused" "sudo refused"
expect_in "sudo refused" "apt-get install -y --no-install-recommends $run_list "
expect_in "sudo refused" "  localedef -i ru_RU -f UTF-8 ru_RU.UTF-8"

# As root: the install fails, its output stays in the log, the terminal gets the log's path.
echo 0 >"$work/state/uid"
touch "$work/state/install_fails"
run run
log="$work/tree/.cache/bootstrap-run.log"
[[ $status -ne 0 ]] || fail "failed install: exit status 0"
expect_in "failed install" "apt-get install failed"
expect_in "failed install" "the whole log: $log"
expect_in "failed install" "E: Unable to locate package nonesuch"
grep -q "dummy200" "$log" 2>/dev/null || fail "failed install: apt-get's output is not in $log"
lines=$(wc -l <<<"$err")
[[ $lines -le 25 ]] || fail "failed install: $lines lines on the terminal"

# As a user whom sudo lets in: one line per stage, the count of every package installed.
rm -f "$work/state/install_fails"
echo 1000 >"$work/state/uid"
sudo_stub 0
count=$(wc -w <<<"$run_list")
run run
[[ $status -eq 0 ]] || fail "install: exit status $status:"$'\n'"$err"
expect_in "install" "installing $((count + 1)) packages ($count asked for, the rest what they need)… done"
[[ $err != *dummy* ]] || fail "install: apt-get's output reached the terminal"
# Everything there now: nothing more to say.
run run
[[ $status -eq 0 && -z $err ]] || fail "second run: status $status, output '$err'"

if [[ $failures -gt 0 ]]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "bootstrap.sh: every case as expected"
