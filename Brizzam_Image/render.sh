#!/usr/bin/env bash
# Renders the game's pictures from the SVG sources in src/ to the PNG files
# the program embeds, next to this script.  Safe to run again at any time:
# the PNGs are simply overwritten.  The build never runs this; the PNGs are
# kept in the repository.
#
# Each picture comes twice: NAME.png at the size the window lays it out at
# (one pixel per DP), and NAME@2x.png with twice the pixels each way for
# screens of twice the density, drawn from the same vector source rather
# than enlarged, so that its outlines stay sharp.
#
# The program expects each picture at an exact pixel size and as an 8-bit
# RGBA PNG whose alpha is strictly 0 or 255 (each pixel either belongs to the
# drawing or is fully transparent; nothing half-transparent).  So after
# rendering we:
#   * threshold the alpha channel at 50%, which turns the antialiased rim
#     into a hard edge (the dark outlines in the drawings keep that edge
#     looking clean);
#   * set the colour of every fully transparent pixel to transparent black,
#     so no stray colour hides behind alpha 0;
#   * write with PNG32: to force colour type 6 (RGBA), bit depth 8, even
#     when ImageMagick would otherwise pick a palette or grey format;
#   * strip metadata so re-running gives byte-identical files.
#
# Needs: rsvg-convert (librsvg2-bin) and ImageMagick's convert.

set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src="$here/src"

for tool in rsvg-convert convert; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "render.sh: '$tool' not found (install librsvg2-bin / imagemagick)" >&2
        exit 1
    }
done

# Don't leave a half-written temp file behind if a step fails.
tmp=
trap 'rm -f "${tmp:-}"' EXIT

# render_file NAME OUT WIDTH HEIGHT: src/NAME.svg -> OUT.png at WIDTH x HEIGHT
render_file() {
    local name=$1 out="$here/$2.png" width=$3 height=$4
    tmp=$(mktemp "$here/.$2.XXXXXX.png")

    rsvg-convert --width "$width" --height "$height" \
        --format png --output "$tmp" "$src/$name.svg"

    convert "$tmp" \
        -alpha set \
        -channel A -threshold 50% +channel \
        -background 'rgba(0,0,0,0)' -alpha background \
        -strip -define png:exclude-chunks=date,time \
        "PNG32:$tmp"

    # mktemp creates the file private to us; the PNG is a normal asset
    chmod 644 "$tmp"
    mv -f "$tmp" "$out"
    tmp=
    echo "wrote $out (${width}x${height})"
}

# render NAME WIDTH HEIGHT: NAME.png at WIDTH x HEIGHT and NAME@2x.png at twice that
render() {
    local name=$1 width=$2 height=$3
    render_file "$name" "$name" "$width" "$height"
    render_file "$name" "$name@2x" $((width * 2)) $((height * 2))
}

render LeftHandUp  285 269
render RightHandUp 231 218
render Logo        285 269
