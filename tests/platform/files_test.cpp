// Whole files are read by one rule: a regular file gives its bytes; a folder, a
// device or pipe, a missing file or an unmapped drive give nothing, and every
// reader of whole files (profile, cursor, icon, picture) meets that rule.
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/cursor.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/icon.h"
#include "platform/profile.h"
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

} // namespace
