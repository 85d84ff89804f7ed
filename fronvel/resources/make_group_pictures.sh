#!/usr/bin/env bash
# Draws the group windows' pictures (our own placeholder artwork) with ImageMagick: the dialog
# frame's icon, the member badges, the invite button in three states and the invite dialog's
# search buttons. The results are committed, so the build does not run this; run it again after
# changing a drawing. Writes into groups/ next to this script.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert-im6.q16
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
out=groups
mkdir -p "$out"

# The frame's icon: a white "V", laid on the main menu button's plate (the panel's pictures).
"$convert" -size 26x22 xc:none -fill none -stroke white -strokewidth 2.5 -draw "polyline 7,5 13,17 19,5" \
  "PNG32:$out/icon_vy.png"

# Member badges: a small vest, gold for the owner, blue for managers, grey for members.
badge() {  # $1 name, $2 colour
  "$convert" -size 16x16 xc:none -fill "$2" -stroke "#ffffff" -strokewidth 1 \
    -draw "polygon 3,2 6,2 8,5 10,2 13,2 14,14 2,14" "PNG32:$out/$1.png"
}
badge vest_w_6 "#e8a317"
badge vest_w_4 "#3a8ee6"
badge vest_w_0 "#9aa5ae"

# The invite icon: a head with a plus.
"$convert" -size 16x16 xc:none -fill "#3a8ee6" -draw "circle 6,5 6,2" -draw "roundrectangle 1,9 11,15 3,3" \
  -stroke "#3a8ee6" -strokewidth 2 -draw "line 13,3 13,9" -draw "line 10,6 16,6" "PNG32:$out/icon_Invite.png"

# "邀请好友": the invite icon and the caption on a face that lightens under the pointer.
faces=("none" "#e1eef8" "#c9def0")
states=("" "_hover" "_pressed")
for i in 0 1 2; do
  "$convert" -size 84x24 xc:none -fill "${faces[$i]}" -draw "roundrectangle 0,0 83,23 3,3" \
    "$out/icon_Invite.png" -geometry +6+4 -composite -fill "#34495a" -font "$font" -pointsize 12 \
    -annotate +26+16 "邀请好友" "PNG32:$out/btn_invite${states[$i]}.png"
done

# The search box's clear and enter buttons.
"$convert" -size 11x11 xc:none -stroke "#8a96a0" -strokewidth 1.5 -draw "line 2,2 8,8" -draw "line 8,2 2,8" \
  "PNG32:$out/icon_clear.png"
"$convert" -size 20x13 xc:none -fill "#3a8ee6" -draw "roundrectangle 0,0 19,12 3,3" -stroke white -strokewidth 1.5 \
  -draw "line 5,6 14,6" -draw "polyline 11,3 14,6 11,9" "PNG32:$out/icon_enter.png"

# The notices' prompt icon: a blue disc with a white "i".
"$convert" -size 36x36 xc:none -fill "#3daef2" -draw "circle 18,18 18,2" -fill white -draw "circle 18,10 18,7.5" \
  -draw "roundrectangle 15.5,15 20.5,28 2,2" "PNG32:$out/icon_prompt.png"

# The empty group page's links: a magnifier (find a group) and a plus (create one).
"$convert" -size 16x16 xc:none -fill none -stroke "#3daef2" -strokewidth 2 -draw "circle 6.5,6.5 6.5,2" \
  -draw "line 10,10 14,14" "PNG32:$out/icon_searchGroup.png"
"$convert" -size 16x16 xc:none -fill "#3daef2" -draw "roundrectangle 0,0 15,15 3,3" -stroke white -strokewidth 2 \
  -draw "line 8,3.5 8,12.5" -draw "line 3.5,8 12.5,8" "PNG32:$out/icon_createGroup.png"
