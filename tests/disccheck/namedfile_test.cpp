// The file a key of Install.Ini names, as the disc tools ask for it: found by the
// programs' own rules, so that a tool never reads Install.Ini beside them.
#include "discfixture.h"

using namespace testing_support;

// Each row builds its own temporary disc from Install.Ini text and a few one-byte files, then asks
// FindNamedFile what one key names. The answer has three parts, all checked: an error, the name,
// and whether such a file is on the disc. Cases without an Install.Ini or without a disc follow
// the table, and last comes the check of which keys name files at all.
TEST(NamedFile, FoundAsTheProgramsFindIt) {
  struct Row {
    const char* name;
    std::string ini;
    std::vector<std::string> files;  // made on the disc, "/" between folders
    const char* key;
    // Backslashes divide folders. Parts found on the disc take its letter case, the rest stay as
    // written: with only the folder setup there, Setup\New\GAME.RAR becomes setup\New\GAME.RAR.
    std::string want;
    bool onDisc;
  };
  const Row rows[] = {
      {"as written", "[Icon]\r\nIcon=disc.ico\r\n", {"disc.ico"}, "Icon", "disc.ico", true},
      {"Windows-1252, in a folder", "[Icon]\r\nIcon=Art\\\xc4pple.ico\r\n", {"Art/\u00c4pple.ico"}, "icon",
       "Art\\\u00c4pple.ico", true},
      {"letter case beyond ASCII, as the disc holds it", "[ICON]\r\n icon = \"ART\\\xc4PPLE.ICO\"\r\n",
       {"art/\u00e4pple.ico"}, "Icon", "art\\\u00e4pple.ico", true},
      {"UTF-16 with its mark", Utf16("[Config]\r\nRar=g.rar\r\n"),
       {"g.rar"}, "Rar", "g.rar", true},
      {"not there yet: where the menu would look", "[Config]\r\nRar=Setup\\New\\GAME.RAR\r\n", {"setup/other"},
       "Rar", "setup\\New\\GAME.RAR", false},
      {"the first of two keys", "[Config]\r\nRar=a.rar\r\nRar=b.rar\r\n", {"a.rar", "b.rar"}, "Rar", "a.rar", true},
      {"a folder is no file", "[Cursor]\r\nCursor=pointers\r\n", {"pointers/arrow.cur"}, "Cursor", "pointers", false},
      {"nothing named", "[Config]\r\nRar=\r\nNfo=a.nfo\r\n", {"a.nfo"}, "Rar", "", false},
      {"no climbing out of the disc", "[Config]\r\nNfo=..\\..\\a.nfo\r\n", {"a.nfo"}, "Nfo", "a.nfo", true},
  };
  for (const Row& row : rows) {
    TempDir disc;
    disc.write("Install.Ini", row.ini);
    for (const std::string& file : row.files) disc.write(file, "x");
    disccheck::NamedFile named = disccheck::FindNamedFile(disc.path(), row.key);
    EXPECT_EQ(named.error, "") << row.name;
    EXPECT_EQ(named.name, row.want) << row.name;
    EXPECT_EQ(named.onDisc, row.onDisc) << row.name;
  }
  TempDir empty;
  EXPECT_EQ(disccheck::FindNamedFile(empty.path(), "Rar").name, "") << "a disc without Install.Ini names nothing";
  // A missing folder is an error, while a folder lacking Install.Ini merely yields an empty name.
  EXPECT_NE(disccheck::FindNamedFile(empty.path() / "none", "Rar").error, "") << "no disc at all";
  EXPECT_FALSE(disccheck::IsFileKey("Left"));
  EXPECT_TRUE(disccheck::IsFileKey("image"));
}
