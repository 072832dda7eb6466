#!/bin/bash
# Draws the application icon: a blue card with three lines of falling length, a sorted list, and a
# yellow arrow pointing down. 32 x 32 and 16 x 16 in 16 colours for the window; the same picture
# drawn smooth at the desktop's larger sizes for menus and file managers. Run once after changing
# the picture; the PNG files are committed.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 32x32 xc:none +antialias -fill '#1f4e99' -draw 'roundrectangle 1,1 30,30 5,5' \
  -fill white -draw 'rectangle 7,8 24,10' -draw 'rectangle 7,14 20,16' -draw 'rectangle 7,20 15,22' \
  -fill '#ffcc33' -draw 'polygon 21,19 27,19 24,25' \
  -colors 16 PNG8:velmora-32.png
convert -size 16x16 xc:none +antialias -fill '#1f4e99' -draw 'roundrectangle 0,0 15,15 3,3' \
  -fill white -draw 'rectangle 3,4 12,4' -draw 'rectangle 3,7 10,7' -draw 'rectangle 3,10 7,10' \
  -fill '#ffcc33' -draw 'polygon 10,9 14,9 12,11' \
  -colors 16 PNG8:velmora-16.png

# The 32-pixel picture with its shapes' outer edges as coordinates, scaled to size: a point x of
# the 32-pixel grid lands at size/32 * (x + 0.5) - 0.5.
for size in 22 24 48 64 128 256; do
  scale=$(echo "scale=6; $size / 32" | bc)
  shift=$(echo "scale=6; ($scale - 1) / 2" | bc)
  convert -size "${size}x${size}" xc:none -draw "affine $scale,0,0,$scale,$shift,$shift
    fill '#1f4e99' roundrectangle 0.5,0.5 30.5,30.5 5,5
    fill white rectangle 6.5,7.5 24.5,10.5 rectangle 6.5,13.5 20.5,16.5 rectangle 6.5,19.5 15.5,22.5
    fill '#ffcc33' polygon 20.5,18.5 27.5,18.5 24,25.5" \
    "PNG32:velmora-$size.png"
done
