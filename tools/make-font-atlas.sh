#!/usr/bin/env bash
# Renders the overlay's font atlas: ASCII code c in column c mod 16 and row c div 16 of a 16 x 16 grid, counted
# from the top left, white glyphs whose alpha is their coverage. Control codes stay empty.
#
# The overlay draws every cell into a box 0.6 times as wide as high, DejaVu Sans Mono's own advance, so each
# glyph is rendered into a cell of that shape and the grid is then stretched to square cells.
set -euo pipefail
output="${1:?usage: $0 <output png>}"
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
[ -r "$font" ] || { echo "missing $font (Debian package fonts-dejavu-core)" >&2; exit 1; }

cell_width=30
cell_height=50
point_size=40
baseline=39
atlas_size=512

draw=()
for code in $(seq 33 126); do
    column=$((code % 16))
    row=$((code / 16))
    glyph=$(printf "\\$(printf '%03o' "$code")")
    # -annotate expands % escapes and a backslash, and reads a file for a text starting with @.
    case "$glyph" in
        %) glyph='%%' ;;
        \\) glyph='\\' ;;
        @) glyph='\@' ;;
    esac
    draw+=(-annotate "+$((column * cell_width + 3))+$((row * cell_height + baseline))" "$glyph")
done

convert -size "$((16 * cell_width))x$((16 * cell_height))" xc:none -font "$font" -pointsize "$point_size" \
    -fill white "${draw[@]}" -resize "${atlas_size}x${atlas_size}!" \
    -channel RGB -evaluate set 100% +channel -strip -define png:color-type=6 "$output"
