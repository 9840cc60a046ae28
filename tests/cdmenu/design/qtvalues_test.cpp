// The configuration's values as Qt takes them.
#include <gtest/gtest.h>

#include "cdmenu/design/qtvalues.h"

namespace {

// Style codes, typeface names and colour numbers each go through one conversion, and the Qt value
// is compared with a fixed one.
TEST(FontStyleTest, LowEightBitsChooseTheStyle) {
  struct Row { std::int32_t code; bool bold, italic; };
  // 266 is 256 + 10 and -246 is 10 - 256, so both have the low byte 10 and give bold.
  const Row rows[] = {{1, false, true}, {10, true, false}, {11, true, true}, {266, true, false},
                      {-246, true, false}, {0, false, false}, {2, false, false}, {100, false, false}};
  for (const auto& row : rows) {
    QFont font;
    ApplyFontStyle(font, row.code);
    EXPECT_EQ(font.bold(), row.bold) << row.code;
    EXPECT_EQ(font.italic(), row.italic) << row.code;
    EXPECT_FALSE(font.underline());
  }
}

TEST(TypefaceNameTest, NamesAreCut) {
  EXPECT_EQ(TypefaceName(std::string(40, 'A')).size(), 31);
}

TEST(ColorConversionTest, RedIsTheLowByte) {
  EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(ToQColor(0x800000), QColor(0, 0, 128));
  // Red 0x12 ends up lowest and blue 0x56 highest.
  EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

} // namespace
