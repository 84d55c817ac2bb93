#!/usr/bin/env bash
# The web site is reproducible: the sources built twice, in two folders of different
# names and depths, one after the other, under different umasks and time zones, give
# the same files, byte for byte, compressed forms and service worker included. Both
# trees are configured with the time this tree was configured with (SOURCE_DATE_EPOCH,
# as a packager gives it), so that a commit made meanwhile changes neither; building
# goes without it. On a difference it names the files.
# Usage: reproducible_test.sh SOURCE_DIR WORK_DIR SOURCE_DATE_EPOCH JOBS
set -euo pipefail
source=$1 work=$2 epoch=$3 jobs=$4

rm -rf "$work"
one=$work/one
two=$work/two/in/a/folder/of/another/depth
# The time is handed to the configuration only: how it reaches each artefact from
# there is what is tested.
unset SOURCE_DATE_EPOCH
# Builds of their own, not parts of whatever make runs this test.
unset MAKEFLAGS MAKELEVEL MFLAGS
# Emscripten's JavaScript optimizer loads acorn from Debian's own Node.js modules.
export NODE_PATH=/usr/share/nodejs

site() {
    local tree=$1 mask=$2 zone=$3
    mkdir -p "$tree"
    (
        umask "$mask"
        export TZ=$zone
        SOURCE_DATE_EPOCH=$epoch emcmake cmake -S "$source" -B "$tree/build" -DCMAKE_BUILD_TYPE=Release \
            -DPELORIN_TESTS=OFF -DPELORIN_WERROR=ON &&
            cmake --build "$tree/build" -j "$jobs" --target web_site
    ) >"$tree.log" 2>&1 || { tail -30 "$tree.log"; echo "building in $tree failed"; exit 1; }
}
site "$one" 022 UTC
site "$two" 002 Asia/Taipei

list() { (cd "$1/build/site" && find . -type f | sort); }
if ! diff <(list "$one") <(list "$two"); then
    echo "not the same files"
    exit 1
fi
count=$(list "$one" | wc -l)
[ "$count" -gt 10 ] || { echo "only $count files in the site"; exit 1; }
differ=0
while read -r f; do
    cmp "$one/build/site/$f" "$two/build/site/$f" || differ=1
done < <(list "$one")
[ $differ = 0 ] || exit 1
echo "identical: $count files"
# Two build trees are kept only to look into a difference.
rm -rf "$work"
