// Free space by GetDiskFreeSpaceEx, in GetDiskFreeSpaceA's form: the system's own
// GetDiskFreeSpace cuts the counts of a large disk, so the counts are made from the
// byte figures and the cluster size instead. The flush by FlushFileBuffers.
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

namespace {

// NtFlushBuffersFileEx (Windows 8 and later; not in every ntdll, nor in MinGW's
// headers), looked up once.
struct IoStatusBlock {
  union {
    LONG status;
    PVOID pointer;
  };
  ULONG_PTR information;
};
using FlushBuffersFileEx = LONG(WINAPI*)(HANDLE file, ULONG flags, PVOID parameters, ULONG size, IoStatusBlock* status);
constexpr ULONG kFlushNoSync = 0x00000002;  // FLUSH_FLAGS_NO_SYNC: written, the disk's cache left to it

FlushBuffersFileEx FlushEx() {
  static const auto flushEx = reinterpret_cast<FlushBuffersFileEx>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtFlushBuffersFileEx")));
  return flushEx;
}

// The folder's whole volume, as syncfs does it: needs the right to open the
// volume for writing, which only an administrator has.
bool FlushVolume(const std::string& hostFolder) {
  wchar_t root[MAX_PATH];
  if (!GetVolumePathNameW(Wide(hostFolder).c_str(), root, MAX_PATH)) return false;
  std::wstring name(root);
  if (name.size() != 3 || name[1] != L':') return false;  // a drive letter's volume only
  HANDLE volume = CreateFileW((L"\\\\.\\" + name.substr(0, 2)).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (volume == INVALID_HANDLE_VALUE) return false;
  const bool flushed = FlushFileBuffers(volume) != 0;
  CloseHandle(volume);
  return flushed;
}

// Flushes one file, fully or without asking the disk to empty its cache. A flush
// needs the file open for writing: a read-only one loses that attribute
// meanwhile.
bool FlushFile(const std::wstring& path, bool full) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
  if (readOnly) SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool flushed = false;
  if (file != INVALID_HANDLE_VALUE) {
    IoStatusBlock status{};
    flushed = full || !FlushEx() ? FlushFileBuffers(file) != 0 : FlushEx()(file, kFlushNoSync, nullptr, 0, &status) >= 0;
    CloseHandle(file);
  }
  if (readOnly) SetFileAttributesW(path.c_str(), attributes);
  return flushed;
}

} // namespace

// The volume can be flushed only by an administrator: the files the run wrote are
// the way for everyone else.
bool SystemFlushTakesFiles() { return true; }

bool FlushWrittenFiles(const std::string& hostFolder, const std::vector<std::string>& files) {
  if (files.empty() || FlushVolume(hostFolder)) return true;
  bool flushed = true;
  for (std::size_t i = 0; i < files.size(); ++i) flushed = FlushFile(Wide(files[i]), i + 1 == files.size()) && flushed;
  return flushed;
}

} // namespace platform
