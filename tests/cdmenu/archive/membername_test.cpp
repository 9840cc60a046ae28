// The member rules behind the archive adapter: a stored name decoded, shortened
// and placed below the install folder.
#include <fstream>
#include <optional>
#include <gtest/gtest.h>

#include "cdmenu/archive/membername.h"
#include "cdmenu/archive/namereading.h"
#include "cdmenu/archive/namereading_table.h"
#include "platform/casefold.h"
#include "platform/text_encoding.h"
#include "support/testsupport.h"

namespace {

namespace fs = std::filesystem;
using unrar::DecodeMemberName;
using unrar::MemberPlacer;
using unrar::NameAsWritten;

TEST(DecodeMemberName, AsWindowsShowsIt) {
  constexpr bool kWindows = true, kUnix = false, kUnicode = true, kCodePage = false;
  struct Row {
    const char* name;
    std::string stored;
    bool fromWindows, unicode;
    std::string shown;
  } rows[] = {
      {"ASCII", "DATA/INTRO.WAV", kWindows, kCodePage, "DATA/INTRO.WAV"},
      {"OEM, the archiver's default", "\x8fsa/\x84rlig \x94l.txt", kWindows, kCodePage, "\u00c5sa/\u00e4rlig \u00f6l.txt"},
      {"ANSI: box drawing and signs in OEM", "\xc5sa/\xe4rlig \xf6l.txt", kWindows, kCodePage,
       "\u00c5sa/\u00e4rlig \u00f6l.txt"},
      {"OEM with a sign that is no letter in either", "Caf\x82 \xab.txt", kWindows, kCodePage, "Caf\u00e9 \u00bd.txt"},
      {"letters in both pages, likelier in ANSI", "Caf\xe9.txt", kWindows, kCodePage, "Caf\u00e9.txt"},
      {"nothing tells them apart: OEM", "\xab.txt", kWindows, kCodePage, "\u00bd.txt"},
      // CafÆs reads a little better than Cafãs: too little to leave OEM.
      {"letters in both pages, only slightly likelier in ANSI: OEM", "Caf\xc6s.txt", kWindows, kCodePage,
       "Caf\u00e3s.txt"},
      {"bytes Windows-1252 leaves unassigned: OEM", "\x81\x8d", kWindows, kCodePage, "\u00fc\u00ec"},
      // Two letters in Windows-1252 against box drawing and one letter in OEM, but 0x81
      // is none of Windows-1252's bytes.
      {"likelier in Windows-1252, but a byte it leaves unassigned: OEM", "\xc5\xc4\x81", kWindows, kCodePage,
       "\u253c\u2500\u00fc"},
      {"no separator from an overlong slash", "..\xc0\xaf..\xc0\xafX", kWindows, kCodePage, "..\u2514\u00bb..\u2514\u00bbX"},
      {"valid UTF-8 stays", "Gr\u00fc\u00dfe", kWindows, kCodePage, "Gr\u00fc\u00dfe"},
      {"not UTF-8 from Unix: Windows-1252", "Gr\xfc\xdf" "e", kUnix, kCodePage, "Gr\u00fc\u00dfe"},
      {"stored as Unicode: malformed bytes replaced", "A\xff" "B", kWindows, kUnicode, "A\ufffdB"},
      {"a NUL ends the name", std::string("AB\0CD", 5), kWindows, kCodePage, "AB"},
  };
  for (auto& row : rows) {
    std::string shown = DecodeMemberName(row.stored, row.fromWindows, row.unicode);
    EXPECT_EQ(shown, row.shown) << row.name;
    EXPECT_TRUE(platform::IsValidUtf8(shown)) << row.name;
  }
  // The near-tie above is one: Windows-1252 reads better, OEM wins all the same.
  EXPECT_GT(unrar::NameLikeness("Caf\xc6s.txt", platform::CodePage::Windows1252),
            unrar::NameLikeness("Caf\xc6s.txt", platform::CodePage::Oem850));
}

// Real words as DOS (code page 850) and Windows (Windows-1252) store them, each
// read back as written. Words still misread, and why: in a name of capitals only,
// one accented capital that is a capital in both pages is told by how likely each
// letter is there, and the other page's letter is a likelier one of another
// language (from Windows, HÔTEL and CÔTE read as HÈTEL and CÈTE, GRÖSSE as
// GRÍSSE, GARÇON as GARÃON); ÍNDICE and Índice from DOS read as ÖNDICE and Öndice
// (Ö is the likelier capital at a word's start); île from DOS reads as Œle (a
// capital before small letters looks like a name, î at a word's start is rare);
// Íñigo from DOS stays as its bytes, which happen to be valid UTF-8.
TEST(DecodeMemberName, RealWordsFromDosAndFromWindowsLandAsWritten) {
  const char* words[] = {
      // Swedish
      "Sm\u00f6rg\u00e5sbord.txt", "r\u00e4kna.txt", "V\u00e4ster\u00e5s.jpg", "SPEL\u00c5/R\u00c4KNA.TXT",
      "H\u00e4lsning.doc", "Bj\u00f6rn.ini", "\u00c5sa/\u00e4rlig \u00f6l.txt", "K\u00e4rlek", "G\u00c5RD.TXT",
      "\u00d6L.TXT",
      // German
      "Stra\u00dfe.txt", "Gr\u00fc\u00dfe.txt", "M\u00e4dchen.txt", "Preis\u20ac.txt", "\u00dcbung.doc", "K\u00e4se",
      "\u00d6l.txt", "Fu\u00dfball", "Gr\u00f6\u00dfe.dat", "M\u00dcNCHEN.DAT", "STRA\u00dfE.TXT",
      // French
      "Caf\u00e9.txt", "\u0152uvre.txt", "Fa\u00e7ade.txt", "\u00c9l\u00e8ve.doc", "\u00c9T\u00c9.DAT", "Ch\u00e2teau.bmp",
      "No\u00ebl.txt", "for\u00eat.txt", "d\u00e9j\u00e0 vu.txt", "Cr\u00e8me br\u00fbl\u00e9e", "gar\u00e7on", "H\u00f4tel",
      "NO\u00cbL.TXT", "CAF\u00c9.TXT", "P\u00c8RE.TXT", "F\u00caTE.TXT",
      // Spanish
      "A\u00f1o.txt", "ni\u00f1o.doc", "canci\u00f3n.mid", "P\u00e1jaro.bmp", "\u00e1rbol.txt", "est\u00e1.txt",
      "Se\u00f1or.txt", "jam\u00f3n", "coraz\u00f3n", "M\u00e1laga", "ESPA\u00d1A.DAT", "\u00c1ngel.txt",
      "CANCI\u00d3N.MID",
      // Danish
      "\u00c6ble.txt", "bl\u00e5b\u00e6r.txt", "K\u00e6rlighed.doc", "sm\u00f8rrebr\u00f8d.txt", "\u00c6r\u00f8.bmp",
      "\u00c5lborg", "S\u00f8nderborg", "F\u00e6r\u00f8erne",
      // Norwegian
      "\u00d8l.txt", "Bj\u00f8rn.txt", "fj\u00e6re", "Troms\u00f8.jpg", "Kj\u00e6re.doc", "H\u00e5kon",
      "Bl\u00e5b\u00e6rsyltet\u00f8y", "\u00c6rlig", "D\u00f8r",
  };
  // The bytes a page stores a word in; nothing when it has no byte for a letter.
  auto encode = [](std::string_view utf8, platform::CodePage page) -> std::optional<std::string> {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size();) {
      std::string_view rest = utf8.substr(i);
      int found = -1;
      for (int byte = 0; byte < 256 && found < 0; ++byte) {
        std::string one;
        platform::AppendUtf8(one, platform::CodePageCharacter(page, static_cast<unsigned char>(byte)));
        if (rest.substr(0, one.size()) == one) found = byte, i += one.size();
      }
      if (found < 0) return std::nullopt;
      bytes += static_cast<char>(found);
    }
    return bytes;
  };
  struct Host {
    const char* name;
    platform::CodePage page;
  } hosts[] = {{"DOS (850)", platform::CodePage::Oem850}, {"Windows (1252)", platform::CodePage::Windows1252}};
  for (const char* word : words)
    for (const Host& host : hosts) {
      if (auto stored = encode(word, host.page)) {
        EXPECT_EQ(DecodeMemberName(*stored, true, false), word) << word << " written by " << host.name;
      }
    }
}

