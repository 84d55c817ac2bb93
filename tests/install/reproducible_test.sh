#!/usr/bin/env bash
# The Debian package is reproducible: the sources built twice, in two folders of
# different names and depths, one after the other, under different umasks and time
# zones, give the same .deb, byte for byte. CPack runs under umask 022, as `make
# package` runs it: the .deb's own members take their modes from it. Both trees are
# configured with the time this tree was configured with (SOURCE_DATE_EPOCH, as a
# packager gives it), so that a commit made meanwhile changes neither; building and
# packing go without it. On a difference it says where: the ar member, the file inside.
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

pack() {
    local tree=$1 mask=$2 zone=$3
    mkdir -p "$tree"
    (
        umask "$mask"
        export TZ=$zone
        SOURCE_DATE_EPOCH=$epoch cmake -S "$source" -B "$tree/build" \
            -DCMAKE_BUILD_TYPE=Release -DPELORIN_TESTS=OFF -DPELORIN_WERROR=ON &&
            cmake --build "$tree/build" -j "$jobs" --target prj_Pelorin &&
            (umask 022 && cpack --config "$tree/build/CPackConfig.cmake" -B "$tree/package")
    ) >"$tree.log" 2>&1 || { tail -30 "$tree.log"; echo "building in $tree failed"; exit 1; }
}
pack "$one" 022 UTC
pack "$two" 002 Asia/Taipei

a=$(ls "$one"/package/*.deb) b=$(ls "$two"/package/*.deb)
if [ ! -s "$a" ] || [ ! -s "$b" ]; then
    echo "no package made"
    exit 1
fi
if cmp "$a" "$b"; then
    echo "identical: $(basename "$a"), $(stat -c %s "$a") bytes"
    # Two build trees are kept only to look into a difference.
    rm -rf "$work"
    exit 0
fi
ar tv "$a"
ar tv "$b"
mkdir -p "$work/x/root" "$work/y/root"
(cd "$work/x" && ar x "$a")
(cd "$work/y" && ar x "$b")
for m in $(ar t "$a"); do cmp -s "$work/x/$m" "$work/y/$m" || echo "member $m differs"; done
diff <(dpkg-deb -c "$a") <(dpkg-deb -c "$b") || true
dpkg-deb -x "$a" "$work/x/root"
dpkg-deb -x "$b" "$work/y/root"
diff -rq "$work/x/root" "$work/y/root" || true
exit 1
