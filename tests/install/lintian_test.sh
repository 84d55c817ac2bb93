#!/usr/bin/env bash
# Debian's own checks of the built package: lintian must find no error and no warning
# (notes it calls info or pedantic are printed, not counted), and the package must
# carry no override that would hide a tag from it.
# Usage: lintian_test.sh DEB
set -euo pipefail
deb=$1

if dpkg-deb -c "$deb" | awk '{ print $6 }' | grep '^\./usr/share/lintian/'; then
    echo "The package overrides lintian's tags"
    exit 1
fi
# Root is how CI runs; lintian only remarks on it.
lintian --fail-on error,warning --info --display-info --pedantic --no-tag-display-limit \
    "$deb" 2> >(grep -v '^running with root privileges is not recommended!$' >&2)
