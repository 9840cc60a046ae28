// Drives on Windows: the system's own list, types and roots.
#include <gtest/gtest.h>

#include "platform/drives.h"
#include "tests/platform/windows/wintest.h"

namespace {

TEST(DrivesWinTest, TheSystemDriveIsListedAsAFixedDiskWhateverTheForm) {
  // Bit 0 of the mask stands for A:, so C: is bit 2, the value 4.
  EXPECT_TRUE(platform::GetLogicalDrives() & (1u << 2));  // C:
  for (const char* root : {"C:\\", "c:\\", "C:", "c:/"})
    EXPECT_EQ(platform::GetDriveType(root), platform::DRIVE_FIXED) << root;
  EXPECT_EQ(platform::DriveHostFolder('c'), "C:/");
}

TEST(DrivesWinTest, UnusedLettersAndOtherTextHaveNoDrive) {
  char unused = wintest::UnusedDriveLetter();
  // Zero means D: to Z: are all taken; stopping here keeps the rest from building a root out of a
  // null character.
  ASSERT_NE(unused, 0);
  const std::string root = std::string(1, unused) + ":\\";
  struct Row {
    const char* name;
    std::string root;
  };
  const Row rows[] = {{"unused letter", root}, {"no colon", "C\\"}, {"not a letter", "1:\\"}, {"empty", ""}};
  for (const Row& row : rows) EXPECT_EQ(platform::GetDriveType(row.root), platform::DRIVE_NO_ROOT_DIR) << row.name;
  // For Z: the shift is 'Z' - 'A' = 25. This relies on UnusedDriveLetter returning an upper-case
  // letter, as a lower-case one would shift past the drive bits.
  EXPECT_FALSE(platform::GetLogicalDrives() & (1u << (unused - 'A')));
  EXPECT_EQ(platform::DriveHostFolder(unused), "");
  EXPECT_EQ(platform::VolumeLabel(unused), "");
}

TEST(DrivesWinTest, WindowsKeepsNoWinePrefix) { EXPECT_EQ(platform::WinePrefixFolder(), ""); }

} // namespace
