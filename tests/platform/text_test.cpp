// Comparison and lower-casing under the user's locale.
#include <gtest/gtest.h>

#include "platform/text.h"

using namespace platform;

TEST(Text, CompareStringIgnoresCaseButNotTheAlphabet) {
  struct Row {
    const char *a, *b;
    int expected;
  };
  // Ignoring case does not ignore accents, so "été" is greater than "ete". By code point é
  // (U+00E9) would come after f (U+0066), yet "été" must sort before "fa".
  for (const Row& row : {Row{"Alpha", "beta", CSTR_LESS_THAN}, Row{"beta", "GAMMA", CSTR_LESS_THAN},
                         Row{"GAMMA", "alpha", CSTR_GREATER_THAN}, Row{"games", "GAMES", CSTR_EQUAL},
                         Row{"été", "ÉTÉ", CSTR_EQUAL}, Row{"été", "ete", CSTR_GREATER_THAN},
                         // Locale order, not code points: é sorts with e, before f.
                         Row{"été", "fa", CSTR_LESS_THAN}, Row{"", "a", CSTR_LESS_THAN}})
    EXPECT_EQ(CompareString(NORM_IGNORECASE, row.a, row.b), row.expected) << row.a << " / " << row.b;
  EXPECT_NE(CompareString(0, "games", "GAMES"), CSTR_EQUAL);
}

TEST(Text, SameTextIgnoreCase) {
  EXPECT_TRUE(SameTextIgnoreCase("uC:\\GAMES\\", "uc:\\games\\"));
  EXPECT_TRUE(SameTextIgnoreCase("uC:\\éTé\\", "uC:\\ÉTÉ\\"));
  // Only the leading u and i differ here, so the first character counts like the others. The next
  // pair shows that a mere prefix is not the same text.
  EXPECT_FALSE(SameTextIgnoreCase("uC:\\GAMES\\", "iC:\\GAMES\\"));
  EXPECT_FALSE(SameTextIgnoreCase("C:\\GAME", "C:\\GAMES"));
}

TEST(Text, SortIgnoreCaseIsStableAndLocaleAware) {
  // "beta" stands before "Beta" and the two compare equal, so a stable sort must keep them in that
  // order.
  std::vector<std::string> names{"GAMMA", "beta", "été", "Alpha", "zeta", "Beta"};
  SortIgnoreCase(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "Beta", "été", "GAMMA", "zeta"}));
}

TEST(Text, CharLowerHandlesAccentedLetters) {
  EXPECT_EQ(CharLower("C:\\ÉTÉ\\RECYCLED\\"), "c:\\été\\recycled\\");
  EXPECT_EQ(CharLower(""), "");
}
