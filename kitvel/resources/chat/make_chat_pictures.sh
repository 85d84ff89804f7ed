#!/usr/bin/env bash
# Draws the chat pictures that the main-window library's resource bundle carries (our own
# placeholder artwork): the 60 two-frame emoticon GIFs and the font bar's button pictures,
# with ImageMagick. The results are committed, so the build does not run this; run it again
# after changing a drawing. Writes next to this script.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert-im6.q16
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc

mkdir -p Resources/exp Resources/chatWindow

# Emoticons: a round face whose colour walks the hue circle with the number, the number on it,
# and a second frame that winks (smaller eyes, wider mouth) so that hovering shows motion.
for n in $(seq 1 60); do
  nn=$(printf "%02d" "$n")
  hue=$(( (n * 37) % 360 ))
  face="hsl($hue,70%,60%)"
  frame() {  # $1 eye radius, $2 mouth half-width, $3 output
    "$convert" -size 24x24 xc:none -fill "$face" -stroke "#555555" -strokewidth 1 \
      -draw "circle 11.5,11.5 11.5,1" -fill "#333333" -stroke none \
      -draw "circle 8,9 8,$((9 - $1))" -draw "circle 15,9 15,$((9 - $1))" \
      -stroke "#333333" -fill none -draw "arc $((11 - $2)),11 $((12 + $2)),18 20,160" \
      -stroke none -fill white -font "$font" -pointsize 7 -gravity south -annotate +0+0 "$nn" "$3"
  }
  frame 2 4 /tmp/exp_a_$$.png
  frame 1 6 /tmp/exp_b_$$.png
  "$convert" -delay 40 -dispose background /tmp/exp_a_$$.png /tmp/exp_b_$$.png -loop 0 "Resources/exp/$nn.gif"
done
rm -f /tmp/exp_a_$$.png /tmp/exp_b_$$.png

# Font bar buttons: a glyph on a plain face; hover lightens the face, pressed darkens it.
button() {  # $1 name, $2 glyph, $3 annotate geometry (a shear slants the italic), then extra drawing
  local states=("" "_hover" "_pressed") faces=("#f4f9fc" "#dff1fb" "#b9dcef")
  for i in 0 1 2; do
    "$convert" -size 24x24 xc:none -fill "${faces[$i]}" -stroke "#9bbccf" -strokewidth 1 \
      -draw "roundrectangle 1,1 22,22 3,3" -stroke none -fill "#2b4a5c" -font "$font" \
      -pointsize 15 -gravity center -annotate "$3" "$2" -gravity none "${@:4}" \
      "PNG32:Resources/chatWindow/$1${states[$i]}.png"
  done
}
button btn_fontBold "B" "+0+0" -stroke "#2b4a5c" -strokewidth 1 -gravity center -annotate +0+0 "B"
button btn_fontItalic "I" "-15x0+0+0"
button btn_fontUnderline "U" "+0-1" -draw "rectangle 7,19 16,20"
button btn_fontColor "" "+0+0" -fill "#e0483e" -draw "rectangle 5,5 8,18" -fill "#3fae5a" \
  -draw "rectangle 10,5 13,18" -fill "#3d74d8" -draw "rectangle 15,5 18,18"
