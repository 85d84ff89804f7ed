// How the service's JSON answers are read, by the agent library and the HTTP client alike. The
// service writes numbers now as numbers, now as strings of digits, and a broken or hostile answer
// may hold any number at all: every reader here takes any value, and one it cannot hold in its
// type gives empty text or 0, never an undefined conversion.
#pragma once

#include <QJsonValue>
#include <QString>

namespace json_values {

// A string unchanged; a number as its whole part in decimal while that fits 64 bits, else as the
// shortest text that reads back as the same number ("1e+19"); a boolean as "true"/"false";
// anything else (null, absent, arrays, objects) empty.
QString textOf(const QJsonValue& value);

// Decimal text (white space around it allowed) as an int; 0 when it does not convert.
int intOf(const QString& text);

// A JSON number's whole part, or a string of digits, as an int; anything else, and any number
// outside the int range, 0.
int numberOf(const QJsonValue& value);

// The same in 64 bits, for counts that may pass the int range.
qint64 int64Of(const QJsonValue& value);

// The same for 64-bit ids: a JSON number only while it is exact (below 2^53), a string of
// digits of any length that fits; anything else, negative ids included, 0.
quint64 idOf(const QJsonValue& value);

}  // namespace json_values
