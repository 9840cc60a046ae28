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
  // Equal sections are not merged: j stands only in the second [a], so asking for it gives the
  // default. Blanks inside quotes survive the trimming. The NUL row needs its explicit length, as
  // a string built from the pointer alone would end after k=v.
  const Row rows[] = {
      {"blanks around names and values", "[Nfo]\n  Top  =  40  \n", "Nfo", "Top", "40"},
      {"case of section and key", "[editorname]\nfontcolor=clRed\n", "Editorname", "FontColor", "clRed"},
      {"first of two equal keys", "[A]\nk=1\nK=2\n", "A", "k", "1"},
      {"first of two equal sections", "[A]\nk=1\n[a]\nk=2\nj=3\n", "A", "j", "<none>"},
      {"comment lines", "[A]\n;k=1\nk=2\n", "A", "k", "2"},
      {"a comment line is no key", "[A]\n;k=1\n", "A", ";k", "<none>"},
      {"matching quotes removed", "[A]\nk=\" spaced \"\n", "A", "k", " spaced "},
      {"matching single quotes removed", "[A]\nk=' spaced '\n", "A", "k", " spaced "},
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

// The same text in UTF-16 with its byte-order mark, as Notepad saves "Unicode".
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // Works on code units, so a character beyond U+FFFF is written as its two surrogates and a lone
  // surrogate passes unchanged. U+20AC becomes the bytes AC 20 in little-endian order and 20 AC in
  // big-endian.
  for (char16_t unit : text) {
    char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

TEST(ProfileTest, EncodingsAndByteOrderMark) {
  struct Row { const char* name; std::string file; const char* expected; };
  // One sequence that is not valid UTF-8 turns the reading to Windows-1252: ED A0 80 would encode
  // U+D800, so it gives three characters, í, a no-break space and €. In UTF-16 a lone surrogate
  // becomes U+FFFD instead. The last row has the pairs D83C DC00 and D83C DFFF, both ends of the
  // low range.
  const Row rows[] = {
      {"UTF-8 mark not part of the section", "\xEF\xBB\xBF[A]\nk=v\n", "v"},
      {"UTF-8 stays", "[A]\nk=Caf\xC3\xA9\n", "Caf\xC3\xA9"},
      {"Windows-1252 decoded", "[A]\nk=Caf\xE9 \x80\n", "Caf\xC3\xA9 \xE2\x82\xAC"},
      {"an encoded surrogate is not UTF-8", "[A]\nk=\xED\xA0\x80\n", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"UTF-16LE with its mark", Utf16(u"[A]\r\nk=Caf\u00E9 \u20AC\r\n", false), "Caf\xC3\xA9 \xE2\x82\xAC"},
      {"UTF-16BE with its mark", Utf16(u"[A]\r\nk=Caf\u00E9 \u20AC\r\n", true), "Caf\xC3\xA9 \xE2\x82\xAC"},
      {"UTF-16 pair and lone surrogate", Utf16(u"[A]\nk=\U0001F600\xD800.\n", false),
       "\xF0\x9F\x98\x80\xEF\xBF\xBD."},
      {"UTF-16 pairs whose low half is the first and the last", Utf16(u"[A]\nk=\U0001F000\U0001F3FF\n", false),
       "\xF0\x9F\x80\x80\xF0\x9F\x8F\xBF"},
  };
  for (const auto& row : rows) EXPECT_EQ(Read(row.file, "A", "k"), row.expected) << row.name;
}

TEST(ProfileTest, BuffersCutValuesAndKeyLists) {
  std::string longValue(1500, 'x');
  // The default buffer of 1024 bytes includes the closing NUL, so 1023 of the 1500 letters are
  // left.
  EXPECT_EQ(Read("[A]\nk=" + longValue + "\n", "A", "k").size(), 1023u);
  // 8192 bytes of key list: names of 9 characters take 10 bytes, plus the final NUL.
  std::string file = "[S]\n";
  // Starting at 100000 keeps each number at six digits and so each name at 9 characters. Of the
  // 8192 bytes one is the final NUL, and 8191 / 10 gives 819 whole names.
  for (int i = 0; i < 1000; ++i) file += "key" + std::to_string(100000 + i) + "=v\n";
  auto keys = platform::ProfileKeys(std::span(file.data(), file.size()), "S");
  EXPECT_EQ(keys.size(), 819u);
  EXPECT_EQ(keys.front(), "key100000");
  auto section = platform::ProfileSection(std::span(file.data(), file.size()), "S");
  EXPECT_EQ(section.size(), 819u);
}

// The key list at its edge: 818 names of 9 characters take 8180 bytes with their
// NULs, the list's own NUL one more; a last name of 10 characters fills exactly
// 8192 bytes, one of 11 does not fit.
TEST(ProfileTest, KeyListEdge) {
  struct Row { const char* name; std::size_t lastLength; std::size_t seen; };
  const Row rows[] = {{"exactly 8192 bytes", 10, 819}, {"one byte more", 11, 818}};
  for (const auto& row : rows) {
    std::string file = "[S]\n";
    for (int i = 0; i < 818; ++i) file += "key" + std::to_string(100000 + i) + "=v\n";
    file += std::string(row.lastLength, 'z') + "=last\n";
    std::span bytes(file.data(), file.size());
    EXPECT_EQ(platform::ProfileKeys(bytes, "S").size(), row.seen) << row.name;
    auto section = platform::ProfileSection(bytes, "S");
    EXPECT_EQ(section.size(), row.seen) << row.name;
    EXPECT_EQ(section.back().second == "last", row.seen == 819) << row.name;
    // The scan keeps the name that does not fit as its last entry and only marks it as outside the
    // key list.
    EXPECT_EQ(platform::ScanProfile(bytes).sections.at(0).entries.back().inKeyList, row.seen == 819) << row.name;
  }
}

// The scan: every section and key with its line, which of two equal ones counts,
// and the lines the readers pass over.
TEST(ProfileTest, ScanNumbersLinesAndTellsWhatCounts) {
  std::string file =
      "stray=before any section\r\n"  // 1
      "[Quit]\r\n"                    // 2
      "; Color=clRed\r\n"             // 3
      "Color = ' clRed '\r\n"         // 4
      "no equals sign\r"              // 5
      "COLOR=clBlue\n"                // 6
      "=nameless\n"                   // 7
      "\n"                             // 8
      "[quit]\n"                       // 9
      "Top=3\n";                       // 10
  std::span bytes(file.data(), file.size());
  platform::ProfileScan scan = platform::ScanProfile(bytes);
  EXPECT_EQ(scan.encoding, platform::ProfileEncoding::Utf8);
  EXPECT_EQ(scan.strayLines, (std::vector<int>{1, 5}));
  ASSERT_EQ(scan.sections.size(), 2u);
  const auto& quit = scan.sections[0];
  EXPECT_EQ(quit.line, 2);
  EXPECT_EQ(quit.firstLine, 0);
  ASSERT_EQ(quit.entries.size(), 3u);
  EXPECT_EQ(quit.entries[0].line, 4);
  EXPECT_EQ(quit.entries[0].key, "Color");
  EXPECT_EQ(scan.Value(quit.entries[0]), " clRed ");
  EXPECT_TRUE(quit.entries[0].inKeyList);
  EXPECT_EQ(quit.entries[1].line, 6);
  EXPECT_EQ(quit.entries[1].firstLine, 4);  // the first Color counts
  EXPECT_FALSE(quit.entries[1].inKeyList);
  EXPECT_EQ(quit.entries[2].key, "");
  EXPECT_FALSE(quit.entries[2].inKeyList);
  EXPECT_EQ(scan.sections[1].line, 9);
  EXPECT_EQ(scan.sections[1].firstLine, 2);  // repeated: ignored
}

TEST(ProfileTest, ScanTellsTheEncoding) {
  struct Row { const char* name; std::string file; platform::ProfileEncoding encoding; int notUtf8Line; };
  // The last column is 0 unless the text had to be taken as Windows-1252; then it is the line with
  // the first byte that breaks UTF-8.
  const Row rows[] = {
      {"ASCII", "[A]\nk=v\n", platform::ProfileEncoding::Utf8, 0},
      {"UTF-8 with its mark", "\xEF\xBB\xBF[A]\nk=v\n", platform::ProfileEncoding::Utf8WithMark, 0},
      {"Windows-1252", "[A]\r\nk=v\r\nj=Caf\xE9\r\n", platform::ProfileEncoding::Windows1252, 3},
      {"UTF-16LE", Utf16(u"[A]\nk=v\n", false), platform::ProfileEncoding::Utf16LE, 0},
      {"UTF-16BE", Utf16(u"[A]\nk=v\n", true), platform::ProfileEncoding::Utf16BE, 0},
  };
  for (const auto& row : rows) {
    auto scan = platform::ScanProfile(std::span(row.file.data(), row.file.size()));
    EXPECT_EQ(scan.encoding, row.encoding) << row.name;
    EXPECT_EQ(scan.notUtf8Line, row.notUtf8Line) << row.name;
  }
  // UTF-8 text that breaks off: the whole file is Windows-1252, and the scan says
  // how much UTF-8 came before.
  std::string mixed = "[A]\nk=Gr\xC3\xBC\xC3\x9F\nj=Caf\xE9\n";
  auto scan = platform::ScanProfile(std::span(mixed.data(), mixed.size()));
  EXPECT_EQ(scan.notUtf8Line, 3);
  // Only characters beyond ASCII count: ü and ß make 2, while G and r do not. As the file is
  // Windows-1252 after all, their four bytes C3 BC C3 9F are read as four characters.
  EXPECT_EQ(scan.utf8CharactersBefore, 2u);
  EXPECT_EQ(scan.Value(scan.sections.at(0).entries.at(0)), "Gr\xC3\x83\xC2\xBC\xC3\x83\xC5\xB8");
}

// What the scan says a section read gives is what the readers give, for files
// that exercise every rule at once.
TEST(ProfileTest, ScanAgreesWithTheReaders) {
  std::string utf8Long = "[A]\nlong=";
  // The value has 3000 bytes in two-byte letters, so a cut at 1023 bytes would fall inside one.
  for (int i = 0; i < 1500; ++i) utf8Long += "\xC3\xA9";
  std::string keyList = "[S]\n";
  // The numbers repeat after 850, so the last 50 lines are second copies of the first 50 keys, and
  // the 850 different names still exceed the 819 that fit.
  for (int i = 0; i < 900; ++i) keyList += "key" + std::to_string(100000 + i % 850) + "=" + std::to_string(i) + "\n";
  const std::string files[] = {
      "[A]\nk=1\nK=2\n;j=0\nj=\"q\"\n=x\njunk\n[B]\nb=\n[a]\nk=3\nm=4\n[B]\nb=5\n",
      "[A]\r\nk=Caf\xE9\r\nlong=" + std::string(1500, '\xE9') + "\r\n",
      utf8Long,
      Utf16(u"[A]\r\nk=\u20AC\r\n[B]\r\nx=1\r\n", true),
      keyList,
  };
  for (const auto& file : files) {
    std::span bytes(file.data(), file.size());
    auto scan = platform::ScanProfile(bytes);
    for (const auto& section : scan.sections) {
      // A read by name reaches the first section of that name, so the repeated ones have nothing
      // to be compared with.
      if (section.firstLine != 0) continue;
      std::vector<std::pair<std::string, std::string>> seen;
      for (const auto& entry : section.entries)
        if (entry.inKeyList) seen.emplace_back(scan.Decode(entry.key), scan.Value(entry));
      std::string name = scan.Decode(section.name);
      EXPECT_EQ(seen, platform::ProfileSection(bytes, name)) << "[" << name << "] of " << file.substr(0, 40);
    }
  }
}

TEST(ProfileTest, FileReaderReadsAnewEachTime) {
  TempPrefix prefix;
  fs::path c = prefix.addDrive('c');
  std::ofstream(c / "Install.Ini") << "[Quit]\nColor=clRed\n";
  EXPECT_EQ(platform::GetPrivateProfileString("Quit", "Color", "", "C:\\INSTALL.INI"), "clRed");
  // The temporary stream is closed at the end of the statement, so the new text is in the file
  // before the read. A remembered value would still be clRed.
  std::ofstream(c / "Install.Ini") << "[Quit]\nColor=clBlue\n";
  EXPECT_EQ(platform::GetPrivateProfileString("Quit", "Color", "", "C:\\Install.Ini"), "clBlue");
  EXPECT_EQ(platform::GetPrivateProfileString("Quit", "Color", "dflt", "C:\\Missing.Ini"), "dflt");
}

} // namespace
