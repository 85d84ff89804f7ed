#!/usr/bin/env bash
# Draws the chat windows' pictures (our own placeholder artwork) with ImageMagick: the tool row,
# send row and title buttons in three states, the history's paging buttons, the window's
# background and its decorative panel. The results are committed, so the build does not run
# this; run it again after changing a drawing. Writes into chatWindow/ next to this script.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert-im6.q16
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
out=chatWindow
mkdir -p "$out"

states=("" "_hover" "_pressed")

# A tool-row button: a symbol on a plain face that lightens under the pointer and darkens when
# pressed. $1 name, $2 size, then the symbol's drawing.
tool() {
  local faces=("none" "#dcebf7" "#bcd6ea")
  for i in 0 1 2; do
    "$convert" -size "$2" xc:none -fill "${faces[$i]}" -draw "roundrectangle 0,0 23,23 3,3" \
      -fill none -stroke "#4a6f8a" -strokewidth 1.5 "${@:3}" "PNG32:$out/$1${states[$i]}.png"
  done
}
tool btn_face 24x24 -draw "circle 12,12 12,4" -fill "#4a6f8a" -stroke none -draw "circle 9,10 9,9" \
  -draw "circle 15,10 15,9" -fill none -stroke "#4a6f8a" -draw "arc 8,10 16,17 20,160"
tool btn_font 24x24 -fill "#4a6f8a" -strokewidth 0.6 -font "$font" -pointsize 16 -draw "text 6,17 'A'" \
  -stroke none -draw "rectangle 5,19 18,20"
tool btn_micphone 24x24 -draw "roundrectangle 9,4 15,14 3,3" -draw "arc 6,8 18,17 0,180" -draw "line 12,17 12,20"
tool btn_pic 24x24 -draw "rectangle 4,6 20,18" -fill "#4a6f8a" -stroke none -draw "polygon 6,17 11,11 14,14 16,12 19,17" \
  -draw "circle 16,9 16,8"
tool btn_screenCapture 24x24 -draw "line 7,3 7,17" -draw "line 3,7 17,7" -draw "line 17,7 17,21" -draw "line 7,17 21,17"

# A text button of the input area. $1 name, $2 width, $3 text.
textButton() {
  local faces=("#f2f6f9" "#e1eef8" "#c9def0")
  for i in 0 1 2; do
    "$convert" -size "${2}x24" xc:none -fill "${faces[$i]}" -stroke "#b7c9d6" -strokewidth 1 \
      -draw "roundrectangle 0,0 $(( $2 - 1 )),23 3,3" -stroke none -fill "#34495a" -font "$font" \
      -pointsize 12 -gravity center -annotate +0+0 "$3" "PNG32:$out/$1${states[$i]}.png"
  done
}
textButton btn_record 74 "消息记录"
textButton btn_chatClose 70 "关闭"
# The send button is the window's main action: blue, its menu arrow beside it.
for i in 0 1 2; do
  faces=("#3a8ee6" "#58a2ee" "#2b74c4")
  "$convert" -size 61x24 xc:none -fill "${faces[$i]}" -draw "roundrectangle 0,0 60,23 3,3" -fill white \
    -font "$font" -pointsize 12 -gravity center -annotate +0+0 "发送" "PNG32:$out/btn_send${states[$i]}.png"
  "$convert" -size 27x24 xc:none -fill "${faces[$i]}" -draw "roundrectangle 0,0 26,23 3,3" -fill white \
    -draw "polygon 9,10 18,10 13.5,15" "PNG32:$out/btn_sendmenu${states[$i]}.png"
done

