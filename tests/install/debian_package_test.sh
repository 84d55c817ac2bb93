#!/usr/bin/env bash
# Builds the Debian package from the build tree with CPack, checks what apt would be told
# about it and what it would unpack, and unpacks it into WORK_DIR/root for the window test.
# Usage: debian_package_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1 work=$2
here=$(dirname "$0")

rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" || {
    cat "$work/cpack.log"
    exit 1
}

arch=$(dpkg --print-architecture)
deb=$work/prj-pelorin_1.0.0.0_${arch}.deb
if [ ! -f "$deb" ]; then
    echo "No $deb; CPack made:" "$work"/*.deb
    exit 1
fi
dpkg-deb -I "$deb"

fail=0
field() { dpkg-deb -f "$deb" "$1"; }
check() {
    if [ "$2" != "$3" ]; then
        echo "$1: expected '$3', got '$2'"
        fail=1
    fi
}
check Package "$(field Package)" prj-pelorin
check Version "$(field Version)" 1.0.0.0
check Architecture "$(field Architecture)" "$arch"
check Section "$(field Section)" games
[ -n "$(field Maintainer)" ] || { echo "No Maintainer"; fail=1; }
[ "$(field Description | wc -l)" -ge 2 ] || { echo "No long Description"; fail=1; }

# Qt as read off the binary. The scene's faces are inside the program, so the package
# needs no font.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ *(.*//')
echo "$depends" | grep -qx libqt6widgets6 || { echo "Depends lacks libqt6widgets6"; fail=1; }
if echo "$depends" | grep -q '^fonts-'; then
    echo "Depends on a font package:" $(echo "$depends" | grep '^fonts-')
    fail=1
fi

# Everything unpacks under /usr, owned by root, with the modes of the install tree.
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort)
expected=$(sed 's|^\(\S*\) |\1 root/root ./usr/|' "$here/installed_files.txt" | sort)
if [ "$actual" != "$expected" ]; then
    echo "Packaged files differ from the list:"
    diff <(echo "$expected") <(echo "$actual") || true
    fail=1
fi
if dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '^\./$' | grep -v '^\./usr/'; then
    echo "Packaged outside /usr"
    fail=1
fi

dpkg-deb -x "$deb" "$work/root"
exit $fail
