#!/usr/bin/env bash
# Renders the program's icon from the game's logo (Brizzam_Image/src/Logo.svg), so
# that the menu, the window and the Windows program all show the same badge:
#   hicolor/scalable/apps/prj_Pelorin.svg  the logo on a square canvas, for desktops
#                                          that draw icons from SVG;
#   hicolor/NxN/apps/prj_Pelorin.png       the sizes menus, docks and task switchers
#                                          ask for, for those that take PNG only;
#   ui/win32/res/prj_Pelorin.ico           the Windows program's icon (make_icon.sh).
# The build installs the committed files; run this again after editing the logo.
# Needs: rsvg-convert (librsvg2-bin) and ImageMagick's convert (`make icons` installs
# both and runs this).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
logo=$top/Brizzam_Image/src/Logo.svg
svg=$here/hicolor/scalable/apps/prj_Pelorin.svg

for tool in rsvg-convert convert; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "render.sh: '$tool' not found (install librsvg2-bin / imagemagick)" >&2
        exit 1
    }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The logo's canvas is wider than high; icons are square. The badge is a disc of radius
# 129 around (142.5, 134.5) with nothing drawn outside it, so a square of 264 around the
# same centre holds all of it with a rim of 3 units, as icon themes leave.
old='width="285" height="269" viewBox="0 0 285 269"'
new='width="256" height="256" viewBox="10.5 2.5 264 264"'
grep -qF "$old" "$logo" || {
    echo "render.sh: $logo no longer has the canvas this script squares ($old)" >&2
    exit 1
}
mkdir -p "$(dirname "$svg")"
sed -e "s|$old|$new|" \
    -e '1a <!-- The program'"'"'s icon: Brizzam_Image/src/Logo.svg on a square canvas, made by desktop/icons/render.sh. -->' \
    "$logo" >"$work/icon.svg"
install -m 644 "$work/icon.svg" "$svg"
echo "wrote $svg"

for size in 16 22 24 32 48 64 128 256; do
    out=$here/hicolor/${size}x${size}/apps/prj_Pelorin.png
    mkdir -p "$(dirname "$out")"
    rsvg-convert --width "$size" --height "$size" --format png --output "$work/$size.png" "$svg"
    # No time stamps or other metadata: running this again gives the same bytes.
    convert "$work/$size.png" -strip -define png:exclude-chunks=date,time "PNG32:$work/$size.out.png"
    install -m 644 "$work/$size.out.png" "$out"
    echo "wrote $out"
done

"$top/ui/win32/res/make_icon.sh" "$svg"
