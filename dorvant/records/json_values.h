// How the agents read values out of the service's JSON documents, which write numbers now as
// numbers, now as strings of digits.
#pragma once

#include <QJsonValue>
#include <QString>

namespace json_values {

// A string unchanged, a number in decimal (truncated), a boolean as "true"/"false"; anything
// else (null, absent, arrays, objects) empty.
QString textOf(const QJsonValue& value);

// Decimal text (white space around it allowed) as an int; 0 when it does not convert.
int intOf(const QString& text);

// A JSON number truncated, or a string of digits; anything else 0.
int numberOf(const QJsonValue& value);

// The same for 64-bit ids: a JSON number only while it is exact (below 2^53), a string of
// digits of any length that fits; anything else, negative ids included, 0.
quint64 idOf(const QJsonValue& value);

}  // namespace json_values
