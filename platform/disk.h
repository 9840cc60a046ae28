#pragma once
// Free space of a drive, as GetDiskFreeSpaceA reports it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

// Sizes are given in clusters; bytes = sectorsPerCluster * bytesPerSector * clusters.
struct DiskFreeSpace {
  std::uint32_t sectorsPerCluster = 0;
  std::uint32_t bytesPerSector = 0;
  std::uint32_t freeClusters = 0;   // free clusters the user may fill
  std::uint32_t totalClusters = 0;
};

// GetDiskFreeSpaceA for a drive root ("C:\", or "C:", any case) or a folder on a
// drive ("C:\GAMES\"), measured on the host folder the drive map gives it. Large
// disks are described with larger clusters, so the counts fit 32 bits. Nothing
// when the drive is not mapped or the folder cannot be measured.
std::optional<DiskFreeSpace> GetDiskFreeSpace(std::string_view rootPath);

// The free-space figures of a host file system (statvfs's fragment size, free
// fragments for the user, and total fragments) put into GetDiskFreeSpaceA's
// form: 512-byte sectors where the fragment size allows, and clusters grown in
// powers of two until both counts fit 32 bits.
DiskFreeSpace DiskFreeSpaceFromBlocks(std::uint64_t blockSize, std::uint64_t freeBlocks,
                                      std::uint64_t totalBlocks);

// Seam for tests: replaces the measurement; the hook gets the path as asked.
// Returns the previous hook; an empty hook restores the real measurement.
using DiskFreeSpaceHook = std::function<std::optional<DiskFreeSpace>(std::string_view rootPath)>;
DiskFreeSpaceHook SetDiskFreeSpaceHook(DiskFreeSpaceHook hook);

} // namespace platform
