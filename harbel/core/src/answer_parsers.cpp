/*
 * Turns the service's JSON answers into lists of category and channel records. Both parse
 * functions check the envelope first (an object, its result code, an array under "result") and
 * return nothing when it fails; after that an unusable element is skipped and the rest are kept,
 * so an empty list is a valid answer. Most fields are read through jsonText, which makes a number
 * and its string form read alike. Picture names become local paths through localPathFor, whose
 * result is empty for a name that is not plain.
 */
#include "harbel/answer_parsers.h"

#include "harbel/plain_file_name.h"
#include "json_values/json_document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>
#include <cstdint>

namespace harbel {

namespace {

// Longest accepted channel id in decimal digits: 99999999 passes, 100000000 is skipped.
constexpr int kMaxChannelIdChars = 8;

// Undefined for a non-object as well as for a missing key, so text() then gives "" and integer()
// gives 0 and callers need not check the element's type.
QJsonValue member(const QJsonValue& object, const char* key) {
  return object.isObject() ? object.toObject().value(QLatin1String(key)) : QJsonValue(QJsonValue::Undefined);
}

QString text(const QJsonValue& object, const char* key) { return jsonText(member(object, key)); }

qint64 integer(const QJsonValue& object, const char* key) { return jsonInteger(member(object, key)); }

std::optional<QJsonObject> answerObject(const QByteArray& body) {
  QJsonParseError error{};
  const QJsonDocument document = json_values::documentOf(body, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  return document.object();
}

// A number, a numeric string or true, its fraction cut off, taken modulo 2^32.
qint32 wrappedNumber(const QJsonValue& value) {
  // Stays 0 for null, arrays, objects and a missing member.
  double number = 0;
  if (value.isDouble()) {
    number = value.toDouble();
  } else if (value.isString()) {
    bool ok = false;
    number = value.toString().trimmed().toDouble(&ok);
    if (!ok) number = 0;
  } else if (value.isBool()) {
    number = value.toBool() ? 1 : 0;
  }
  // A string such as "inf" or "nan" converts without an error but has no remainder to take.
  if (!std::isfinite(number)) return 0;
  // The reduction comes before the cast because converting a double outside the target's range is
  // undefined. fmod keeps the sign, so negatives are shifted up: 4294967297 gives 1, and -1
  // becomes 4294967295, which reads back as -1.
  double wrapped = std::fmod(std::trunc(number), 4294967296.0);
  if (wrapped < 0) wrapped += 4294967296.0;
  return static_cast<qint32>(static_cast<std::uint32_t>(wrapped));
}

// Fills the text fields alone; picture paths and sons are left to the caller, so sub-categories
// carry no picture paths.
PROGRAM_CLASS_INFO categoryOf(const QJsonValue& element) {
  PROGRAM_CLASS_INFO category;
  category.name = text(element, "name");
  category.url = text(element, "url");
  category.norPicUrl = text(element, "norPicUrl");
  category.selPicUrl = text(element, "selPicUrl");
  return category;
}

}  // namespace

QString jsonText(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Double: {
      const double number = value.toDouble();
      // Whole numbers below 2^53 are exact in a double and print as plain digits, so 200 and "200"
      // compare equal. Others take the shortest form, such as "1.5".
      if (std::trunc(number) == number && std::fabs(number) < 9007199254740992.0) {
        return QString::number(static_cast<qint64>(number));
      }
      return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    // Arrays, objects and undefined values.
    default: return QString();
  }
}

// Goes through the text form, so 12 and "12" both give 12, while true, null, 1.5 and a missing
// value give 0.
qint64 jsonInteger(const QJsonValue& value) {
  bool ok = false;
  const qint64 number = jsonText(value).toLongLong(&ok, 10);
  return ok ? number : 0;
}

std::optional<QList<PROGRAM_CLASS_INFO>> parseHallBtnInfo(const QByteArray& body, const QString& hallPath) {
  const auto answer = answerObject(body);
  if (!answer || text(*answer, "resultcode") != QLatin1String("200")) return std::nullopt;
  const QJsonValue result = answer->value(QLatin1String("result"));
  if (!result.isArray()) return std::nullopt;

  QList<PROGRAM_CLASS_INFO> categories;
  for (const QJsonValue& element : result.toArray()) {
    PROGRAM_CLASS_INFO category = categoryOf(element);
    // A category without a name is dropped together with its sons.
    if (category.name.isEmpty()) continue;
    category.norPicPath = localPathFor(hallPath, QUrl(category.norPicUrl, QUrl::TolerantMode));
    category.selPicPath = localPathFor(hallPath, QUrl(category.selPicUrl, QUrl::TolerantMode));
    const QJsonValue sons = member(element, "son");
    if (sons.isArray()) {
      // Set by the array's presence, so hasSon can be true while son stays empty, as when the
      // array is empty or its entries are nameless.
      category.hasSon = true;
      for (const QJsonValue& son : sons.toArray()) {
        PROGRAM_CLASS_INFO sub = categoryOf(son);
        if (!sub.name.isEmpty()) category.son.append(sub);
      }
    }
    categories.append(category);
  }
  return categories;
}

std::optional<QList<CHANNEL_INFO>> parseRecentChannel(const QByteArray& body, const QString& hallPath,
                                                      const QString& imageBase) {
  const auto answer = answerObject(body);
  if (!answer || integer(*answer, "resultcode") != 200 || integer(*answer, "action") != 1) return std::nullopt;
  const QJsonValue result = answer->value(QLatin1String("result"));
  if (!result.isArray()) return std::nullopt;

  QList<CHANNEL_INFO> channels;
  for (const QJsonValue& element : result.toArray()) {
    const QString idText = text(element, "roomiD");
    if (idText.isEmpty()) continue;
    bool ok = false;
    const double id = idText.toDouble(&ok);
    CHANNEL_INFO channel;
    // The range is checked before the cast, which is undefined beyond 64 bits; 9.2e18 lies just
    // under 2^63. A fraction is cut off ("12.7" gives 12), and text that is no number gives 0,
    // which the next check skips.
    channel.channelId = ok && std::isfinite(id) && std::fabs(id) < 9.2e18 ? static_cast<qint64>(id) : 0;
    if (channel.channelId <= 0 || QString::number(channel.channelId).size() > kMaxChannelIdChars) continue;
    channel.number = wrappedNumber(member(element, "number"));
    channel.channelName = text(element, "roomname");
    channel.iconId = static_cast<qint32>(integer(element, "iconid"));
    channel.vestLevel = static_cast<qint32>(integer(element, "vestlevel"));
    channel.onlineCount = static_cast<qint32>(integer(element, "online"));
    channel.isLive = integer(element, "islive") == 1;
    const QString pic = text(element, "pic");
    // jsonText turns a JSON null into the text "null", so that too means no picture, and both
    // picture fields keep their defaults.
    if (!pic.isEmpty() && pic != QLatin1String("null")) {
      channel.picName = pic;
      channel.picPath = localPathFor(hallPath, QUrl(imageBase + QLatin1Char('/') + pic, QUrl::TolerantMode));
    }
    channels.append(channel);
  }
  return channels;
}

}  // namespace harbel
