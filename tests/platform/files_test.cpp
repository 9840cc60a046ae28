// Whole files are read by one rule: a regular file gives its bytes; a folder, a
// device or pipe, a missing file or an unmapped drive give nothing, and every
// reader of whole files (profile, cursor, icon, picture) meets that rule.
#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "platform/cursor.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/icon.h"
#include "platform/profile.h"
#include "support/system.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

TEST(ReadWholeFileTest, RegularFilesOnly) {
  TempPrefix prefix;
  fs::path c = prefix.addDrive('c');
  std::ofstream(c / "Install.Ini", std::ios::binary) << "[Quit]\r\nCaption=Bye\r\n";
  std::ofstream(c / "empty.txt");
  fs::create_directories(c / "Folder.ini");
  ASSERT_EQ(::mkfifo((c / "pipe.ini").c_str(), 0600), 0);

  struct Row {
    const char* path;
    std::optional<std::string> bytes;
  };
  const Row rows[] = {
      {"C:\\install.ini", "[Quit]\r\nCaption=Bye\r\n"},  // found ignoring case
      {"C:\\empty.txt", ""},
      {"C:\\Folder.ini", std::nullopt},
      {"C:\\pipe.ini", std::nullopt},  // would block, or never end
      {"C:\\missing.ini", std::nullopt},
      {"Q:\\Install.Ini", std::nullopt},
  };
  for (const Row& row : rows) {
    auto got = platform::ReadWholeFile(row.path);
    EXPECT_EQ(got.has_value(), row.bytes.has_value()) << row.path;
    if (got && row.bytes) {
      EXPECT_EQ(std::string(got->begin(), got->end()), *row.bytes) << row.path;
    }
  }

  // Every reader of whole files fails on a folder and a pipe as on a missing file.
  for (const char* path : {"C:\\Folder.ini", "C:\\pipe.ini", "C:\\missing.ini"}) {
    EXPECT_EQ(platform::GetPrivateProfileString("Quit", "Caption", "fallback", path), "fallback") << path;
    EXPECT_EQ(platform::LoadCursorFromFile(path), nullptr) << path;
    EXPECT_THROW(platform::LoadApplicationIcon(path), platform::EFOpenError) << path;
  }
}

TEST(ReadWholeFileTest, AnOpenHandleReadsWhatTheFileHolds) {
  TempPrefix prefix;
  fs::path c = prefix.addDrive('c');
  std::ofstream(c / "a.bin", std::ios::binary) << std::string(100000, 'x');
  platform::FileHandle file = platform::OpenFile("C:\\a.bin");
  ASSERT_TRUE(file.IsOpen());
  auto bytes = platform::ReadWholeFile(file);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 100000u);
  EXPECT_FALSE(platform::OpenFile("C:\\").IsOpen());
  EXPECT_FALSE(platform::ReadWholeFile(platform::FileHandle()).has_value());
}

// The two questions callers ask before they open something: is there a file here
// (a folder does not count), is there a folder here.
TEST(ExistsTest, FilesAndFoldersAreToldApart) {
  TempPrefix prefix;
  fs::path c = prefix.addDrive('c');
  std::ofstream(c / "Install.Ini") << "[Config]\r\n";
  fs::create_directories(c / "Folder.ini");
  ASSERT_EQ(::mkfifo((c / "pipe.ini").c_str(), 0600), 0);
  struct Row {
    const char* path;
    bool file, folder;
  } rows[] = {
      {"C:\\Install.Ini", true, false},
      {"C:\\install.ini", true, false},  // found ignoring case
      {"C:\\pipe.ini", true, false},     // not a folder
      {"C:\\Folder.ini", false, true},
      {"C:\\FOLDER.INI\\", false, true},
      {"C:\\", false, true},
      {"C:\\missing.ini", false, false},
      {"Q:\\Install.Ini", false, false},  // no such drive
      {"", false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(platform::FileExists(row.path), row.file) << row.path;
    EXPECT_EQ(platform::DirectoryExists(row.path), row.folder) << row.path;
  }
}

// The tree's listing: the folders alone, with the attributes the listing gives;
// files are not looked at (a dangling link among them is no folder either).
TEST(FindFoldersTest, FoldersOnlyWithTheirAttributes) {
  TempPrefix prefix;
  fs::path c = prefix.addDrive('c');
  for (const char* folder : {"Games", ".config", "Marked", "Linked/Inner"}) fs::create_directories(c / folder);
  std::ofstream(c / "readme.txt") << "a file";
  fs::create_directory_symlink(c / "Linked", c / "ToLinked");
  fs::create_symlink(c / "missing", c / "Dangling");
  const bool dos = ::setxattr((c / "Marked").c_str(), "user.DOSATTRIB", "0x22", 4, 0) == 0;
  using namespace platform;
  auto folders = FindFolders("C:\\", std::chrono::seconds(10));
  ASSERT_TRUE(folders);
  std::map<std::string, std::uint32_t> found;
  for (const FindData& entry : *folders) found[entry.name] = entry.attributes;
  std::map<std::string, std::uint32_t> expected = {
      {"Games", FILE_ATTRIBUTE_DIRECTORY},
      {".config", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN},
      {"Marked", FILE_ATTRIBUTE_DIRECTORY | (dos ? FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE : 0)},
      {"Linked", FILE_ATTRIBUTE_DIRECTORY},
      {"ToLinked", FILE_ATTRIBUTE_DIRECTORY},
  };
  EXPECT_EQ(found, expected);
  auto missing = FindFolders("C:\\missing", std::chrono::seconds(10));
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->empty());
}

// A listing that does not end gives up in time, the windows' work going on
// meanwhile; the next listing runs on another helper; once the disc answers
// again, the same folder lists.
TEST(FindFoldersTest, AListingThatHangsGivesUp) {
  TempPrefix prefix;
  TempDir scratch;
  fs::path folder = scratch.mkdir("disc");
  fs::create_directories(folder / "DATA" / "SOUND");
  fs::path hanging = scratch.write("hanging", "");
  testing_support::ScopedDiscDrive drive(folder, scratch.path() / "d",
                                         {"--stall", "readdir:/DATA", "--stall-while", hanging.string()});
  if (!drive.mounted()) GTEST_SKIP() << "FUSE cannot mount here";
  prefix.addDrive('D', scratch.path() / "d", "cdrom", false);
  using namespace std::chrono_literals;
  int waits = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(platform::FindFolders("D:\\DATA\\", 500ms, [&] { ++waits; }));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 500ms);
  EXPECT_LT(took, 1500ms);
  EXPECT_GT(waits, 10) << "the caller's work goes on about every 20 ms";
  auto root = platform::FindFolders("D:\\", 5s);
  ASSERT_TRUE(root) << "the stuck helper held up the next listing";
  ASSERT_EQ(root->size(), 1u);
  EXPECT_EQ(root->front().name, "DATA");
  fs::remove(hanging);
  auto data = platform::FindFolders("D:\\DATA\\", 5s);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->size(), 1u);
  EXPECT_EQ(data->front().name, "SOUND");
}

} // namespace