// The reading tables were made from the code pages as Python knows them: their
// letters must be the platform's, byte for byte.
TEST(DecodeMemberName, ReadingTablesAgreeWithTheCodePages) {
  using namespace unrar::reading;
  for (int page = 0; page < 2; ++page)
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const ByteClass& c = kHighBytes[page][byte - 0x80];
      std::string shown, symbol;
      platform::AppendUtf8(shown, platform::CodePageCharacter(page ? platform::CodePage::Oem850
                                                                   : platform::CodePage::Windows1252,
                                                              static_cast<unsigned char>(byte)));
      platform::AppendUtf8(symbol, kSymbols[c.symbol]);
      if (c.kind == kSmall || c.kind == kCapital)
        EXPECT_EQ(platform::FoldCase(symbol), platform::FoldCase(shown)) << "page " << page << " byte " << byte;
      else
        EXPECT_EQ(c.symbol, 0) << "page " << page << " byte " << byte;
    }
}

TEST(NameAsWritten, ShortensLikeTheLibrary) {
  struct Row {
    const char* stored;
    const char* written;
  } rows[] = {
      {"DATA/INTRO.WAV", "DATA/INTRO.WAV"}, {"../../../x", "x"},        {"DATA/../../../../x", "x"},
      {"/tmp/x", "tmp/x"},                  {"//server/share/x", "x"},  {"///server/share/x", "share/x"},
      {"./a/./b", "a/./b"},                 {"..", ""},                 {"a/..", "a/.."},
      {"...x", "...x"},                     {"C:/../../x", "x"},        {"", ""},
  };
  for (auto& row : rows) EXPECT_EQ(NameAsWritten(row.stored), row.written) << "stored: " << row.stored;
}

