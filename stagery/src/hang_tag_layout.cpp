/*
 * Reads the activity badge's layout into records, putting a default wherever the file has nothing
 * fitting. A Reader wraps one JSON object and converts its members through integerOf(), textOf()
 * and flagOf(), and in() steps down to a nested object. read() takes the badge's own members
 * first, then turns each element of the barrier list into a record through barrier() and files it
 * by name.
 */
#include "hang_tag_layout.h"

#include "json_values/json_document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>
#include <limits>

namespace hang_tag_layout {

namespace {

// Numbers and numeric strings share one path through double, so 12.9 and " 12.9 " both give 12,
// and -2.7 gives -2.
int integerOf(const QJsonValue& value) {
  double number = 0;
  if (value.isDouble()) {
    number = value.toDouble();
  } else if (value.isString()) {
    bool ok = false;
    number = value.toString().trimmed().toDouble(&ok);
    if (!ok) return 0;
  } else {
    return value.isBool() && value.toBool() ? 1 : 0;
  }
  // The string "nan" parses successfully, and converting NaN to int is undefined in C++.
  if (std::isnan(number)) return 0;
  const double whole = std::trunc(number);
  // The limits are applied before the cast, because casting a double beyond the range of int is
  // undefined too; "inf" ends as the largest int.
  if (whole >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (whole <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(whole);
}

QString textOf(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  // The shortest form that reads back as the same double: a font size written as 14 gives "14",
  // just like the string.
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return QString();
}

bool flagOf(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: return value.toDouble() != 0;
    // Text counts by its length, not its meaning, so "0" and "false" both set a flag.
    case QJsonValue::String: return !value.toString().isEmpty();
    case QJsonValue::Array:
    case QJsonValue::Object: return true;
    default: return false;
  }
}

// One object of the layout, its members read by kind.
class Reader {
 public:
  // A value that is missing or not an object becomes an empty object, so a chain such as
  // in("giftImg").area() needs no checks and ends in zeros.
  explicit Reader(const QJsonValue& value) : object_(value.toObject()) {}

  int integer(const char* key) const { return integerOf(at(key)); }
  QString text(const char* key) const { return textOf(at(key)); }
  bool flag(const char* key) const { return flagOf(at(key)); }
  Reader in(const char* key) const { return Reader(at(key)); }
  QJsonArray array(const char* key) const { return at(key).toArray(); }

  HangTagArea area() const {
    const Reader a = in("area");
    return {a.integer("left"), a.integer("top"), a.integer("right"), a.integer("bottom")};
  }
  // Filled by position, here and in the other record builders, so the order of the values has to
  // follow the order in the record.
  HangTagText textElement() const { return {flag("show"), area(), text("color"), text("fontname"), text("fontsize")}; }
  HangTagButton button() const { return {area(), text("image")}; }
  HangTagGift gift() const {
    // The score is read without a show flag of its own, which is why textElement() does not serve
    // here.
    const Reader score = in("giftScore");
    return {flag("show"), integer("giftId"), in("giftImg").area(), in("giftName").textElement(),
            HangTagGiftScore{score.area(), score.text("color"), score.text("fontname"), score.text("fontsize")}};
  }

 private:
  QJsonValue at(const char* key) const { return object_.value(QLatin1String(key)); }

  QJsonObject object_;
};

ChnlActivityBarrierInfo barrier(const Reader& b) {
  ChnlActivityBarrierInfo info;
  info.barrierName = b.text("barrierName");
  info.background = b.text("background");
  info.score = b.in("score").textElement();
  info.rank = HangTagRank{b.in("rank").flag("show"), b.in("rank").area()};
  info.name = b.in("name").textElement();
  const Reader bar = b.in("progressBar");
  info.progressBar =
      HangTagProgressBar{bar.flag("show"), bar.area(), bar.text("progressBg"), bar.text("progress"), bar.text("bar")};
  info.guildGift = b.in("guildGift").gift();
  info.anchorGift = b.in("anchorGift").gift();
  return info;
}

}  // namespace

ChnlActivityPositionInfo read(const QByteArray& file) {
  const Reader tag = Reader(json_values::documentOf(file).object()).in("hangtag");
  ChnlActivityPositionInfo layout;
  layout.activityId = tag.integer("activityId");
  layout.width = tag.integer("width");
  layout.height = tag.integer("height");
  layout.openBtn = tag.in("openBtn").button();
  layout.closeBtn = tag.in("closeBtn").button();
  for (const QJsonValue& element : tag.array("barriers")) {
    const ChnlActivityBarrierInfo info = barrier(Reader(element));
    // An element that is not an object has an empty name as well and is dropped here; a name given
    // as the number 2 is filed under "2".
    if (!info.barrierName.isEmpty()) layout.barriers.insert(info.barrierName, info);
  }
  return layout;
}

}  // namespace hang_tag_layout
