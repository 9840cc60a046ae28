// Free space by GetDiskFreeSpaceEx, and letter case as Windows file systems ignore it.
#include <gtest/gtest.h>

#include "platform/casefold.h"
#include "platform/disk.h"
#include "tests/platform/windows/wintest.h"

#include "platform/windows_internal.h"

namespace {

std::uint64_t Bytes(const platform::DiskFreeSpace& s, std::uint32_t clusters) {
  // The first factor is widened so that the product is worked out in 64 bits: 8 sectors of 512
  // bytes in 1048576 clusters are already 2^32 bytes, one more than 32 bits can hold.
  return std::uint64_t{s.sectorsPerCluster} * s.bytesPerSector * clusters;
}

TEST(DiskWinTest, FreeSpaceOfARootOrAFolderAgreesWithTheSystem) {
  wintest::TempFolder temp;
  ULARGE_INTEGER available{}, total{}, free{};
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &available, &total, &free));
  // Each total is compared with that of C:, so the temporary folder has to lie on that drive.
  for (const std::string& path : {std::string("C:\\"), std::string("c:"), temp.path() + "\\"}) {
    auto space = platform::GetDiskFreeSpace(path);
    ASSERT_TRUE(space) << path;
    ASSERT_GT(space->sectorsPerCluster * space->bytesPerSector, 0u) << path;
    EXPECT_LE(space->freeClusters, space->totalClusters) << path;
    // Whole clusters of what the system says, give or take what others wrote since.
    std::uint64_t cluster = Bytes(*space, 1);
    // The cluster count is rounded down: with clusters of 4096 bytes, a total of 10000 gives 2,
    // and 8192 <= 10000 < 12288.
    EXPECT_LE(Bytes(*space, space->totalClusters), total.QuadPart) << path;
    EXPECT_GT(Bytes(*space, space->totalClusters) + cluster, total.QuadPart) << path;
  }
  char unused = wintest::UnusedDriveLetter();
  EXPECT_FALSE(platform::GetDiskFreeSpace(std::string(1, unused) + ":\\"));
  EXPECT_FALSE(platform::GetDiskFreeSpace(temp.path() + "\\missing\\"));
}

// The files a run wrote are flushed, a read-only one too (it keeps its attribute
// and its bytes).
TEST(DiskWinTest, FlushToDiskFlushesEveryFileWritten) {
  wintest::TempFolder temp;
  const std::string plain = temp.write("a.dat", "level 1"), locked = temp.write("b.dat", "level 2");
  const std::wstring lockedWide(locked.begin(), locked.end());
  ASSERT_TRUE(SetFileAttributesW(lockedWide.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(platform::FlushToDisk(temp.path(), {plain, locked}));
  EXPECT_EQ(GetFileAttributesW(lockedWide.c_str()) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
  // Windows refuses to delete a read-only file, so the attribute is cleared before the temporary
  // folder goes.
  SetFileAttributesW(lockedWide.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(CaseFoldWinTest, LettersMatchAsWindowsFileSystemsMatchThem) {
  struct Row {
    const char* name;
    const char* a;
    const char* b;
    bool equal;
  };
  // In the sharp s row the literal is split because the hex escape would otherwise take the e as a
  // further digit. In the last row the byte 8F makes the text invalid UTF-8, so even the ASCII
  // letters SA and sa stay different.
  const Row rows[] = {
      {"ASCII", "Data\\Sound", "DATA\\SOUND", true},
      {"Latin-1 letters", "\xc3\x84pple \xc3\xb6l", "\xc3\xa4PPLE \xc3\x96L", true},
      {"Greek", "\xce\xa3\xce\x9f\xce\xa6\xce\x99\xce\x91", "\xcf\x83\xce\xbf\xcf\x86\xce\xb9\xce\xb1", true},
      {"Cyrillic", "\xd0\x94\xd0\x90", "\xd0\xb4\xd0\xb0", true},
      {"one letter for one: sharp s stays apart from SS", "stra\xc3\x9f" "e", "STRASSE", false},
      {"different letters", "\xc3\xa4pple", "apple", false},
      {"not UTF-8: bytes match exactly", "\x8fsa", "\x8fsa", true},
      {"not UTF-8: no folding", "\x8fSA", "\x8fsa", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(platform::EqualsIgnoringCase(row.a, row.b), row.equal) << row.name;
    // Both ways must agree: texts that compare equal have to give the same folded text.
    EXPECT_EQ(platform::FoldCase(row.a) == platform::FoldCase(row.b), row.equal) << row.name;
  }
}

} // namespace
