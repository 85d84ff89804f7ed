/*
 * Reads the font header in front of a room message and renders the message as HTML. renderRoomText
 * splits the text, has readHeader turn the header into a font, and wraps the escaped message in
 * matching tags. Family and colour end up inside a style attribute, so they pass through
 * safeFamily and safeColour first and come out unchanged or empty.
 */
#include "gearbin/chat_font_header.h"

#include "gearbin/room_chat_html.h"
#include "json_values/json_document.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QVector>

namespace chat_font {

namespace {

constexpr int kSmallestSize = 1;
constexpr int kLargestSize = 25;

bool isHexDigit(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool isAsciiLetter(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// True when there is nothing left to test, so a caller that must refuse empty text has to check
// for it separately, as safeColour does for names.
template <typename Allowed>
bool allOf(const QString& text, int from, Allowed allowed) {
  for (int i = from; i < text.size(); ++i)
    if (!allowed(text.at(i))) return false;
  return true;
}

QString textOf(const QJsonObject& header, const char* key) { return header.value(QLatin1String(key)).toString(); }

// The header's object when it is valid JSON.
bool parse(const QString& header, QJsonObject& values) {
  QJsonParseError error{};
  const QJsonDocument document = json_values::documentOf(header.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError) return false;
  // Valid JSON that is not an object, such as an array, gives an empty object here. The parse
  // still succeeds and every key then reads as empty.
  values = document.object();
  return true;
}

bool flagAt(const QString& flags, int index) { return flags.mid(index, 1).toInt() == 1; }

}  // namespace

// Accepts #fff, #a1b2c3 or a plain word such as red. Anything else, rgb(1,2,3) for example, gives
// an empty string.
QString safeColour(const QString& colour) {
  const bool hex =
      colour.startsWith(QLatin1Char('#')) && (colour.size() == 4 || colour.size() == 7) && allOf(colour, 1, isHexDigit);
  const bool name = !colour.isEmpty() && allOf(colour, 0, isAsciiLetter);
  return hex || name ? colour : QString();
}

// One character outside letters, digits, space and hyphen rejects the whole name, so a quote or
// semicolon cannot end the quoted family in the style that renderRoomText writes.
QString safeFamily(const QString& family) {
  // A surrogate pair (a letter beyond the basic plane) is judged as the one character it is.
  const QVector<uint> characters = family.toUcs4();
  for (const uint c : characters)
    if (!(QChar::isLetterOrNumber(c) || c == ' ' || c == '-')) return QString();
  return family;
}

// Takes the header from the first opening to the first closing brace, without counting nesting.
// With no braces both positions are -1, so the header is empty and the message starts at 0, the
// whole text.
RoomText splitRoomText(const QString& text) {
  const int open = text.indexOf(QLatin1Char('{'));
  const int close = text.indexOf(QLatin1Char('}'));
  return {text.mid(open, close - open + 1), text.mid(close + 1)};
}

QString headerText(const QString& header, const char* key) {
  QJsonObject values;
  return parse(header, values) ? textOf(values, key) : QString();
}

Font readHeader(const QString& header, int defaultSize) {
  Font font;
  font.size = defaultSize;
  QJsonObject values;
  if (!parse(header, values)) return font;
  font.family = safeFamily(textOf(values, "f"));
  font.colour = safeColour(textOf(values, "c"));
  bool isNumber = false;
  const int size = textOf(values, "s").toInt(&isNumber, 10);
  // A size outside 1 to 25, or one that is no number, leaves the caller's default in place.
  if (isNumber && size >= kSmallestSize && size <= kLargestSize) font.size = size;
  const QString flags = textOf(values, "b");
  font.bold = flagAt(flags, 0);
  font.italic = flagAt(flags, 1);
  font.underline = flagAt(flags, 2);
  return font;
}

QString renderRoomText(const QString& text) {
  const RoomText parts = splitRoomText(text);
  const Font font = readHeader(parts.header);
  QString line = QStringLiteral("<span style=\"font-family:'") + font.family + QStringLiteral("'; font-size:") +
                 QString::number(font.size) + QStringLiteral("pt; color:") + font.colour + QStringLiteral(";\">");
  if (font.italic) line += QLatin1String("<em>");
  if (font.bold) line += QLatin1String("<strong>");
  if (font.underline) line += QLatin1String("<u>");
  // Escaped so that markup typed into a message appears as text. The tags around it close in the
  // reverse order of their opening.
  line += parts.message.toHtmlEscaped();
  if (font.underline) line += QLatin1String("</u>");
  if (font.bold) line += QLatin1String("</strong>");
  if (font.italic) line += QLatin1String("</em>");
  return line + QLatin1String("</span >") + QLatin1String(room_chat_html::kTalkClosing);
}

}  // namespace chat_font
