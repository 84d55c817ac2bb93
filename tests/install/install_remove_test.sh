#!/usr/bin/env bash
# The package as apt installs and removes it, with dpkg on a root and a package database
# of the test's own (the machine's stay untouched): installs it, starts the game from its
# menu entry and closes it (opens_window_test.sh), removes it, and checks that nothing
# of it is left behind.
# Usage: install_remove_test.sh DEB WORK_DIR
set -euo pipefail
deb=$1 work=$2
here=$(dirname "$0")

rm -rf "$work"
root=$work/root admin=$work/dpkg
mkdir -p "$root" "$admin/updates" "$admin/info"
: >"$admin/status"
# Qt and the fonts are the machine's, not in this root's database.
dpkg_here() {
    dpkg --root="$root" --admindir="$admin" --force-depends "$@" >"$work/${1#--}.log" 2>&1 || {
        cat "$work/${1#--}.log"
        return 1
    }
}

dpkg_here --install "$deb"
package=$(dpkg-deb -f "$deb" Package)
installed=$(dpkg-query --admindir="$admin" -W -f='${db:Status-Status}' "$package")
if [ "$installed" != installed ]; then
    echo "dpkg left $package $installed:"
    cat "$work/install.log"
    exit 1
fi
# Everything the package holds arrived where it says.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print substr($6, 2) }' | while read -r file; do
    [ -f "$root$file" ] || { echo "Not installed: $file"; exit 1; }
done

"$here/opens_window_test.sh" "$root"

dpkg_here --remove "$package"
left=$(cd "$root" && find . -mindepth 1)
if [ -n "$left" ]; then
    echo "Left after removing $package:"
    echo "$left"
    exit 1
fi
# Nothing kept for a purge either: no configuration files, no state.
if dpkg-query --admindir="$admin" -W "$package" >/dev/null 2>&1; then
    echo "dpkg still knows $package as $(dpkg-query --admindir="$admin" -W -f='${db:Status-Abbrev}' "$package")"
    exit 1
fi
