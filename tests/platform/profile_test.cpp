// Profile reading over real bytes: the rules the menu relies on and the format's
// common conventions.
#include <fstream>
#include <gtest/gtest.h>

#include "platform/profile.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

std::string Read(std::string_view file, const char* section, const char* key, size_t buffer = 1024) {
  return platform::ProfileString(std::span(file.data(), file.size()), section, key, "<none>", buffer);
}

TEST(ProfileTest, ValueRules) {
  struct Row { const char* name; std::string file; const char* section; const char* key; const char* expected; };
  const Row rows[] = {
      {"blanks around names and values", "[Nfo]\n  Top  =  40  \n", "Nfo", "Top", "40"},
      {"case of section and key", "[editorname]\nfontcolor=clRed\n", "Editorname", "FontColor", "clRed"},
      {"first of two equal keys", "[A]\nk=1\nK=2\n", "A", "k", "1"},
      {"first of two equal sections", "[A]\nk=1\n[a]\nk=2\nj=3\n", "A", "j", "<none>"},
      {"comment lines", "[A]\n;k=1\nk=2\n", "A", "k", "2"},
      {"matching quotes removed", "[A]\nk=\" spaced \"\n", "A", "k", " spaced "},
      {"unmatched quote kept", "[A]\nk=\"open\n", "A", "k", "\"open"},
      {"line without equals ignored", "[A]\njunk\nk=v\n", "A", "k", "v"},
      {"value with equals sign", "[A]\nk=a=b\n", "A", "k", "a=b"},
      {"missing key", "[A]\nk=v\n", "A", "x", "<none>"},
      {"missing section", "[A]\nk=v\n", "B", "k", "<none>"},
      {"CRLF lines", "[A]\r\nk=v\r\n", "A", "k", "v"},
      {"empty value", "[A]\nk=\n", "A", "k", ""},
      {"NUL ends a line", std::string("[A]\nk=v\0w\n", 11), "A", "k", "v"},
  };
  for (const auto& row : rows) EXPECT_EQ(Read(row.file, row.section, row.key), row.expected) << row.name;
}

TEST(ProfileTest, EncodingsAndByteOrderMark) {
  EXPECT_EQ(Read("\xEF\xBB\xBF[A]\nk=v\n", "A", "k"), "v");                  // BOM not part of the section
  EXPECT_EQ(Read("[A]\nk=Caf\xC3\xA9\n", "A", "k"), "Caf\xC3\xA9");           // UTF-8 stays
  EXPECT_EQ(Read("[A]\nk=Caf\xE9 \x80\n", "A", "k"), "Caf\xC3\xA9 \xE2\x82\xAC");  // Windows-1252 decoded
}

TEST(ProfileTest, BuffersCutValuesAndKeyLists) {
  std::string longValue(1500, 'x');
  EXPECT_EQ(Read("[A]\nk=" + longValue + "\n", "A", "k").size(), 1023u);
  // 8192 bytes of key list: names of 9 characters take 10 bytes, plus the final NUL.
  std::string file = "[S]\n";
  for (int i = 0; i < 1000; ++i) file += "key" + std::to_string(100000 + i) + "=v\n";
  auto keys = platform::ProfileKeys(std::span(file.data(), file.size()), "S");
  EXPECT_EQ(keys.size(), 819u);
  EXPECT_EQ(keys.front(), "key100000");
  auto section = platform::ProfileSection(std::span(file.data(), file.size()), "S");
  EXPECT_EQ(section.size(), 819u);
}

TEST(ProfileTest, FileReaderReadsAnewEachTime) {
  TempPrefix prefix;
  fs::path c = prefix.addDrive('c');
  TempDir dir;
  std::ofstream(c / "Install.Ini") << "[Quit]\nColor=clRed\n";
  EXPECT_EQ(platform::GetPrivateProfileString("Quit", "Color", "", "C:\\INSTALL.INI"), "clRed");
  std::ofstream(c / "Install.Ini") << "[Quit]\nColor=clBlue\n";
  EXPECT_EQ(platform::GetPrivateProfileString("Quit", "Color", "", "C:\\Install.Ini"), "clBlue");
  EXPECT_EQ(platform::GetPrivateProfileString("Quit", "Color", "dflt", "C:\\Missing.Ini"), "dflt");
}

} // namespace
