#include "json_document.h"

#include "strict_json.h"

#include <algorithm>

namespace json_values {

namespace {

// A part of the text that Qt's reader gets in another form: [start, end) becomes `with`.
struct Edit {
  int start;
  int end;
  const char* with;
};

// The text with its edits made; an edit that falls inside a cut (a nested member) goes with it.
QByteArray edited(const QByteArray& text, const StrictReading& reading) {
  std::vector<Edit> edits;
  edits.reserve(reading.replaced.size() + reading.byteOrderMarks.size() + reading.loneSurrogates.size());
  for (const auto& [start, end] : reading.replaced) edits.push_back({start, end, ""});
  // Escaped, a U+FEFF is kept: Qt's reader drops it only where it converts a string's raw UTF-8.
  for (const int at : reading.byteOrderMarks) edits.push_back({at, at + 3, "\\ufeff"});
  for (const int at : reading.loneSurrogates) edits.push_back({at, at + 6, "\\ufffd"});
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start < b.start; });
  QByteArray kept;
  kept.reserve(text.size() + 3 * static_cast<int>(reading.byteOrderMarks.size()));
  int from = 0;
  for (const Edit& edit : edits) {
    if (edit.start < from) continue;
    kept.append(text.constData() + from, edit.start - from);
    kept.append(edit.with);
    from = edit.end;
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
  if (reading.replaced.empty() && reading.byteOrderMarks.empty() && reading.loneSurrogates.empty())
    return QJsonDocument::fromJson(json, error);
  return QJsonDocument::fromJson(edited(json, reading), error);
}

}  // namespace json_values
