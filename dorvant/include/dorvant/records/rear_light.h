// The extra information a room user or a channel manager carries ("rear light", a manager
// entry's icontail): a JSON object in a text whose "viplevel", "noblelevel" and "anchortype" hold
// decimal numbers in JSON strings. Read as data, by the agents and the room views alike.
#pragma once

#include "json_values/json_document.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The text as an object; empty when it is no JSON object.
inline QJsonObject rearLightObject(const QString& text) { return json_values::documentOf(text.toUtf8()).object(); }

// A level of it: nothing when the key holds JSON null (the caller keeps its value), else the
// key's text as a decimal number (0 when the key is missing or holds no text).
inline std::optional<int> rearLightLevel(const QJsonObject& rearLight, const char* key) {
  const QJsonValue value = rearLight.value(QLatin1String(key));
  if (value.isNull()) return std::nullopt;
  return value.isString() ? value.toString().toInt() : 0;
}
