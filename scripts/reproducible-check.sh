#!/usr/bin/env bash
# Builds the last commit twice, in two fresh clones in folders of different names and
# depths, one after the other, under different umasks and time zones, and compares what
# each build hands out, byte for byte: the Debian package, the Windows program, its zip,
# its MSI (when the Windows build makes one) and every file of the web site. Neither
# build is given a SOURCE_DATE_EPOCH: both take the last commit's (cmake/SourceDate.cmake).
#   scripts/reproducible-check.sh [--only deb,exe,zip,msi,site] [--commit REV] [--keep] [--jobs N]
# Prints one line per artefact, "identical" or where it differs, and exits non-zero
# unless every artefact built is identical. Uncommitted changes are not built; --commit
# builds another commit than the last.
set -uo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
only=deb,exe,zip,msi,site
keep=0
rev=HEAD
jobs=$(nproc)
while [ $# -gt 0 ]; do
    case $1 in
        --only) only=$2; shift 2 ;;
        --keep) keep=1; shift ;;
        --commit) rev=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        *) echo "usage: $0 [--only deb,exe,zip,msi,site] [--commit REV] [--keep] [--jobs N]" >&2; exit 2 ;;
    esac
done
wants() { [[ ",$only," == *",$1,"* ]]; }

work=$(mktemp -d /tmp/pelorin-reproducible.XXXXXX)
[ $keep = 1 ] || trap 'rm -rf "$work"' EXIT
commit=$(git -C "$here" rev-parse --verify "$rev^{commit}") || exit 1
echo "Building $commit twice under $work"

# One build: a clone of the commit at $1, with the umask and zone given.
build() {
    local dir=$1 mask=$2 zone=$3 log=$1.log
    git clone -q "$here" "$dir" && git -C "$dir" checkout -q "$commit" || return 1
    (
        cd "$dir" || exit 1
        umask "$mask"
        export TZ=$zone
        unset SOURCE_DATE_EPOCH
        if wants deb; then make package JOBS="$jobs" || exit 1; fi
        if wants exe || wants zip || wants msi; then make windows JOBS="$jobs" || exit 1; fi
        if wants site; then make web JOBS="$jobs" || exit 1; fi
    ) >"$log" 2>&1 || { echo "the build in $dir failed: see $log"; tail -20 "$log"; return 1; }
}

one=$work/one/src
two=$work/two/a/folder/of/another/depth/src
mkdir -p "$(dirname "$one")" "$(dirname "$two")"
begun=$(date +%s)
build "$one" 022 UTC || exit 1
# A second later at the very least: no time of the clock can pass for the commit's.
sleep 1
build "$two" 002 Asia/Taipei || exit 1
echo "Both builds took $(($(date +%s) - begun)) s"

failed=0
# compare NAME FILE1 FILE2: identical, or the first byte that differs, and for a .deb
# the member and file inside it.
compare() {
    local name=$1 a=$2 b=$3
    if [ ! -f "$a" ] || [ ! -f "$b" ]; then
        echo "$name: MISSING ($a or $b)"
        failed=1
        return
    fi
    if cmp -s "$a" "$b"; then
        echo "$name: identical ($(basename "$a"), $(stat -c %s "$a") bytes)"
        return
    fi
    failed=1
    echo "$name: DIFFERS: $(cmp "$a" "$b" 2>&1 | head -1)"
    case $a in
        *.deb)
            local x=$work/deb-one y=$work/deb-two
            rm -rf "$x" "$y" && mkdir -p "$x/root" "$y/root"
            (cd "$x" && ar x "$a") && (cd "$y" && ar x "$b")
            diff <(ar tv "$a") <(ar tv "$b") | sed 's/^/    ar: /'
            for m in $(ar t "$a"); do cmp -s "$x/$m" "$y/$m" || echo "    member $m differs"; done
            diff <(dpkg-deb -c "$a") <(dpkg-deb -c "$b") | head -10 | sed 's/^/    /'
            dpkg-deb -x "$a" "$x/root" && dpkg-deb -x "$b" "$y/root"
            diff -rq "$x/root" "$y/root" | sed 's/^/    /'
            ;;
        *.zip)
            diff <(unzip -lv "$a") <(unzip -lv "$b") | head -10 | sed 's/^/    /'
            ;;
    esac
}

if wants deb; then
    compare deb "$(ls "$one"/build-package/*.deb 2>/dev/null)" "$(ls "$two"/build-package/*.deb 2>/dev/null)"
fi
if wants exe; then compare exe "$one/build-win/prj_Pelorin.exe" "$two/build-win/prj_Pelorin.exe"; fi
if wants zip; then
    compare zip "$(ls "$one"/build-win/*.zip 2>/dev/null)" "$(ls "$two"/build-win/*.zip 2>/dev/null)"
fi
if wants msi; then
    a=$(ls "$one"/build-win/*.msi 2>/dev/null)
    if [ -z "$a" ]; then
        echo "msi: not built by this commit's make windows"
    else
        compare msi "$a" "$(ls "$two"/build-win/*.msi 2>/dev/null)"
    fi
fi
if wants site; then
    s1=$one/build-web/site s2=$two/build-web/site
    if diff <(cd "$s1" && find . -type f | sort) <(cd "$s2" && find . -type f | sort) >"$work/site.diff"; then
        differ=0 count=0
        while read -r f; do
            count=$((count + 1))
            cmp -s "$s1/$f" "$s2/$f" || { echo "    site: $f differs"; differ=1; }
        done < <(cd "$s1" && find . -type f | sort)
        if [ $differ = 0 ] && [ $count -gt 0 ]; then
            echo "site: identical ($count files)"
        else
            echo "site: DIFFERS"
            failed=1
        fi
    else
        echo "site: DIFFERS: not the same files"
        sed 's/^/    /' "$work/site.diff"
        failed=1
    fi
fi
[ $keep = 1 ] && echo "Builds kept in $work"
exit $failed
