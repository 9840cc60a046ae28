// Free space by GetDiskFreeSpaceEx, in GetDiskFreeSpaceA's form: the system's own
// GetDiskFreeSpace cuts the counts of a large disk, so the counts are made from the
// byte figures and the cluster size instead.
#include "platform/disk.h"

#include <string>

#include "platform/disk_internal.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/wide_internal.h"
#include "platform/windows_internal.h"

namespace platform {
std::optional<DiskFreeSpace> MeasureDiskFreeSpace(std::string_view rootPath) {
  if (rootPath.size() < 2 || rootPath[1] != ':') return std::nullopt;
  std::string host = HostPath(rootPath);
  if (host.empty() || !DirectoryExists(rootPath)) return std::nullopt;
  if (host.back() != '/') host += '/';
  std::wstring folder = Wide(host);
  ULARGE_INTEGER available{}, total{}, free{};
  if (!GetDiskFreeSpaceExW(folder.c_str(), &available, &total, &free)) return std::nullopt;
  std::wstring root = Wide(host.substr(0, 3));
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
  std::uint64_t clusterBytes = 4096;
  if (GetDiskFreeSpaceW(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters) &&
      sectorsPerCluster && bytesPerSector)
    clusterBytes = static_cast<std::uint64_t>(sectorsPerCluster) * bytesPerSector;
  return DiskFreeSpaceFromBlocks(clusterBytes, available.QuadPart / clusterBytes, total.QuadPart / clusterBytes);
}

} // namespace platform
