#!/usr/bin/env bash
# Installs the build into an empty root as `cmake --install` would for a school, and
# checks that exactly the files of installed_files.txt arrive, and that the menu entry is
# valid, starts the installed program and shows the game's own icon.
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

# KEY as written, brackets of a locale and all.
key() { awk -v k="$1" 'index($0, k "=") == 1 { print substr($0, length(k) + 2) }' "$entry"; }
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
check "KidsGame in Categories" "$(key Categories | tr ';' '\n' | grep -x KidsGame)" KidsGame
check "Exec names the installed program" "$(key Exec)" prj_Pelorin
# Debian puts games in games/, on every user's PATH, and keeps them out of bin/.
[ -x "$work/root/usr/games/$(key Exec)" ] || { echo "Exec does not name a program in games/"; fail=1; }
[ ! -e "$work/root/usr/bin" ] || { echo "Something installed in bin/"; fail=1; }

# A classroom in Taiwan sees the entry in Traditional Chinese; searches find it by what
# it trains as well as by name.
for localized in "Name[zh_TW]" "Comment[zh_TW]" "GenericName[zh_TW]" Keywords "Keywords[zh_TW]"; do
    [ -n "$(key "$localized")" ] || { echo "No $localized"; fail=1; }
done
key "Name[zh_TW]" | grep -q '舉手' || { echo "Name[zh_TW] is not Chinese: $(key "Name[zh_TW]")"; fail=1; }
key "Comment[zh_TW]" | grep -q '手' || { echo "Comment[zh_TW] is not Chinese: $(key "Comment[zh_TW]")"; fail=1; }
for word in left right hand; do
    key Keywords | tr ';' '\n' | grep -qx "$word" || { echo "Keywords lack $word"; fail=1; }
done
for word in 左手 右手; do
    key "Keywords[zh_TW]" | tr ';' '\n' | grep -qx "$word" || { echo "Keywords[zh_TW] lack $word"; fail=1; }
done

# The game's own icon, by its themed name, at the sizes menus ask for; each PNG as
# large as its folder says (a desktop scales a wrong one, blurred, or skips it).
icon=$(key Icon)
check Icon "$icon" prj_Pelorin
hicolor=$work/root/usr/share/icons/hicolor
grep -q '<svg' "$hicolor/scalable/apps/$icon.svg" || { echo "No scalable $icon"; fail=1; }
for size in 16 22 24 32 48 64 128 256; do
    png=$hicolor/${size}x${size}/apps/$icon.png
    # A PNG's width and height are the two big-endian words after its IHDR tag.
    shown=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }')
    check "$png" "$shown" "${size}x${size}"
done
exit $fail