TEST(MemberPath, TheComponentsWrittenBelowTheFolder) {
  struct Row {
    const char* name;
    const char* path;
  } rows[] = {
      {"DATA/INTRO.WAV", "DATA/INTRO.WAV"}, {"./a/./b", "a/b"}, {"a//b/", "a/b"}, {"a/..", ""},
      {"a/b/..", ""},                       {"../../x", "x"},   {"/tmp/x", "tmp/x"}, {"", ""},
  };
  for (auto& row : rows) EXPECT_EQ(unrar::MemberPath(row.name), row.path) << "name: " << row.name;
}

// One run's placer over a folder with entries in other letter cases, a link to
// elsewhere, and what the run makes itself. Rows run in order, and each member is
// written where it was placed, as the library writes it.
TEST(MemberPlacer, ReusesEntriesOfAnyLetterCaseNeverLinksNeverOutside) {
  testing_support::TempDir temp;
  const fs::path folder = temp.mkdir("install");
  const fs::path elsewhere = temp.mkdir("elsewhere");
  fs::create_directories(folder / "Data" / "Sound");
  std::ofstream(folder / "readme.txt") << "old";
  fs::create_directories(folder / "\u00e5sa");
  fs::create_directories(folder / "Stra\u00dfe");
  fs::create_directory_symlink(elsewhere, folder / "Link");
  fs::create_directories(folder / "Real");
  std::ofstream(folder / "Real" / "target.txt") << "old";
  fs::create_symlink(folder / "Real" / "target.txt", folder / "Real" / "Pointer.txt");

  MemberPlacer placer;
  struct Row {
    const char* member;
    bool isFolder;
    const char* placed;  // below the folder
  } rows[] = {
      {"DATA/SOUND/INTRO.WAV", false, "Data/Sound/INTRO.WAV"},
      {"README.TXT", false, "readme.txt"},
      {"\u00c5SA/\u00e4rlig \u00f6l.txt", false, "\u00e5sa/\u00e4rlig \u00f6l.txt"},
      {"STRASSE/karta.txt", false, "Stra\u00dfe/karta.txt"},  // full case folding
      {"NEW/Sub/a.txt", false, "NEW/Sub/a.txt"},
      // Folders the run makes are found again in another case by later members.
      {"new/SUB/b.txt", false, "NEW/Sub/b.txt"},
      // So are the files it wrote: a member that differs from an earlier one only
      // in letter case replaces it, as on Windows.
      {"NEW/SUB/A.TXT", false, "NEW/Sub/a.txt"},
      {"EMPTY", true, "EMPTY"},
      {"empty/c.txt", false, "EMPTY/c.txt"},
      // Links are removed, not followed, under any letter case.
      {"LINK/x.txt", false, "Link/x.txt"},
      {"REAL/POINTER.TXT", false, "Real/Pointer.txt"},
      // Climbing and rooted names stay below the folder.
      {"../../../x.txt", false, "x.txt"},
      {"/tmp/x.txt", false, "tmp/x.txt"},
      {"a/..", false, ""},
      {"./", true, ""},
  };
  for (auto& row : rows) {
    std::string placed = placer.Place(folder.string(), row.member, row.isFolder);
    std::string expected = folder.string() + (*row.placed ? "/" : "") + row.placed;
    EXPECT_EQ(placed, expected) << "member " << row.member;
    if (placed != folder.string()) {
      fs::create_directories(row.isFolder ? fs::path(placed) : fs::path(placed).parent_path());
      if (!row.isFolder) std::ofstream(placed) << row.member;
    }
    // Nothing on the way is a link any more (the library then writes there).
    for (fs::path at = placed; at != folder && at.string().size() > folder.string().size(); at = at.parent_path())
      EXPECT_FALSE(fs::is_symlink(fs::symlink_status(at))) << "member " << row.member << ": " << at;
  }
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_EQ(testing_support::ReadFile(folder / "Real" / "target.txt"), "old");
}

}  // namespace
