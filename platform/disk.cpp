// Free space in GetDiskFreeSpaceA's form, and the flush of what a run wrote, the
// same on every system: the figures from a host file system's blocks, and the
// test seams in front of the measurement and of the flush.
#include "platform/disk.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <utility>

#include "platform/disk_internal.h"

namespace platform {
namespace {

// Turns block counts into 32-bit cluster figures, and passes measurements and flushes to a hook
// or, without one, to the system's function. Both hooks share this mutex. A caller copies the hook
// under the lock and runs the copy unlocked, so a hook may itself be replaced while it runs.
std::mutex hookMutex;
DiskFreeSpaceHook& Hook() {
  static DiskFreeSpaceHook hook;
  return hook;
}
FlushToDiskHook& FlushHook() {
  static FlushToDiskHook hook;
  return hook;
}

} // namespace


DiskFreeSpace DiskFreeSpaceFromBlocks(std::uint64_t blockSize, std::uint64_t freeBlocks,
                                      std::uint64_t totalBlocks) {
  constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
  if (blockSize == 0 || blockSize > kMax32) return {};
  // A 4096-byte block becomes 8 sectors of 512; a 1000-byte block stays one sector of 1000.
  std::uint64_t bytesPerSector = blockSize % 512 == 0 ? 512 : blockSize;
  std::uint64_t sectorsPerCluster = blockSize / bytesPerSector;
  if (freeBlocks > totalBlocks) totalBlocks = freeBlocks;
  // With 4096-byte blocks and 2^33 in total, two rounds leave 2^31 clusters of 32 sectors. The
  // second condition stops the doubling before a cluster's byte size passes 32 bits; halving drops
  // an odd block.
  while (totalBlocks > kMax32 && sectorsPerCluster * bytesPerSector <= kMax32 / 2) {
    sectorsPerCluster *= 2;
    freeBlocks /= 2;
    totalBlocks /= 2;
  }
  DiskFreeSpace space;
  space.sectorsPerCluster = static_cast<std::uint32_t>(sectorsPerCluster);
  space.bytesPerSector = static_cast<std::uint32_t>(bytesPerSector);
  // Counts still too large when the cluster size has reached its bound are capped at 4294967295.
  space.freeClusters = static_cast<std::uint32_t>(std::min(freeBlocks, kMax32));
  space.totalClusters = static_cast<std::uint32_t>(std::min(totalBlocks, kMax32));
  return space;
}

std::optional<DiskFreeSpace> GetDiskFreeSpace(std::string_view rootPath) {
  DiskFreeSpaceHook hook;
  {
    std::lock_guard lock(hookMutex);
    hook = Hook();
  }
  if (hook) return hook(rootPath);
  return MeasureDiskFreeSpace(rootPath);
}

DiskFreeSpaceHook SetDiskFreeSpaceHook(DiskFreeSpaceHook hook) {
  std::lock_guard lock(hookMutex);
  return std::exchange(Hook(), std::move(hook));
}

bool FlushToDisk(const std::string& hostFolder, const std::vector<std::string>& files) {
  FlushToDiskHook hook;
  {
    std::lock_guard lock(hookMutex);
    hook = FlushHook();
  }
  return hook ? hook(hostFolder, files) : FlushWrittenFiles(hostFolder, files);
}

bool FlushTakesFiles() {
  std::lock_guard lock(hookMutex);
  // A set hook counts as needing the list, whatever the system's own flush uses.
  return FlushHook() || SystemFlushTakesFiles();
}

FlushToDiskHook SetFlushToDiskHook(FlushToDiskHook hook) {
  std::lock_guard lock(hookMutex);
  return std::exchange(FlushHook(), std::move(hook));
}

} // namespace platform
