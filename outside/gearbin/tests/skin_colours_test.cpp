// The skin list's colour texts as colours and as style-sheet texts.
#include "gearbin/common_fun.h"

#include <gtest/gtest.h>

namespace {

TEST(SkinColours, SixAndEightHexDigitsAreColoursAndNothingElseIs) {
  // With eight digits the first two are the alpha, so 803a8ee6 has alpha 0x80 = 128 and the style
  // text puts it last: 58, 142, 230, 128. The rows 0x3a8e and +3a8ee have six characters and would
  // pass a check of length and number parsing alone.
  const struct {
    const char* text;
    QColor colour;  // invalid: no colour
    const char* styleText;
  } cases[] = {
      {"3a8ee6", QColor(0x3a, 0x8e, 0xe6), "rgba(58, 142, 230, 255)"},
      {"#3A8EE6", QColor(0x3a, 0x8e, 0xe6), "rgba(58, 142, 230, 255)"},
      {"803a8ee6", QColor(0x3a, 0x8e, 0xe6, 0x80), "rgba(58, 142, 230, 128)"},
      {"#00ffffff", QColor(255, 255, 255, 0), "rgba(255, 255, 255, 0)"},
      {"", QColor(), ""},
      {"#", QColor(), ""},
      {"fff", QColor(), ""},
      {"3a8ee", QColor(), ""},
      {"3a8ee6f", QColor(), ""},
      {"red", QColor(), ""},
      {"0x3a8e", QColor(), ""},
      {" 3a8ee6", QColor(), ""},
      {"+3a8ee", QColor(), ""},
      {"3a8eg6", QColor(), ""},
  };
  for (const auto& c : cases) {
    const QColor colour = CommonFun::transformToRGBA(QString::fromLatin1(c.text));
    EXPECT_EQ(colour.isValid(), c.colour.isValid()) << c.text;
    // An invalid colour has no channels worth comparing; for a valid one rgba() covers the alpha
    // too.
    if (c.colour.isValid()) {
      EXPECT_EQ(colour.rgba(), c.colour.rgba()) << c.text;
    }
    EXPECT_EQ(CommonFun::transformToRGBAStr(QString::fromLatin1(c.text)), QString::fromLatin1(c.styleText)) << c.text;
  }
}

}  // namespace
