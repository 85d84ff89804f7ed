// The text of a fixed text field of a record (char name[N]), or of a field's first `length`
// bytes when the record says how many it holds. A writer cuts a text too long for its field and
// ends it with a zero, while the length it gives may still be the uncut one: the text is the
// bytes up to the first zero or the end, whichever comes first, never the zero itself.
#pragma once

#include <QString>

#include <cstddef>
#include <cstring>

namespace fixed_text {

inline std::size_t lengthOf(const char* bytes, std::size_t length) {
  return bytes == nullptr ? 0 : strnlen(bytes, length);
}

inline QString utf8(const char* bytes, std::size_t length) {
  return QString::fromUtf8(bytes, static_cast<int>(lengthOf(bytes, length)));
}

inline QString local8Bit(const char* bytes, std::size_t length) {
  return QString::fromLocal8Bit(bytes, static_cast<int>(lengthOf(bytes, length)));
}

template <std::size_t N>
QString utf8(const char (&field)[N]) {
  return utf8(field, N);
}

template <std::size_t N>
QString local8Bit(const char (&field)[N]) {
  return local8Bit(field, N);
}

}  // namespace fixed_text
