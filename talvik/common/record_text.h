// Text fields of packed records: char[N] holding at most N-1 bytes and a terminating zero.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace talvik {

// The text of a record field, read no further than the field's end even when the host left it
// without a terminating zero.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Copies text into a zero-filled field: up to the first zero byte of the text, at most N-1 bytes.
template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
  const size_t length = strnlen(text.data(), std::min(text.size(), N - 1));
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

// The low 16 bits of a wider message field, as the narrower record fields keep them.
inline uint16_t Low16(uint32_t value) { return static_cast<uint16_t>(value & 0xFFFFu); }

}  // namespace talvik
