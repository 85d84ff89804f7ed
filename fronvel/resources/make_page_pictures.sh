#!/usr/bin/env bash
# Draws the friend and channel pages' pictures (our own placeholder artwork) with ImageMagick:
# the branch arrows, the state badges of friends, the channel rows' id and online marks, the
# recommendation panel's expander and its animated live picture, the slim scroll bars' arrows
# and the input dialogs' line edge. The results are committed, so the build does not run this;
# run it again after changing a drawing. Writes into pages/ next to this script.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert-im6.q16
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
out=pages
mkdir -p "$out"
ink="#7a6270"

# Branch arrows: pointing right (folded) and down (unfolded).
"$convert" -size 14x14 xc:none -fill "$ink" -draw "polygon 4,2 11,7 4,12" "PNG32:$out/Harraw.png"
"$convert" -size 14x14 xc:none -fill "$ink" -draw "polygon 2,4 12,4 7,11" "PNG32:$out/Varraw.png"

# State badges in a friend's head corner: away (a moon), busy (a bar), in game (a pad).
badge() {
  "$convert" -size 16x16 xc:none -fill "$2" -stroke white -strokewidth 1.5 -draw "circle 8,8 8,1" \
    -stroke none -fill white "${@:3}" "PNG32:$out/$1.png"
}
badge icon_leave "#f0a020" -draw "circle 9,7 9,3" -fill "#f0a020" -draw "circle 11,5 11,2"
badge icon_busy "#e0443a" -draw "rectangle 4,7 12,9"
badge icon_game "#4a8fd8" -draw "roundrectangle 3,6 13,11 2,2" -fill "#4a8fd8" -draw "rectangle 5,8 7,9" \
  -draw "circle 11,8 11,7"

# A channel row's marks: its number (a door) and its online count (a person).
"$convert" -size 16x16 xc:none -fill none -stroke "$ink" -strokewidth 1.5 -draw "roundrectangle 3,2 12,14 1,1" \
  -fill "$ink" -stroke none -draw "circle 10,8 10,7" "PNG32:$out/RoomId.png"
"$convert" -size 12x12 xc:none -fill "$ink" -draw "circle 6,3.5 6,1" -draw "ellipse 6,11 4.5,4 180,360" \
  "PNG32:$out/OnlineNum.png"

# The expander under the recommendation panel: a soft band and a small arrow (turned by the page).
"$convert" -size 20x9 gradient:"#f3e3ec"-"#e4cbd8" "PNG32:$out/expandBackground.png"
"$convert" -size 7x7 xc:none -fill "$ink" -draw "polygon 0,1 6,1 3,5" "PNG32:$out/expandDown.png"

# The live picture: a screen with a "LIVE" sign whose dot blinks and whose waves grow, calmly: a
# change every 1.5 s, as each costs the idle client a wake and a repaint of the window.
frames=()
for i in 0 1 2 3; do
  dot=$([ $((i % 2)) -eq 0 ] && echo "#ff3b5c" || echo "#ffd0da")
  wave=""
  for w in $(seq 0 "$i"); do
    r=$((4 + 3 * w))
    wave="$wave -draw \"arc $((128 - r)),$((20 - r)) $((128 + r)),$((20 + r)) -50,50\""
  done
  eval "\"$convert\" -size 150x40 xc:none -fill '#d0558f' -draw 'roundrectangle 6,6 116,34 8,8' \
    -fill '$dot' -draw 'circle 22,20 22,15' -fill white -font '$font' -pointsize 15 -annotate +32+26 'LIVE 直播' \
    -fill none -stroke '#d0558f' -strokewidth 2 $wave '$out/live_$i.png'"
  frames+=("$out/live_$i.png")
done
"$convert" -delay 150 -loop 0 -dispose background "${frames[@]}" "$out/ChanelLive.gif"
rm -f "${frames[@]}"

# The slim scroll bars' arrows.
"$convert" -size 10x5 xc:none -fill "#8c8f93" -draw "polygon 0,4 9,4 4.5,0" "PNG32:$out/arrow_up.png"
"$convert" -size 10x5 xc:none -fill "#8c8f93" -draw "polygon 0,0 9,0 4.5,4" "PNG32:$out/arrow_down.png"
"$convert" -size 5x10 xc:none -fill "#8c8f93" -draw "polygon 4,0 4,9 0,4.5" "PNG32:$out/arrow_left.png"
"$convert" -size 5x10 xc:none -fill "#8c8f93" -draw "polygon 0,0 0,9 4,4.5" "PNG32:$out/arrow_right.png"

# The input dialogs' line edge, plain and under the pointer.
"$convert" -size 20x20 xc:white -fill none -stroke "#c8ced4" -draw "rectangle 0,0 19,19" "PNG32:$out/box_login_nor.png"
"$convert" -size 20x20 xc:white -fill none -stroke "#37a0e8" -draw "rectangle 0,0 19,19" "PNG32:$out/box_login_hov.png"
