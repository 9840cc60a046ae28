#pragma once
// Free space of a drive, as GetDiskFreeSpaceA reports it; and what a run wrote
// put through to the disk.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Puts what was written below the host folder `hostFolder` through to the disk,
// so that it survives a power cut; `files` are the files written there (host
// paths). Linux: syncfs of the folder's file system. Windows: FlushFileBuffers of
// the folder's volume where the program may open it (as an administrator), else
// of each file, all but the last with NtFlushBuffersFileEx's FLUSH_FLAGS_NO_SYNC
// where the system has it (the data and the file system's records are written,
// and the disk is asked to empty its own cache once, by the last). False when the
// system says that something could not be written.
bool FlushToDisk(const std::string& hostFolder, const std::vector<std::string>& files);

// True when FlushToDisk needs `files`: Windows flushes file by file, Linux the whole
// file system, so a run there need not keep the list. A test's hook sees the list on
// every system.
bool FlushTakesFiles();

// Seam for tests: replaces the flush (a run's order of steps, a failing disk).
// Returns the previous hook; an empty hook restores the real flush.
using FlushToDiskHook = std::function<bool(const std::string& hostFolder, const std::vector<std::string>& files)>;
FlushToDiskHook SetFlushToDiskHook(FlushToDiskHook hook);

} // namespace platform
