// A strict reading of a JSON text (RFC 8259), one pass without building anything: it says whether
// the text is JSON, where it is not and why, and which members a later member of the same key
// replaces. Private to the reader of documents.
#pragma once

#include <QByteArray>
#include <QJsonParseError>

#include <utility>
#include <vector>

namespace json_values {

struct StrictReading {
  QJsonParseError::ParseError error = QJsonParseError::NoError;
  int offset = 0;  // of the byte where the text stops being JSON
  // The byte ranges of the replaced members, each from its key to the next member's key, in no
  // order; a range may hold others.
  std::vector<std::pair<int, int>> replaced;
  // Where Qt's reader would read a string otherwise than as its code points, in the text's order:
  // the offset of each raw U+FEFF (three bytes) that begins a string, which it drops, and of each
  // \u escape (six bytes) of half a surrogate pair given alone, which stands for U+FFFD.
  std::vector<int> byteOrderMarks;
  std::vector<int> loneSurrogates;
};

// The text must be one object or one array (what a QJsonDocument holds), a UTF-8 byte order mark
// before it allowed. Refused: raw control characters in strings, escapes other than RFC 8259's,
// invalid UTF-8 (overlong forms and surrogates included), numbers outside the RFC's grammar or
// the range of a double (as Qt's reader refuses them), nesting deeper than 1024 (Qt's limit), and
// anything after the value but white space. Keys are compared as the code points they stand for,
// so "\u0061" and "a" are one key, and so are "\ud800" and "\ufffd".
StrictReading readStrictly(const QByteArray& text);

}  // namespace json_values
