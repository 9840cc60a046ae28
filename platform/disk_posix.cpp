#include "platform/disk.h"

#include <fcntl.h>
#include <string>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/disk_internal.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace platform {
namespace {

// The host folder to measure: the drive's folder for a root, the folder itself
// for a deeper path. Empty when there is nothing to measure.
std::string HostFolderToMeasure(std::string_view rootPath) {
  if (rootPath.size() < 2 || rootPath[1] != ':') return {};
  char letter = rootPath[0];
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return {};
  std::string_view rest = rootPath.substr(2);
  bool root = rest.empty() || rest == "\\" || rest == "/";
  if (root) return DriveHostFolder(letter);
  if (!DirectoryExists(rootPath)) return {};
  return HostPath(rootPath);
}

} // namespace

std::optional<DiskFreeSpace> MeasureDiskFreeSpace(std::string_view rootPath) {
  std::string folder = HostFolderToMeasure(rootPath);
  if (folder.empty()) return std::nullopt;
  struct statvfs st;
  if (::statvfs(folder.c_str(), &st) != 0) return std::nullopt;
  std::uint64_t blockSize = st.f_frsize ? st.f_frsize : st.f_bsize;
  return DiskFreeSpaceFromBlocks(blockSize, st.f_bavail, st.f_blocks);
}

// The whole file system the folder lies on: one call, whatever the run wrote.
bool FlushWrittenFiles(const std::string& hostFolder, const std::vector<std::string>&) {
  const int folder = ::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const bool flushed = ::syncfs(folder) == 0;
  ::close(folder);
  return flushed;
}

bool SystemFlushTakesFiles() { return false; }

} // namespace platform
