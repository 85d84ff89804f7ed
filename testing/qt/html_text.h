// How a chat pane reads an HTML line, for tests of lines that carry other users' text: the tags
// the line holds, and the text a reader sees. A line that keeps peer text as text shows it whole
// in the plain text and holds none of its tags. Needs the test application (testApp()).
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextDocument>

namespace html_text {

// Every tag of the line, as written, in order.
inline QStringList tagsOf(const QString& html) {
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  QStringList tags;
  for (auto it = tag.globalMatch(html); it.hasNext();) tags << it.next().captured(0);
  return tags;
}

// What the line shows as text, as QTextDocument reads it (pictures left out).
inline QString plainTextOf(const QString& html) {
  QTextDocument document;
  document.setHtml(html);
  return document.toPlainText().remove(QChar::ObjectReplacementCharacter);
}

}  // namespace html_text
