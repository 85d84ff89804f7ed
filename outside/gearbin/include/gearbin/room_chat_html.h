// The room chat panes' HTML: the fragments every line of the public and private panes is made
// of, and the notice lines built from them. A line's own wording is markup; everything a line
// says of users (names, channel names, reasons, messages) enters it escaped, through `text`.
// Any thread.
#pragma once

#include <QString>

namespace room_chat_html {

constexpr char kLineOpeningWithIcon[] =
    "<div class=\"mt10\"><p class=\"pl6\" style=\"word-break:break-all;\">"
    "<img src=qrc:/showChat/Resources/showChat/ico_title!.png/>";
constexpr char kLineOpening[] = "<div class=\"mt10\"><p class=\"pl6\" style=\"word-break:break-all;\">";
constexpr char kNoticeOpening[] = "<i class=\"plr4\"><span class=\"col00425e\">";
constexpr char kLineClosing[] = "</span></i></p></div>";
constexpr char kTalkClosing[] = "</i></p></div>";

// A user's text as it may stand in a line: HTML-escaped.
inline QString text(const QString& peerText) { return peerText.toHtmlEscaped(); }

// A picture of a local file (a downloaded gift, car or head picture) as it may stand in a line: an
// image of the file's escaped file: URL; nothing for an empty path.
QString picture(const QString& localPath);

// A notice with the pane's icon: the line opening with icon, the notice opening, `html`, the line
// closing. `html` is markup: escape what it holds of users first.
QString noticeLine(const QString& html);
// The same without the icon.
QString plainNoticeLine(const QString& html);

}  // namespace room_chat_html
