// The typed readers over a section value list.
#include <gtest/gtest.h>

#include "cdmenu/config/values.h"

namespace {

// Each reader test stores one text under "Key" through this helper and reads it back, mostly with
// the key in another case, so key matching is covered along with parsing. The default passed in
// differs from every value a row accepts, so getting it back shows that the text was refused. The
// last test works on the list itself: replacing, looking up and removing entries.
TStringList ListWith(const char* value) {
  TStringList list;
  list.Set("Key", value);
  return list;
}

TEST(GetIntValueTest, AcceptsDecimalAndDollarHexOnly) {
  struct Row { const char* text; std::int32_t expected; };
  // Hex fills all 32 bits and is read as signed, so $FFFFFFFF is -1, while a ninth digit gives the
  // default. Decimal past either limit gives the default too instead of wrapping.
  const Row rows[] = {
      {"40", 40}, {"-5", -5}, {"+7", 7}, {"  12", 12}, {"$10", 16}, {"$ff", 255},
      {"$FFFFFFFF", -1}, {"$80000000", INT32_MIN}, {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
      {"000000000000000000042", 42},
      // each of these gives the default, 99
      {"40px", 99}, {"4 0", 99}, {"", 99}, {"2147483648", 99}, {"-2147483649", 99}, {"-$10", 99},
      {"$", 99}, {"-", 99}, {"$100000000", 99}, {"0x10", 99}, {"12 ", 99}, {"1e3", 99},
  };
  for (const auto& row : rows) EXPECT_EQ(GetIntValue(ListWith(row.text), "key", 99), row.expected) << row.text;
  EXPECT_EQ(GetIntValue(TStringList(), "Key", 99), 99);
}

TEST(GetColorValueTest, OnlyTheSixteenNamesWithAsciiCaseFolding) {
  struct Row { const char* text; TColor expected; };
  // Blue is the high byte and red the low one: clNavy, 0x800000, is half-strength blue.
  const Row rows[] = {
      {"clRed", 0x0000FF}, {"CLRED", 0x0000FF}, {"clred", 0x0000FF}, {"clNavy", 0x800000},
      {"clAqua", 0xFFFF00}, {"clBlack", 0x000000}, {"clSilver", 0xC0C0C0},
      // the other eleven of the sixteen
      {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080}, {"clPurple", 0x800080},
      {"clTeal", 0x808000}, {"clGray", 0x808080}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clWhite", 0xFFFFFF},
      // each of these gives the default
      {"Red", 0x123456}, {"255", 0x123456}, {"$0000FF", 0x123456}, {"clBtnFace", 0x123456},
      {"clRed ", 0x123456}, {"", 0x123456}, {"cl\xC3\x84qua", 0x123456},
  };
  for (const auto& row : rows) EXPECT_EQ(GetColorValue(ListWith(row.text), "KEY", 0x123456), row.expected) << row.text;
}

TEST(StringValueTest, EmptyIsMissing) {
  EXPECT_EQ(GetStrValue(ListWith("x"), "key", "d"), "x");
  EXPECT_EQ(GetStrValue(TStringList(), "key", "Quit"), "Quit");
}

TEST(StringListTest, SetReplacesInPlaceAndLookupUsesTheFirstEquals) {
  TStringList list;
  list.Set("A", "1");
  list.Set("B", "x=y");
  // The key matches "A" whatever its case; the entry keeps its place but takes the new spelling,
  // "a=2".
  list.Set("a", "2");
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"a=2", "B=x=y"}));
  EXPECT_EQ(list.Value("b"), "x=y");
  list.Remove("A");
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"B=x=y"}));
}

} // namespace