# The title buttons: white symbols on the skin's colour, a light plate under the pointer.
title() {  # $1 name, $2 width, then the symbol
  local plates=("none" "rgba(255,255,255,0.25)" "rgba(0,0,0,0.15)")
  for i in 0 1 2; do
    "$convert" -size "${2}x30" xc:none -fill "${plates[$i]}" -draw "rectangle 0,0 $(( $2 - 1 )),29" \
      -fill none -stroke white -strokewidth 1.5 "${@:3}" "PNG32:$out/$1${states[$i]}.png"
  done
}
title btn_min 32 -draw "line 11,16 21,16"
title btn_max 32 -draw "rectangle 11,10 21,20"
title btn_close 30 -draw "line 10,10 20,20" -draw "line 20,10 10,20"
for i in 0 1 2; do
  plates=("none" "rgba(255,255,255,0.25)" "rgba(0,0,0,0.15)")
  names=("btn_recovery_nor" "btn_recovery_hover" "btn_recovery_pressed")
  "$convert" -size 32x30 xc:none -fill "${plates[$i]}" -draw "rectangle 0,0 31,29" -fill none -stroke white \
    -strokewidth 1.5 -draw "rectangle 11,12 19,20" -draw "polyline 13,12 13,9 22,9 22,17 19,17" \
    "PNG32:$out/${names[$i]}.png"
done

# The history's close cross and paging arrows (normal and hover).
for i in 0 1; do
  colours=("#8aa2b4" "#3a8ee6")
  suffix=("" "_hover")
  "$convert" -size 10x9 xc:none -stroke "${colours[$i]}" -strokewidth 1.5 -draw "line 1,1 8,7" \
    -draw "line 8,1 1,7" "PNG32:$out/btn_chatLogClose${suffix[$i]}.png"
  pager() {  # $1 name, then the arrows
    "$convert" -size 24x24 xc:none -fill "${colours[$i]}" "${@:2}" "PNG32:$out/$1${suffix[$i]}.png"
  }
  pager btn_chatLog_first -draw "rectangle 6,7 7,16" -draw "polygon 17,7 17,17 9,12"
  pager btn_chatLog_prev -draw "polygon 15,7 15,17 8,12"
  pager btn_chatLog_next -draw "polygon 9,7 9,17 16,12"
  pager btn_chatLog_last -draw "polygon 7,7 7,17 15,12" -draw "rectangle 16,7 17,16"
done
cp "$out/btn_chatLogClose.png" "$out/btn_chatLogClose_pressed.png"

# The window's background, the default heads and the decorative panel.
"$convert" -size 64x64 gradient:"#f7fafc"-"#eaf1f6" "PNG32:$out/bg_chat.png"
head() {  # $1 name, $2 face colour
  "$convert" -size 60x60 xc:none -fill "$2" -draw "circle 29.5,29.5 29.5,0.5" -fill white \
    -draw "circle 29.5,23 29.5,13" -draw "ellipse 29.5,50 17,13 180,360" "PNG32:$out/$1.png"
}
head chat_pic_head "#8fb8d8"
head grp_pic_head "#9fc79a"
panel() {  # $1 name, $2 height
  "$convert" -size "138x$2" gradient:"#dbe9f5"-"#f4f8fb" -fill "#b8cfe2" -draw "circle 69,$(( $2 / 2 - 10 )) 69,$(( $2 / 2 - 38 ))" \
    -fill white -font "$font" -pointsize 12 -gravity south -annotate +0+12 "Vy" "PNG32:$out/$1.png"
}
panel show_girl 240
panel show_girl_half 138

# The group window's title row: its tabs and tools in white on the skin's colour, a light plate
# under the pointer, and the decorative paper plane beside the group's number.
groupTool() {  # $1 name, $2 width, $3 text
  local plates=("none" "rgba(255,255,255,0.25)" "rgba(0,0,0,0.15)")
  for i in 0 1 2; do
    "$convert" -size "${2}x26" xc:none -fill "${plates[$i]}" -draw "roundrectangle 0,0 $(( $2 - 1 )),25 3,3" \
      -fill white -font "$font" -pointsize 12 -gravity center -annotate +0+0 "$3" "PNG32:$out/$1${states[$i]}.png"
  done
}
groupTool btn_groupChat 74 "群聊天"
groupTool btn_groupInvite 73 "邀请好友"
groupTool btn_groupSet 46 "设置"
for i in 0 1 2; do
  "$convert" -size 30x24 xc:none -fill "rgba(255,255,255,0.9)" -stroke none \
    -draw "polygon 4,12 26,4 19,20" -fill "rgba(255,255,255,0.6)" -draw "polygon 13,15 26,4 14,20" \
    "PNG32:$out/btn_plane${states[$i]}.png"
done
