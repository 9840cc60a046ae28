// Names found regardless of letter case in real folders, and paths placed below a
// folder the way Windows places them.
#include <fstream>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

#include "platform/folderindex.h"
#include "support/testsupport.h"

using namespace testing_support;
using platform::FolderIndex;

namespace {

std::vector<std::string_view> Parts(std::initializer_list<std::string_view> parts) { return parts; }

TEST(FolderIndexTest, FindsByExactNameThenIgnoringCaseSmallestFirst) {
  TempDir temp;
  temp.mkdir("abc");
  temp.mkdir("ABC");
  temp.mkdir("\xc3\x84pple");  // Äpple
  temp.write("Stra\xc3\x9f" "e", "x");
  temp.write("\x8fsa", "not UTF-8");
  const std::string folder = temp.path().string();
  for (FolderIndex::Keep keep : {FolderIndex::Keep::WhileUnchanged, FolderIndex::Keep::WholeRun}) {
    FolderIndex index(keep);
    struct Row {
      const char* name;
      const char* found;
    } rows[] = {
        {"abc", "abc"},           {"Abc", "ABC"},  // of several, the smallest by byte order
        {"\xc3\xa4PPLE", "\xc3\x84pple"},          // äPPLE
        {"STRASSE", "Stra\xc3\x9f" "e"},           // full case folding
        {"\x8fsa", "\x8fsa"},     {"\x8fSA", ""},  // not UTF-8: only itself
        {"missing", ""},
    };
    for (const auto& row : rows)
      EXPECT_EQ(index.Find(folder, row.name), row.found) << row.name << (keep == FolderIndex::Keep::WholeRun ? " (whole run)" : "");
    EXPECT_EQ(index.Find((temp.path() / "nowhere").string(), "abc"), "");
  }
}

// A program-wide index sees what changed since; one run's index reads each folder
// once, however many folders the run goes round, and knows what it placed.
TEST(FolderIndexTest, WhatEachKindOfIndexSeesOfLaterChanges) {
  TempDir temp;
  const int kFolders = 100;  // more than any cache of recent folders would hold
  for (int i = 0; i < kFolders; ++i) temp.mkdir("t" + std::to_string(i));
  const std::string folder = temp.path().string();

  FolderIndex recent(FolderIndex::Keep::WhileUnchanged), run(FolderIndex::Keep::WholeRun);
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < kFolders; ++i) {
      const std::string t = "T" + std::to_string(i);
      EXPECT_EQ(run.Place(folder, Parts({t, "N.TXT"}), false), folder + "/t" + std::to_string(i) + "/N.TXT") << t;
      EXPECT_EQ(recent.Find(folder, t), "t" + std::to_string(i)) << t;
    }
  // Made behind the indexes' backs.
  for (int i = 0; i < kFolders; ++i) std::ofstream(temp.path() / ("t" + std::to_string(i)) / "Late.txt") << "x";
  for (int i = 0; i < kFolders; ++i) {
    const std::string t = "t" + std::to_string(i);
    EXPECT_EQ(recent.Find(folder + "/" + t, "LATE.TXT"), "Late.txt") << t;
    EXPECT_EQ(run.Place(folder, Parts({t, "LATE.TXT"}), false), folder + "/" + t + "/LATE.TXT") << t;
    // What the run placed is found in any letter case, files and folders alike.
    EXPECT_EQ(run.Place(folder, Parts({t, "n.txt"}), false), folder + "/" + t + "/N.TXT") << t;
  }
}

TEST(FolderIndexTest, PlacingRemovesLinksOnTheWayAndNotesWhatIsNew) {
  TempDir temp;
  const fs::path folder = temp.mkdir("install");
  const fs::path elsewhere = temp.mkdir("elsewhere");
  temp.write("elsewhere/keep.txt", "kept");
  fs::create_directory_symlink(elsewhere, folder / "Link");
  fs::create_symlink(elsewhere / "keep.txt", folder / "Pointer.txt");
  fs::create_symlink(folder / "gone", folder / "Dangling");
  temp.mkdir("install/Data");
  const std::string root = folder.string();

  FolderIndex index(FolderIndex::Keep::WholeRun);
  struct Row {
    std::vector<std::string_view> parts;
    bool isFolder;
    const char* placed;  // below the folder
  } rows[] = {
      {{"LINK", "keep.txt"}, false, "Link/keep.txt"},
      {{"pointer.txt"}, false, "Pointer.txt"},
      {{"DANGLING"}, true, "Dangling"},
      {{"dangling", "x"}, false, "Dangling/x"},  // the folder made in its place
      {{"DATA", "New", "Deep", "f.bin"}, false, "Data/New/Deep/f.bin"},
      {{"data", "NEW", "deep", "G.BIN"}, false, "Data/New/Deep/G.BIN"},
      {{"Data", "new", "DEEP", "F.BIN"}, false, "Data/New/Deep/f.bin"},
  };
  for (const auto& row : rows) {
    std::string placed = index.Place(root, row.parts, row.isFolder);
    EXPECT_EQ(placed, root + "/" + row.placed) << row.placed;
    for (fs::path at = placed; at.string().size() > root.size(); at = at.parent_path())
      EXPECT_FALSE(fs::is_symlink(fs::symlink_status(at))) << row.placed << ": " << at;
  }
  EXPECT_TRUE(fs::exists(elsewhere / "keep.txt"));
  EXPECT_EQ(index.Place(root + "///", Parts({"data"}), true), root + "/Data");
  EXPECT_EQ(index.Place(root, {}, true), root);
}

}  // namespace
