// Paths on Windows: the host path is the full Windows path with forward slashes;
// the system resolves relative names, "..", and trailing dots and blanks.
#include <gtest/gtest.h>

#include "platform/casefold.h"
#include "platform/paths.h"
#include "tests/platform/windows/wintest.h"

#include "platform/windows_internal.h"

namespace {

using platform::HostPath;
using platform::WindowsPath;

TEST(PathsWinTest, HostPathIsTheFullPathWithForwardSlashes) {
  struct Row {
    const char* name;
    const char* windows;
    const char* host;
  };
  // In the dot row the "." goes away and "Old" is cancelled by the ".." after it, which leaves
  // C:/Games/Data. A UNC path keeps its two leading slashes. Device paths have no host path and
  // give an empty string, just as empty input does.
  const Row rows[] = {
      {"plain", "C:\\Games\\Data", "C:/Games/Data"},
      {"forward slashes", "C:/Games/Data", "C:/Games/Data"},
      {"dot and dot-dot", "C:\\Games\\.\\Old\\..\\Data", "C:/Games/Data"},
      {"never above the root", "C:\\..\\..\\Games", "C:/Games"},
      {"trailing dots and blanks of the last name", "C:\\Games\\Data. ", "C:/Games/Data"},
      {"doubled separators", "C:\\\\Games\\\\Data", "C:/Games/Data"},
      {"UNC", "\\\\server\\share\\file", "//server/share/file"},
      {"non-ASCII", "C:\\Spel\\\xc3\x85sa", "C:/Spel/\xc3\x85sa"},
      {"empty", "", ""},
      {"device name space", "\\\\?\\C:\\Games", ""},
      {"device", "\\\\.\\PhysicalDrive0", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(HostPath(row.windows), row.host) << row.name;
}

TEST(PathsWinTest, DriveWithoutADriveHasNoHostPath) {
  char unused = wintest::UnusedDriveLetter();
  ASSERT_NE(unused, 0);
  // The path is well formed, so the empty result comes from the letter having no drive.
  EXPECT_EQ(HostPath(std::string(1, unused) + ":\\Games"), "");
}

TEST(PathsWinTest, WindowsPathOfAHostPath) {
  struct Row {
    const char* name;
    const char* host;
    const char* windows;
  };
  // The way back also turns the drive letter to upper case, "c:/" to "C:\". A root keeps its
  // separator because "C:" alone means the current folder on that drive. Paths that depend on a
  // current folder give an empty string.
  const Row rows[] = {
      {"plain", "C:/Games/Data", "C:\\Games\\Data"},
      {"trailing separator dropped", "C:/Games/", "C:\\Games"},
      {"drive root keeps its separator", "c:/", "C:\\"},
      {"UNC", "//server/share", "\\\\server\\share"},
      {"relative: none", "Games/Data", ""},
      {"drive-relative: none", "C:Games", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(WindowsPath(row.host), row.windows) << row.name;
}

TEST(PathsWinTest, CurrentDirectoryRoundTripsAndRelativePathsFollowIt) {
  wintest::TempFolder temp;
  // The current folder belongs to the whole process, so it is saved here and put back at the end
  // for the tests that follow.
  std::string before = platform::GetCurrentDirectory();
  ASSERT_TRUE(platform::SetCurrentDirectory(temp.path()));
  EXPECT_TRUE(platform::EqualsIgnoringAsciiCase(platform::GetCurrentDirectory(), temp.path()));
  // Data\x.txt doesn't exist: the name is resolved against the current folder as text, without a
  // file to find.
  EXPECT_EQ(WindowsPath(HostPath("Data\\x.txt")), temp.path() + "\\Data\\x.txt");
  EXPECT_FALSE(platform::SetCurrentDirectory(temp.path() + "\\missing"));
  // Must happen before temp is destroyed, since Windows doesn't delete a folder that is a
  // process's current folder.
  ASSERT_TRUE(platform::SetCurrentDirectory(before));
}

TEST(PathsWinTest, ProgramFolderHoldsTheProgramAndEndsInABackslash) {
  std::string folder = platform::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  std::string program = wintest::ThisProgram();
  // Compares the program path's first folder.size() characters, so the folder must be a true
  // prefix of it, backslash included.
  EXPECT_EQ(program.substr(0, folder.size()), folder);
}

} // namespace
