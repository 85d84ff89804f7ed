/*
 * Turns a chat message between the form it is sent in, a JSON header directly followed by the
 * text, and the record used to display it. On the way in, splitHeader finds where the header ends
 * and displayRecord reads font and sender from it, falling back to defaults when it is unreadable.
 * On the way out, convertSendTextToJson builds the same header again, with one table of sender
 * keys serving both directions. Two small rules for room and user numbers stand at the end.
 */
#include "gearbin/chat_content.h"

#include "gearbin/common_fun.h"
#include "json_values/json_document.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace chat_content {

namespace {

// The sender keys of a header and the fields that hold them.
const struct {
  const char* key;
  // A pointer to a member, so that one row both fills the field in displayRecord and writes it in
  // convertSendTextToJson. A new sender key needs only a new row.
  QString ChatContentInfo::*field;
} kSenderKeys[] = {
    {"chatPersonPic", &ChatContentInfo::chatPersonPic},
    {"nickname", &ChatContentInfo::nickname},
    {"vipLevel", &ChatContentInfo::vipLevel},
    {"nmanagelel", &ChatContentInfo::nmanagelel},
    {"gender", &ChatContentInfo::gender},
    {"noblelel", &ChatContentInfo::noblelel},
    {"vyid", &ChatContentInfo::vyid},
    {"avater", &ChatContentInfo::avater},
};

// A key's text; a missing key or one that holds no string reads as empty.
QString textOf(const QJsonObject& object, const char* key) { return object.value(QLatin1String(key)).toString(); }

// Flags are a string of digits by position: "101" is bold, not italic, underlined. A string that
// is too short reads as off.
bool flagAt(const QString& flags, int index) { return flags.size() > index && flags.at(index) == QLatin1Char('1'); }

}  // namespace

// Makes the records known to Qt's type system by name, which queued signals need in order to carry
// them.
void registerTypes() {
  qRegisterMetaType<ChatContentInfo>("ChatContentInfo");
  qRegisterMetaType<ChatPicInfo>("ChatPicInfo");
  qRegisterMetaType<ChatVoiceInfo>("ChatVoiceInfo");
}

// Counts braces outside strings until the first one is closed, so {"nickname":"a}b"}hi splits
// after the second closing brace and leaves hi. Content that does not begin with a brace, or whose
// braces never balance, is all text with an empty header.
Split splitHeader(const QString& content) {
  if (!content.startsWith(QLatin1Char('{'))) return {QString(), content};
  int depth = 0;
  bool inString = false;
  for (int i = 0; i < content.size(); ++i) {
    const QChar c = content.at(i);
    if (inString) {
      if (c == QLatin1Char('\\'))
        ++i;  // the escaped character cannot end the string
      else if (c == QLatin1Char('"'))
        inString = false;
    } else if (c == QLatin1Char('"')) {
      inString = true;
    } else if (c == QLatin1Char('{')) {
      ++depth;
    } else if (c == QLatin1Char('}') && --depth == 0) {
      return {content.left(i + 1), content.mid(i + 1)};
    }
  }
  return {QString(), content};
}

ChatContentInfo displayRecord(const QString& header, const QString& text, const QString& title) {
  QString family = QStringLiteral("微软雅黑");
  QString color = QStringLiteral("#000000");
  int size = 14;
  QString flags;
  QJsonObject object;
  QJsonParseError error{};
  const QJsonDocument document = json_values::documentOf(header.toUtf8(), &error);
  if (error.error == QJsonParseError::NoError && document.isObject()) {
    object = document.object();
    // A valid header replaces all the defaults, even where a key is missing: family and colour are
    // then empty. Only an unreadable header keeps the defaults set above.
    family = textOf(object, "f");
    color = textOf(object, "c");
    size = textOf(object, "s").toInt();  // empty or not a number: 0
    flags = textOf(object, "b");
  }
  ChatContentInfo info;
  info.title = title;
  info.content = text;
  info.color = color;
  info.fontFamily = family;
  // Sizes from 1 to 25 are kept. A missing size has become 0 and so turns into 14, as does 26.
  info.fontSize = QString::number(size < 1 || size > 25 ? 14 : size);
  info.fontWeight = flagAt(flags, 0) ? QStringLiteral("bold") : QStringLiteral("normal");
  info.fontStyle = flagAt(flags, 1) ? QStringLiteral("italic") : QStringLiteral("normal");
  info.textDecoration = flagAt(flags, 2) ? QStringLiteral("underline") : QStringLiteral("none");
  for (const auto& sender : kSenderKeys) info.*sender.field = textOf(object, sender.key);
  return info;
}

QString titleLine(const QString& name, const QString& time) {
  return QStringLiteral("  ") + name + QStringLiteral("  ") + time;
}

}  // namespace chat_content

ChatContentInfo CommonFun::getChatContentInfo(const QString& time, const QString& content, const QString& name,
                                              const QString& text) {
  const chat_content::Split split = chat_content::splitHeader(content);
  return chat_content::displayRecord(split.header, split.text + text, chat_content::titleLine(name, time));
}

QString CommonFun::getFriendChatTittle(const QString& time, const QString& name) {
  return chat_content::titleLine(name, time);
}

// Expects "1" in the weight, style and decoration fields, not the words such as "bold" that
// displayRecord puts there; any other value is sent as 0. Nothing separates header and text, since
// splitHeader finds the end by the braces.
QString CommonFun::convertSendTextToJson(const ChatContentInfo& info) {
  const auto flag = [](const QString& value) { return value == QLatin1String("1") ? '1' : '0'; };
  QJsonObject object;
  object.insert(QStringLiteral("f"), info.fontFamily);
  object.insert(QStringLiteral("c"), info.color);
  object.insert(QStringLiteral("s"), info.fontSize);
  object.insert(QStringLiteral("b"), QString(QLatin1Char(flag(info.fontWeight))) + QLatin1Char(flag(info.fontStyle)) +
                                         QLatin1Char(flag(info.textDecoration)));
  for (const auto& sender : chat_content::kSenderKeys) object.insert(QLatin1String(sender.key), info.*sender.field);
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + info.content;
}

QString CommonFun::roomNumber(quint64 channelId, qint64 shortId) {
  return shortId > 0 ? QString::number(shortId) : QString::number(channelId);
}

// Accepts 1 to 18 ASCII digits without a leading zero. Any such number fits in a signed 64-bit
// integer.
bool CommonFun::isGoodVynum(const QString& number) {
  if (number.isEmpty() || number.size() > 18 || number.startsWith(QLatin1Char('0'))) return false;
  for (const QChar c : number)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}
