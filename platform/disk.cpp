// Free-space figures in GetDiskFreeSpaceA's form, the same on every system.
#include "platform/disk.h"

#include <algorithm>
#include <limits>

namespace platform {

DiskFreeSpace DiskFreeSpaceFromBlocks(std::uint64_t blockSize, std::uint64_t freeBlocks,
                                      std::uint64_t totalBlocks) {
  constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
  if (blockSize == 0 || blockSize > kMax32) return {};
  std::uint64_t bytesPerSector = blockSize % 512 == 0 ? 512 : blockSize;
  std::uint64_t sectorsPerCluster = blockSize / bytesPerSector;
  if (freeBlocks > totalBlocks) totalBlocks = freeBlocks;
  while (totalBlocks > kMax32 && sectorsPerCluster * bytesPerSector <= kMax32 / 2) {
    sectorsPerCluster *= 2;
    freeBlocks /= 2;
    totalBlocks /= 2;
  }
  DiskFreeSpace space;
  space.sectorsPerCluster = static_cast<std::uint32_t>(sectorsPerCluster);
  space.bytesPerSector = static_cast<std::uint32_t>(bytesPerSector);
  space.freeClusters = static_cast<std::uint32_t>(std::min(freeBlocks, kMax32));
  space.totalClusters = static_cast<std::uint32_t>(std::min(totalBlocks, kMax32));
  return space;
}

} // namespace platform
