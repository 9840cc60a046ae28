// Free space of a drive in GetDiskFreeSpaceA's form.
#include "platform/disk.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "support/testsupport.h"

namespace {

using namespace testing_support;
using platform::DiskFreeSpace;

std::uint64_t FreeBytes(const DiskFreeSpace& s) {
  return std::uint64_t{s.sectorsPerCluster} * s.bytesPerSector * s.freeClusters;
}

TEST(DiskFreeSpaceFromBlocks, FitsTheFiguresInto32Bits) {
  struct Row {
    const char* name;
    std::uint64_t blockSize, freeBlocks, totalBlocks;
    DiskFreeSpace expected;
  };
  const Row rows[] = {
      {"4 KB fragments", 4096, 100, 1000, {8, 512, 100, 1000}},
      {"odd fragment size", 1000, 7, 9, {1, 1000, 7, 9}},
      {"16 TB of 4 KB fragments", 4096, 1ull << 32, 1ull << 32, {16, 512, 1u << 31, 1u << 31}},
      {"free above total", 512, 10, 5, {1, 512, 10, 10}},
      {"no fragment size", 0, 10, 10, {0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DiskFreeSpace s = platform::DiskFreeSpaceFromBlocks(row.blockSize, row.freeBlocks, row.totalBlocks);
    EXPECT_EQ(s.sectorsPerCluster, row.expected.sectorsPerCluster);
    EXPECT_EQ(s.bytesPerSector, row.expected.bytesPerSector);
    EXPECT_EQ(s.freeClusters, row.expected.freeClusters);
    EXPECT_EQ(s.totalClusters, row.expected.totalClusters);
  }
  // Far beyond 4 GB the byte count survives, to within one cluster.
  std::uint64_t bytes = (5ull << 40) + 12345 * 4096ull;
  DiskFreeSpace big = platform::DiskFreeSpaceFromBlocks(4096, bytes / 4096, 1ull << 40);
  std::uint64_t cluster = std::uint64_t{big.sectorsPerCluster} * big.bytesPerSector;
  EXPECT_LE(FreeBytes(big), bytes);
  EXPECT_GT(FreeBytes(big) + cluster, bytes);
}

TEST(GetDiskFreeSpace, MeasuresTheDrivesHostFolder) {
  TempPrefix prefix;
  fs::path c = prefix.addDrive('C', std::string("hd"));
  fs::create_directories(c / "Games");
  struct statvfs st;
  ASSERT_EQ(statvfs(c.c_str(), &st), 0);
  std::uint64_t expected = std::uint64_t{st.f_frsize} * st.f_bavail;
  for (const char* root : {"C:\\", "c:", "C:/", "c:\\games\\"}) {
    SCOPED_TRACE(root);
    auto space = platform::GetDiskFreeSpace(root);
    ASSERT_TRUE(space.has_value());
    // Other programs write to the same disk meanwhile: allow a little drift.
    EXPECT_NEAR(static_cast<double>(FreeBytes(*space)), static_cast<double>(expected), 64.0 * 1024 * 1024);
    EXPECT_GE(space->totalClusters, space->freeClusters);
  }
  for (const char* bad : {"Q:\\", "C:\\Missing\\", "", "\\\\server\\share\\", "1:\\"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(platform::GetDiskFreeSpace(bad).has_value());
  }
}

TEST(GetDiskFreeSpace, RestoringTheHookBringsBackTheRealMeasurement) {
  TempPrefix prefix;
  fs::path c = prefix.addDrive('C', std::string("hd"));
  // A drive the map does not have is answered by the hook alone: the measurement never ran.
  auto previous = platform::SetDiskFreeSpaceHook(
      [](std::string_view) -> std::optional<DiskFreeSpace> { return DiskFreeSpace{1, 1, 42, 43}; });
  EXPECT_TRUE(platform::GetDiskFreeSpace("Q:\\").has_value());
  platform::SetDiskFreeSpaceHook(previous);
  // Restored: the unmapped drive has no free space again, and C: is measured on its folder.
  EXPECT_FALSE(platform::GetDiskFreeSpace("Q:\\").has_value());
  auto space = platform::GetDiskFreeSpace("C:\\");
  ASSERT_TRUE(space.has_value());
  struct statvfs st;
  ASSERT_EQ(statvfs(c.c_str(), &st), 0);
  EXPECT_NEAR(static_cast<double>(FreeBytes(*space)), static_cast<double>(std::uint64_t{st.f_frsize} * st.f_bavail),
              64.0 * 1024 * 1024);
}

// What a run wrote goes through to the disk: the folder's file system is flushed;
// a folder that is gone cannot be, which the caller hears.
TEST(FlushToDisk, FlushesTheFoldersFileSystem) {
  TempDir scratch;
  fs::path file = scratch.write("DATA/LEVELS.DAT", "level 1");
  EXPECT_TRUE(platform::FlushToDisk(scratch.path().string(), {file.string()}));
  EXPECT_FALSE(platform::FlushToDisk((scratch.path() / "gone").string(), {}));
}

} // namespace
