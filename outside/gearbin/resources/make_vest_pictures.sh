#!/usr/bin/env bash
# Draws the placeholder vest pictures (our own artwork) with ImageMagick: a small badge per role
# in a channel, levels 1 to 7, in a blue edition for men and a pink one for everyone else, each
# with the level's number. The results are committed, so the build does not run this; run it
# again after changing a drawing. Writes into majia/ next to this script.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert-im6.q16
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
mkdir -p majia
fills=("#8a9aa8" "#4caf50" "#2196f3" "#9c27b0" "#ff9800" "#e53935" "#c9a227")
for level in 1 2 3 4 5 6 7; do
  for edition in m f; do
    if [ "$edition" = m ]; then ring="#1f5fa8"; else ring="#d0558f"; fi
    "$convert" -size 16x16 xc:none -fill "${fills[$((level - 1))]}" -stroke "$ring" -strokewidth 1 \
      -draw "polygon 2,1 13,1 14,6 8,15 1,6" -stroke none -fill white -font "$font" -pointsize 10 \
      -gravity center -annotate +0-1 "$level" "PNG32:majia/vest_${level}_${edition}.png"
  done
done
