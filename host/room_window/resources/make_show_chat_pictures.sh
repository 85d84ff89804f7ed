#!/usr/bin/env bash
# Draws the room chat panes' two pictures (our own placeholder artwork) with ImageMagick: the
# notice lines' icon and the flower of a flower line. The results are committed, so the build does
# not run this; run it again after changing a drawing. Writes into showChat/ next to this script.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert-im6.q16
out=showChat
mkdir -p "$out"

# The notice icon: a round blue badge with a white exclamation mark.
"$convert" -size 16x16 xc:none -fill "#2e6db4" -draw "circle 7.5,7.5 7.5,0.5" \
  -fill white -draw "roundrectangle 6.5,3 8.5,9.5 1,1" -draw "circle 7.5,12 7.5,11" \
  "PNG32:$out/ico_title!.png"

# The flower: five pink petals around a golden heart on a green stem.
"$convert" -size 20x20 xc:none -stroke "#3c9a3c" -strokewidth 2 -draw "line 10,11 10,19" -stroke none \
  -fill "#3c9a3c" -draw "ellipse 13,16 3,1.5 0,360" -fill "#e8508a" \
  -draw "circle 10,4 10,1" -draw "circle 5,7 5,4" -draw "circle 15,7 15,4" \
  -draw "circle 7,11.5 7,8.5" -draw "circle 13,11.5 13,8.5" -fill "#f5c242" -draw "circle 10,8 10,6" \
  "PNG32:$out/flower.png"
