#!/usr/bin/env bash
# Renders AppIcon.svg into prj_Pelorin.ico beside it, with the sizes Windows asks for
# (title bar and taskbar at 100 % to 200 %, Explorer's large views). Run again after
# editing the SVG; the build uses the committed .ico.
# Needs: rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pngs=()
for size in 16 20 24 32 40 48 64 256; do
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$work/$size.png" "$here/AppIcon.svg"
    pngs+=("$work/$size.png")
done
convert "${pngs[@]}" -strip "$here/prj_Pelorin.ico"
echo "wrote $here/prj_Pelorin.ico"
