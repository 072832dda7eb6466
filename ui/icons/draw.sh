#!/bin/bash
# Draws the application icon at 32 x 32 and 16 x 16 in 16 colours: a blue card with three lines of
# falling length, a sorted list. Run once after changing the picture; the PNG files are committed.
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
