// Letter case: ASCII folding for the names the programs compare, full Unicode
// folding for names from the file system.
#include <gtest/gtest.h>

#include "platform/casefold.h"

namespace {

// Two kinds of folding are pinned down: the ASCII one leaves every byte outside A to Z and a to z
// as it is, so "é" passes through unchanged, while the Unicode one works on whole letters.
TEST(CaseFoldTest, AsciiFoldingTouchesOnlyAsciiLetters) {
  EXPECT_EQ(platform::AsciiUpper("c:\\games\\caf\xc3\xa9"), "C:\\GAMES\\CAF\xc3\xa9");
  EXPECT_EQ(platform::AsciiLower("[BottomPanel] \xc3\x84"), "[bottompanel] \xc3\x84");
  EXPECT_TRUE(platform::EqualsIgnoringAsciiCase("FontColor", "fONTcOLOR"));
  EXPECT_FALSE(platform::EqualsIgnoringAsciiCase("\xc3\x84pple", "\xc3\xa4pple"));  // Ä, ä
  EXPECT_FALSE(platform::EqualsIgnoringAsciiCase("Color", "Colour"));
}

TEST(CaseFoldTest, UnicodeFoldingIgnoresTheCaseOfEveryLetter) {
  struct Row {
    const char* name;
    const char* a;
    const char* b;
    bool equal;
  };
  // Sharp s folds to "ss", so names of different length can be equal. A lone 0x8F is not valid
  // UTF-8, and such a string is compared byte for byte, its ASCII letters included.
  const Row rows[] = {
      {"ASCII", "Data\\Sound", "DATA\\SOUND", true},
      {"Latin-1 letters", "\xc3\x84pple \xc3\xb6l", "\xc3\xa4PPLE \xc3\x96L", true},   // Äpple öl / äPPLE ÖL
      {"Greek", "\xce\xa3\xce\x9f\xce\xa6\xce\x99\xce\x91", "\xcf\x83\xce\xbf\xcf\x86\xce\xb9\xce\xb1", true},
      {"Cyrillic", "\xd0\x94\xd0\x90", "\xd0\xb4\xd0\xb0", true},                     // ДА / да
      {"full folding: sharp s", "stra\xc3\x9f" "e", "STRASSE", true},
      {"different letters", "\xc3\xa4pple", "apple", false},
      {"not UTF-8: bytes match exactly", "\x8fsa", "\x8fsa", true},
      {"not UTF-8: no folding", "\x8fSA", "\x8fsa", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(platform::EqualsIgnoringCase(row.a, row.b), row.equal) << row.name;
    // Folded strings must agree with the direct comparison in every row.
    EXPECT_EQ(platform::FoldCase(row.a) == platform::FoldCase(row.b), row.equal) << row.name;
  }
}

} // namespace
