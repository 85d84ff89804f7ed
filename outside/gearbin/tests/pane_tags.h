// The tags a room chat pane's line may hold: the pane's fragments, the style tags and the span
// of a rendered chat text, the speaker's name span and the flower icon. Anything else in a line
// came from a user's text. Shared by the tests of the lines and of the views that emit them.
#pragma once

#include "gearbin/room_chat_html.h"
#include "html_text.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace pane_tags {

// The first tag of `line` that is none of the pane's, or an empty text.
inline QString strayTag(const QString& line) {
  static const QSet<QString> fixed = [] {
    QSet<QString> tags;
    for (const char* fragment :
         {room_chat_html::kLineOpeningWithIcon, room_chat_html::kLineOpening, room_chat_html::kNoticeOpening,
          room_chat_html::kLineClosing, room_chat_html::kTalkClosing})
      for (const QString& tag : html_text::tagsOf(QString::fromLatin1(fragment))) tags.insert(tag);
    for (const char* tag :
         {"<em>", "<strong>", "<u>", "</u>", "</strong>", "</em>", "</span >", "<span class=\"colname\">",
          "<span class=\"colself\">", "<img src=qrc:/showChat/Resources/showChat/flower.png/>"})
      tags.insert(QString::fromLatin1(tag));
    return tags;
  }();
  // A rendered chat text's span: a checked family and colour, a number of points.
  static const QRegularExpression span(QStringLiteral(
      R"(^<span style="font-family:'[\p{L}\p{N} -]*'; font-size:\d+pt; color:(#[0-9A-Fa-f]{3}|#[0-9A-Fa-f]{6}|[A-Za-z]*);">$)"));
  for (const QString& tag : html_text::tagsOf(line))
    if (!fixed.contains(tag) && !span.match(tag).hasMatch()) return tag;
  return QString();
}

}  // namespace pane_tags
