#!/usr/bin/env bash
# Installs the build into an empty root as `cmake --install` would for a school, and
# checks that exactly the program and its menu entry arrive, and that the entry is valid
# and starts the installed program.
# Usage: install_tree_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1 work=$2
here=$(dirname "$0")

rm -rf "$work"
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work.log"

actual=$(cd "$work/root/usr" && find . -mindepth 1 ! -type d -printf '%M %P\n' | sort)
expected=$(sort "$here/installed_files.txt")
if [ "$actual" != "$expected" ]; then
    echo "Installed files differ from the list:"
    diff <(echo "$expected") <(echo "$actual") || true
    exit 1
fi
if find "$work/root" -mindepth 1 -maxdepth 1 ! -name usr | grep .; then
    echo "Installed outside the prefix"
    exit 1
fi

entry=$work/root/usr/share/applications/prj_Pelorin.desktop
# Hints count too: a menu shows an entry with hints oddly (twice, or in the wrong place).
report=$(desktop-file-validate "$entry" 2>&1) || true
if [ -n "$report" ]; then
    echo "$report"
    exit 1
fi

key() { sed -n "s/^$1=//p" "$entry"; }
fail=0
check() {
    if [ "$2" != "$3" ]; then
        echo "$1: expected '$3', got '$2'"
        fail=1
    fi
}
check Name "$(key Name)" "Kelvara　Sovrati"
check Type "$(key Type)" Application
check Terminal "$(key Terminal)" false
check "Game in Categories" "$(key Categories | tr ';' '\n' | grep -x Game)" Game
# A themed name, not a path: every desktop shows its own games icon.
check Icon "$(key Icon)" applications-games
check "Exec names the installed program" "$(key Exec)" prj_Pelorin
[ -x "$work/root/usr/bin/$(key Exec)" ] || { echo "Exec does not name a program in bin/"; fail=1; }
exit $fail
