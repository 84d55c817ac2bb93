#!/usr/bin/env bash
# Renders the program's icon into prj_Pelorin.ico beside this script, with the sizes
# Windows asks for (title bar and taskbar at 100 % to 200 %, Explorer's large views).
# The icon is the game's logo, squared by desktop/icons/render.sh, which runs this
# after it: the Windows program and the Linux menu show the same picture. The build
# uses the committed .ico.
# Usage: make_icon.sh [ICON.svg]  (default: the hicolor theme's scalable icon)
# Needs: rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
svg=${1:-$here/../../../desktop/icons/hicolor/scalable/apps/prj_Pelorin.svg}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pngs=()
for size in 16 20 24 32 40 48 64 256; do
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$work/$size.png" "$svg"
    pngs+=("$work/$size.png")
done
convert "${pngs[@]}" -strip "$here/prj_Pelorin.ico"
echo "wrote $here/prj_Pelorin.ico"
