#!/usr/bin/env bash
# Renders the installed app's icons from the game's logo (Brizzam_Image/src/Logo.svg):
# the logo centred on a white square with a margin, as launchers mask icons round.
# Safe to run again; needs rsvg-convert (librsvg2-bin) and python3.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
logo="$here/../../../../Brizzam_Image/src/Logo.svg"
for size in 192 512; do
    # The logo's own <svg> element, placed in a square one of its own.
    python3 - "$logo" "$size" >"$here/.icon.svg" <<'PY'
import re, sys
svg = open(sys.argv[1], encoding="utf-8").read()
size = int(sys.argv[2])
inner = size * 3 // 4
margin = (size - inner) // 2
svg = re.sub(r"<\?xml[^>]*\?>", "", svg)
svg = re.sub(r"<!--.*?-->", "", svg, flags=re.S)
svg = re.sub(r"<svg\b([^>]*?)\s(width|height)=\"[^\"]*\"", r"<svg\1", svg, count=1)
svg = re.sub(r"<svg\b([^>]*?)\s(width|height)=\"[^\"]*\"", r"<svg\1", svg, count=1)
svg = svg.replace("<svg", f'<svg x="{margin}" y="{margin}" width="{inner}" height="{inner}"', 1)
print(f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}">'
      f'<rect width="{size}" height="{size}" fill="#ffffff"/>{svg}</svg>')
PY
    rsvg-convert --format png --output "$here/icon-$size.png" "$here/.icon.svg"
    rm -f "$here/.icon.svg"
    echo "wrote $here/icon-$size.png"
done
