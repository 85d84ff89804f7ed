#include "fixed_text/fixed_text.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

// A field of 8 bytes, as the records hold them, given as its bytes (the rest zero) and the length a
// record may give with it.
TEST(FixedText, AFieldIsReadUpToItsFirstZeroOrItsLengthWhicheverComesFirst) {
  const struct {
    QByteArray bytes;
    std::size_t length;
    const char* text;
  } cases[] = {
      {QByteArray("hello", 5), 8, "hello"},
      {QByteArray("1234567\0", 8), 8, "1234567"},  // cut by its writer, its zero at the end
      {QByteArray("12345678", 8), 8, "12345678"},  // no zero at all
      {QByteArray("1234567\0", 8), 9, "1234567"},  // the length of the uncut text
      {QByteArray("ab\0cd", 5), 5, "ab"},
      {QByteArray("abcdef", 6), 3, "abc"},
      {QByteArray("\xe5\xa5\xbd", 3), 8, "好"},
      {QByteArray(), 8, ""},
  };
  for (const auto& c : cases) {
    char field[8] = {};
    std::memcpy(field, c.bytes.constData(), static_cast<std::size_t>(c.bytes.size()));
    const std::size_t length = std::min(c.length, sizeof field);
    EXPECT_EQ(fixed_text::utf8(field, length), QString::fromUtf8(c.text)) << c.bytes.constData();
    EXPECT_FALSE(fixed_text::utf8(field, length).contains(QChar(0)));
    if (length == sizeof field) {
      EXPECT_EQ(fixed_text::utf8(field), QString::fromUtf8(c.text));
      EXPECT_EQ(fixed_text::local8Bit(field), QString::fromLocal8Bit(c.text));
    }
  }
  EXPECT_EQ(fixed_text::utf8(nullptr, 8), QString());
}

}  // namespace
