/*
 * Turns the JSON text of a card into a user record in one pass. parse first checks the document's
 * shape and the user id, then picks the record to start from, and only then overwrites fields, so
 * a refused card never yields a partly filled record. Most values are taken as text, and the small
 * helpers here convert ids and experience or blank out "null"; the two levels are read from the
 * JSON value directly.
 */
#include "user_card.h"

#include "json_values/json_document.h"
#include "json_values/json_values.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace user_card {

namespace {

using json_values::intOf;
using json_values::numberOf;
using json_values::textOf;

// Text that is empty, holds other characters or exceeds 64 bits gives 0, which parse takes as no
// id.
quint64 unsignedOf(const QString& text) {
  bool ok = false;
  const quint64 value = text.trimmed().toULongLong(&ok);
  return ok ? value : 0;
}

// Compares before subtracting because unsigned subtraction wraps: with 100 as larger and 130 as
// smaller the answer is 0, not a huge number.
qint64 difference(quint64 larger, quint64 smaller) {
  return larger > smaller ? static_cast<qint64>(larger - smaller) : 0;
}

// "null", as the service writes an empty text, becomes empty.
QString unlessNull(const QString& text) { return text == QLatin1String("null") ? QString() : text; }

}  // namespace

std::optional<SHOW_USER_INFO> parse(const QString& json, quint64 currentUserId, const SHOW_USER_INFO& current,
                                    int calendarYear) {
  const QJsonDocument document = json_values::documentOf(json.toUtf8());
  if (!document.isObject() || !document.object().value(QLatin1String("result")).isObject()) return std::nullopt;
  const QJsonObject card = document.object().value(QLatin1String("result")).toObject();
  const auto text = [&card](const char* key) { return textOf(card.value(QLatin1String(key))); };

  const quint64 userId = unsignedOf(text("userID"));
  if (userId == 0) return std::nullopt;
  // Another user's card starts from a blank record, so the current user's kept fields cannot show
  // up in it.
  SHOW_USER_INFO record = userId == currentUserId ? current : SHOW_USER_INFO();
  record.userId = userId;

  record.email = text("email");
  record.nickName = text("nickName").trimmed();
  record.userName = text("userName");
  record.gender = text("sex").trimmed() == QStringLiteral("男") ? GenderMale : GenderOther;
  record.smallLogo = text("smalllogo");
  record.logo = text("logo");
  // A logo that starts with http gets the id appended as a file name, "/42.png" for user 42; other
  // text stays unchanged.
  if (record.logo.startsWith(QLatin1String("http")))
    record.logo += QLatin1Char('/') + QString::number(userId) + QStringLiteral(".png");
  record.bigLogo = text("biglogo");
  record.telephone = unlessNull(text("telephone"));
  record.qq = unlessNull(text("qq"));
  record.sign = unlessNull(text("sign"));
  const QString birthday = text("birthday");
  // The year is the first four characters: for 1990-05-17 and a calendarYear of 2024 the age is
  // 34, whether or not the birthday has passed. A year that reads as 0 gives age 0 instead of
  // 2024.
  const int birthYear = intOf(birthday.left(4));
  record.age = birthday.isEmpty() || birthday == QLatin1String("null") || birthYear == 0 ? 0 : calendarYear - birthYear;
  // Keeps month and day, 05-17 in the example above. "null" is shorter than five characters, so it
  // comes through whole and is still emptied.
  record.birthday = unlessNull(birthday.right(5));
  record.constellation = intOf(text("constellation"));
  record.zodiac = intOf(text("zodiac"));
  record.emotion = text("emotion");
  record.province = intOf(text("province"));
  record.city = intOf(text("city"));
  record.provinceName = text("provinceName");
  record.cityName = text("cityName");
  record.address = text("address");
  record.education = text("education");
  record.profession = text("profession");
  record.industry = text("industry");
  record.preferred = text("preferred");
  record.income = intOf(text("income"));
  record.explain = unlessNull(text("explain"));
  record.vipLevel = intOf(text("viplevel"));
  record.openBuss = text("openbuss");
  record.vyNum = unsignedOf(text("Vynum"));
  record.goodVyNum = text("goodVynum").trimmed().toLongLong();

  record.userLevel = numberOf(card.value(QLatin1String("userLevel")));
  const quint64 exp = unsignedOf(text("exp"));
  record.exp = static_cast<qint64>(exp);
  record.lackExp = difference(unsignedOf(text("UserNLevelExp")), exp);

  record.anchorLevel = numberOf(card.value(QLatin1String("announcerLevel")));
  const quint64 anchorExp = unsignedOf(text("announcerExp"));
  const quint64 anchorBase = unsignedOf(text("announcerBLevelExp"));
  const quint64 anchorNext = unsignedOf(text("announcerNLevelExp"));
  record.anchorExp = static_cast<qint64>(anchorExp);
  record.anchorLackExp = difference(anchorNext, anchorExp);
  // The whole width of the level, not what is left of it: with base 100, next 300 and experience
  // 150, the span is 200 and anchorLackExp 150.
  record.anchorLevelSpan = difference(anchorNext, anchorBase);
  return record;
}

}  // namespace user_card
