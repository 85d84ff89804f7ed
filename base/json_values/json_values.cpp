/*
 * Turns one JSON value into text or an integer, testing the range before each cast from double
 * because an out-of-range cast is undefined in C++. Strings go through Qt's integer parsers
 * instead, so the text "12.5" gives 0 where the number 12.5 gives 12.
 */
#include "json_values.h"

#include <QLocale>

#include <cmath>

namespace json_values {

namespace {

// 2^63, exactly representable: a double in [-2^63, 2^63) converts to qint64 without overflow.
constexpr double kTwoTo63 = 9223372036854775808.0;

}  // namespace

QString textOf(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: {
      const double number = value.toDouble();
      // The cast drops the fraction: 12.9 gives "12" and -0.5 gives "0".
      if (number >= -kTwoTo63 && number < kTwoTo63) return QString::number(static_cast<qint64>(number));
      return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QString();
  }
}

int intOf(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : 0;
}

int numberOf(const QJsonValue& value) {
  if (value.isDouble()) {
    const double number = std::trunc(value.toDouble());
    // Truncating first lets 2147483647.9 pass as 2147483647; compared with its fraction it would
    // be refused.
    return number >= -2147483648.0 && number <= 2147483647.0 ? static_cast<int>(number) : 0;
  }
  return value.isString() ? intOf(value.toString()) : 0;
}

qint64 int64Of(const QJsonValue& value) {
  if (value.isDouble()) {
    const double number = std::trunc(value.toDouble());
    return number >= -kTwoTo63 && number < kTwoTo63 ? static_cast<qint64>(number) : 0;
  }
  if (!value.isString()) return 0;
  bool ok = false;
  const qint64 number = value.toString().trimmed().toLongLong(&ok);
  return ok ? number : 0;
}

quint64 idOf(const QJsonValue& value) {
  // From 2^53 on, neighbouring integers share a double: 9007199254740993 reads as
  // 9007199254740992, another id, so the bound itself is excluded.
  constexpr double kLargestExact = 9007199254740992.0;  // 2^53
  if (value.isDouble()) {
    const double number = std::trunc(value.toDouble());
    return number >= 0 && number < kLargestExact ? static_cast<quint64>(number) : 0;
  }
  if (!value.isString()) return 0;
  bool ok = false;
  const quint64 id = value.toString().trimmed().toULongLong(&ok);
  return ok ? id : 0;
}

}  // namespace json_values
