/*
 * Turns chat text, font settings and picture files into HTML fragments and JavaScript calls for
 * the transcript page. Message text runs through one chain in textMarkup(): cut, escape,
 * emoticons, line breaks. Font values are checked one by one, and a value that does not fit its
 * form becomes an empty string. scriptCall() quotes each argument as a JavaScript literal, which
 * is a separate step from the HTML escaping.
 */
#include "chat_page_markup.h"

#include "gearbin/chat_content.h"
#include "kitvel/chat_emoticons.h"

#include <QFile>
#include <QImageReader>
#include <QRegularExpression>

namespace chat_page {

namespace {

// Escapes the five characters that could start or end markup or an attribute.
QString escaped(const QString& text) {
  QString out;
  out.reserve(text.size() + text.size() / 8);
  // One pass over the source text, so the "&" of an "&lt;" just written is not escaped again.
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      case '\'': out += QLatin1String("&#39;"); break;
      default: out += c;
    }
  }
  return out;
}

QString cut(const QString& text) {
  if (text.size() <= kMaxTextUnits) return text;
  int end = kMaxTextUnits;
  // The limit counts UTF-16 units. If the last unit kept is the first half of a pair, it is
  // dropped too, and the ellipsis follows.
  if (text.at(end - 1).isHighSurrogate()) --end;  // keep a pair whole
  return text.left(end) + QChar(0x2026);
}

// Known tokens become the client's own emoticon pictures; anything else between brackets stays.
QString withEmoticons(const QString& text) {
  QString out;
  int from = 0;
  // `from` marks the start of the text not yet copied. After an unknown token the search moves on
  // by one character only, so in "[x[name]" the inner "[name]" is still found and "[x" stays as
  // text.
  for (int open = text.indexOf(QLatin1Char('[')); open >= 0; open = text.indexOf(QLatin1Char('['), open + 1)) {
    const int close = text.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0) break;
    const QString path = kitvel::emoticonGifPath(text.mid(open + 1, close - open - 1));
    if (path.isEmpty()) continue;
    out += text.midRef(from, open - from);
    out += QStringLiteral("<img src=\"qrc") + path + QStringLiteral("\">");
    from = close + 1;
    open = close;
  }
  out += text.midRef(from);
  return out;
}

QString withBreaks(QString text) {
  // The pair goes first; otherwise one Windows line end would give two breaks.
  text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
  text.replace(QLatin1Char('\r'), QLatin1String("<br>"));
  text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
  return text;
}

// Letters (CJK ideographs among them), digits and blanks: nothing that could end a quoted
// family name in a style.
QString familyValue(const QString& family) {
  if (family.trimmed().isEmpty() || family.size() > 64) return QString();
  for (const QChar c : family)
    if (!c.isLetterOrNumber() && c != QLatin1Char(' ')) return QString();
  return family;
}

QString colorValue(const QString& color) {
  static const QRegularExpression form(QStringLiteral("\\A#[0-9a-fA-F]{6}\\z"));
  return form.match(color).hasMatch() ? color : QString();
}

QString sizeValue(const QString& size) {
  static const QRegularExpression form(QStringLiteral("\\A[0-9]{1,2}\\z"));
  const int points = form.match(size).hasMatch() ? size.toInt() : 0;
  // "07" gives "7", while "0", "26" and "100" give an empty string.
  return points >= 1 && points <= 25 ? QString::number(points) : QString();
}

QString wordValue(const QString& value, const char* on, const char* off) {
  // The match is exact, case included: "bold" passes, "Bold" gives an empty string.
  return value == QLatin1String(on) || value == QLatin1String(off) ? value : QString();
}

}  // namespace

QString scriptString(const QString& value) {
  QString out;
  out.reserve(value.size() + 2);
  out += QLatin1Char('\'');
  for (const QChar c : value) {
    const ushort u = c.unicode();
    if (u == '\\' || u == '\'' || u == '"') {
      out += QLatin1Char('\\');
      out += c;
    } else if (u < 0x20 || u == 0x7f || u == 0x2028 || u == 0x2029) {
      out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
    } else {
      out += c;
    }
  }
  out += QLatin1Char('\'');
  return out;
}

QString scriptCall(const char* function, const QStringList& arguments) {
  QStringList literals;
  literals.reserve(arguments.size());
  for (const QString& argument : arguments) literals << scriptString(argument);
  // The function name goes in as it is, so it must be a fixed name and not user text. With f and
  // the arguments a and b'c the result is f('a','b\'c').
  return QLatin1String(function) + QLatin1Char('(') + literals.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The order matters. Cutting first cannot split an entity or a tag, and escaping must come before
// the img and br tags are added, or they would show as text.
QString textMarkup(const QString& text) { return withBreaks(withEmoticons(escaped(cut(text)))); }

QString titleMarkup(const QString& title) { return escaped(title); }

QStringList fontValues(const ChatContentInfo& info) {
  // The list always has six entries in this order; a rejected value leaves an empty string in its
  // place, so the others do not shift.
  return {sizeValue(info.fontSize),
          familyValue(info.fontFamily),
          colorValue(info.color),
          wordValue(info.fontStyle, "italic", "normal"),
          wordValue(info.fontWeight, "bold", "normal"),
          wordValue(info.textDecoration, "underline", "none")};
}

QSize pictureDisplaySize(const QString& path, int maxWidth) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {0, 0};
  QImageReader reader(&file);
  // The content decides, so a PNG named .jpg is still measured.
  reader.setDecideFormatFromContent(true);
  const QSize size = reader.canRead() ? reader.size() : QSize();
  if (!size.isValid() || size.isEmpty()) return {0, 0};
  if (size.width() <= maxWidth) return size;
  // Scaled in 64 bits, so height times width cannot overflow an int: 1000 by 500 with maxWidth 300
  // gives 300 by 150.
  return {maxWidth, int(qint64(size.height()) * maxWidth / size.width())};
}

QString pictureMarkup(const QUrl& file, QSize size) {
  return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
      .arg(escaped(file.toString(QUrl::FullyEncoded)))
      .arg(size.width())
      .arg(size.height());
}

}  // namespace chat_page
