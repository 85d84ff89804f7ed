#include "json_document.h"

#include "strict_json.h"

#include <algorithm>

namespace json_values {

namespace {

// The text without the given ranges; nested ranges fall inside the range that holds them.
QByteArray without(const QByteArray& text, std::vector<std::pair<int, int>> ranges) {
  std::sort(ranges.begin(), ranges.end());
  QByteArray kept;
  kept.reserve(text.size());
  int from = 0;
  for (const auto& [start, end] : ranges) {
    if (start < from) continue;
    kept.append(text.constData() + from, start - from);
    from = end;
  }
  kept.append(text.constData() + from, text.size() - from);
  return kept;
}

}  // namespace

QJsonDocument documentOf(const QByteArray& json, QJsonParseError* error) {
  const StrictReading reading = readStrictly(json);
  if (reading.error != QJsonParseError::NoError) {
    if (error != nullptr) {
      error->error = reading.error;
      error->offset = reading.offset;
    }
    return QJsonDocument();
  }
  if (reading.replaced.empty()) return QJsonDocument::fromJson(json, error);
  return QJsonDocument::fromJson(without(json, reading.replaced), error);
}

}  // namespace json_values
