// Install.Ini read through the real file reader.
#include <fstream>
#include <gtest/gtest.h>

#include "cdmenu/config/inifile.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

// The section is written as "[nfo]" and asked for as "Nfo", so section names match in either case.
TEST(IniFileTest, SectionValuesSkipEmptyValuesAndKeepFirstKeys) {
  TempPrefix prefix;
  fs::path c = prefix.addDrive('c');
  // Blanks around the key and the value are dropped, "Caption=" gives no entry, and "color" counts
  // as a repeat of "Color", so clRed stays.
  std::ofstream(c / "Install.Ini") << "[nfo]\nTop = 40 \nCaption=\nColor=clRed\ncolor=clBlue\n"
                                      "[Quit]\nTop=1\n";
  TIniFile ini("C:\\Install.Ini");
  TStringList list;
  ini.ReadSectionValues("Nfo", list);
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"Top=40", "Color=clRed"}));
  EXPECT_EQ(GetIntValue(list, "Top", 35), 40);
  EXPECT_EQ(GetStrValue(list, "Caption", "Nfo"), "Nfo");
  EXPECT_EQ(ini.ReadString("Config", "Diz"), "");
  TIniFile missing("C:\\Nothing.Ini");
  TStringList empty;
  // A file that does not exist reads as an empty list, not as an error.
  missing.ReadSectionValues("Nfo", empty);
  EXPECT_TRUE(empty.Entries().empty());
}

} // namespace
