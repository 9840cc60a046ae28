// The member rules behind the archive adapter: a stored name decoded, shortened
// and placed below the install folder.
#include <fstream>
#include <gtest/gtest.h>

#include "cdmenu/archive/membername.h"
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
      {"letters in both pages: OEM", "Caf\xe9.txt", kWindows, kCodePage, "Caf\u00da.txt"},
      {"bytes Windows-1252 leaves unassigned: OEM", "\x81\x8d", kWindows, kCodePage, "\u00fc\u00ec"},
      {"no separator from an overlong slash", "..\xc0\xaf..\xc0\xafX", kWindows, kCodePage, "..\u00c0\u00af..\u00c0\u00afX"},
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
