// The one way the client reads a JSON text a service or a peer sends. Qt 5.15's reader leaks the
// first value of a key given twice in one object when that value is an object or an array, so a
// broken or hostile answer could grow the client's memory at will. Here a key given twice keeps
// its last value, as Qt's reader gives it, and the earlier ones are cut from the text before Qt
// reads it: nothing leaks.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace json_values {

// QJsonDocument::fromJson of `json` with every earlier member of a repeated key left out. A text
// whose structure cannot be followed gives a null document and, in `error`, IllegalValue at the
// place where it stops.
QJsonDocument documentOf(const QByteArray& json, QJsonParseError* error = nullptr);

}  // namespace json_values
