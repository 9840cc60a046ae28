// Files and folders by Windows path through the Win32 calls themselves.
#include "platform/files.h"

#include <algorithm>

#include "platform/drives.h"
#include "platform/files_internal.h"
#include "platform/paths.h"
#include "platform/wide_internal.h"
#include "platform/windows_internal.h"

namespace platform {
namespace {

std::wstring HostWide(std::string_view windowsPath) {
  std::string host = HostPath(windowsPath);
  return host.empty() ? std::wstring() : Wide(host);
}

HANDLE AsHandle(std::intptr_t native) { return reinterpret_cast<HANDLE>(native); }

} // namespace

std::uint32_t GetFileAttributes(std::string_view windowsPath) {
  std::wstring host = HostWide(windowsPath);
  if (host.empty()) return INVALID_FILE_ATTRIBUTES;
  return ::GetFileAttributesW(host.c_str());
}

namespace {

// The search over "<folder>\*.*": every entry, or folders only, which the file
// system may then leave out of the search itself.
std::vector<FindData> Search(std::string_view windowsFolder, bool foldersOnly) {
  std::vector<FindData> found;
  std::wstring host = HostWide(windowsFolder);
  if (host.empty()) return found;
  if (host.back() != L'/' && host.back() != L'\\') host += L'\\';
  host += L"*.*";
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileExW(host.c_str(), FindExInfoBasic, &data,
                                   foldersOnly ? FindExSearchLimitToDirectories : FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return found;
  do {
    bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::wstring_view name = data.cFileName;
    if (foldersOnly && (!folder || name == L"." || name == L"..")) continue;
    std::uint64_t size = folder ? 0 : (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    found.push_back({Utf8(data.cFileName), data.dwFileAttributes, size});
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return found;
}

} // namespace

std::vector<FindData> FindFiles(std::string_view windowsFolder) { return Search(windowsFolder, false); }

// The attributes come with each entry of the search.
std::vector<FindData> ListFolders(const std::string& windowsFolder) { return Search(windowsFolder, true); }

bool CreateDirectory(std::string_view windowsPath) {
  if (windowsPath.find_first_of("*?\"<>|") != std::string_view::npos) return false;  // invalid in Windows names
  std::string host = HostPath(windowsPath);
  if (host.empty()) return false;
  return CreateDirectoryW(Wide(host).c_str(), nullptr) != 0;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (native_ != -1) CloseHandle(AsHandle(native_));
    native_ = std::exchange(other.native_, -1);
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (native_ != -1) CloseHandle(AsHandle(native_));
}

// Only files on a disk: a folder is no file (CreateFile refuses one without backup
// semantics), and a pipe or a device could block or never end.
FileHandle OpenHostFile(const std::string& hostPath) {
  if (hostPath.empty()) return {};
  HANDLE file = CreateFileW(Wide(hostPath).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return {};
  }
  return FileHandle(reinterpret_cast<std::intptr_t>(file));
}

std::optional<std::vector<char>> ReadWholeFile(const FileHandle& file) {
  if (!file.IsOpen()) return std::nullopt;
  HANDLE handle = AsHandle(file.Native());
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle, &size)) return std::nullopt;
  // The size is a first guess: the file may grow or shrink while it is read.
  std::vector<char> data(static_cast<std::size_t>(size.QuadPart > 0 ? size.QuadPart : 0) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == data.size()) data.resize(data.size() * 2);
    // Each read says its own offset, so the handle's position does not matter.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(used);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(used) >> 32);
    DWORD want = static_cast<DWORD>(std::min<std::size_t>(data.size() - used, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(handle, data.data() + used, want, &got, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return std::nullopt;
    }
    if (got == 0) break;
    used += got;
  }
  data.resize(used);
  return data;
}

std::optional<std::uint64_t> FileSize(const FileHandle& file) {
  LARGE_INTEGER size{};
  if (!file.IsOpen() || !GetFileSizeEx(AsHandle(file.Native()), &size)) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

std::size_t ReadFileAt(const FileHandle& file, std::uint64_t offset, void* buffer, std::size_t size) {
  if (!file.IsOpen()) return 0;
  auto* bytes = static_cast<char*>(buffer);
  std::size_t used = 0;
  while (used < size) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset + used);
    at.OffsetHigh = static_cast<DWORD>((offset + used) >> 32);
    DWORD got = 0;
    DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - used, 1u << 30));
    if (!ReadFile(AsHandle(file.Native()), bytes + used, want, &got, &at) || got == 0) break;
    used += got;
  }
  return used;
}

} // namespace platform
