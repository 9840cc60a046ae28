// Files and folders by Windows path, with Windows attribute bits.
#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/drives.h"
#include "platform/files_internal.h"
#include "platform/hostfiles_internal.h"
#include "platform/paths.h"

namespace platform {
namespace {

// The DOS attribute as Samba and Wine keep it: "0x22" in user.DOSATTRIB (Samba may
// follow the text with a NUL and binary data). `kept` becomes false when the file
// system keeps no such attributes at all.
std::uint32_t DosAttribute(const std::string& hostPath, bool* kept = nullptr) {
  char value[256];
  ssize_t n = ::getxattr(hostPath.c_str(), "user.DOSATTRIB", value, sizeof value - 1);
  if (n < 0 && kept && (errno == ENOTSUP || errno == ENOSYS)) *kept = false;
  if (n <= 2) return 0;
  value[n] = '\0';
  if (value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return 0;
  return static_cast<std::uint32_t>(std::strtoul(value + 2, nullptr, 16)) &
         (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
          FILE_ATTRIBUTE_ARCHIVE);
}

// Takes the name apart from the path so that a caller can pass an empty one to switch off the
// leading-dot rule. FILE_ATTRIBUTE_NORMAL is returned only when no other bit is set.
std::uint32_t Attributes(const std::string& hostPath, std::string_view name, const struct stat& st) {
  std::uint32_t attributes = DosAttribute(hostPath);
  if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  if (::access(hostPath.c_str(), W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

std::string_view LastComponent(std::string_view hostPath) {
  auto slash = hostPath.rfind('/');
  return slash == std::string_view::npos ? hostPath : hostPath.substr(slash + 1);
}

// "C:" and "C:\" both have their last non-separator at index 1; "C:\Games" has it at 7. Empty text
// or bare separators give npos, so index 1 is not read then.
bool IsDriveRoot(std::string_view windowsPath) {
  size_t end = windowsPath.find_last_not_of("\\/");
  return end == 1 && windowsPath[1] == ':';
}

} // namespace

std::uint32_t GetFileAttributes(std::string_view windowsPath) {
  std::string host = HostPath(windowsPath);
  struct stat st;
  if (host.empty() || ::stat(host.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
  // A drive root gets no name: a drive mapped to a host folder whose name starts with a dot must
  // not show as hidden.
  return Attributes(host, IsDriveRoot(windowsPath) ? std::string_view() : LastComponent(host), st);
}

std::vector<FindData> FindFiles(std::string_view windowsFolder) {
  std::vector<FindData> found;
  std::string host = HostPath(windowsFolder);
  if (host.empty()) return found;
  DIR* dir = ::opendir(host.c_str());
  if (!dir) return found;
  bool root = IsDriveRoot(windowsFolder);
  if (!root) {
    found.push_back({".", FILE_ATTRIBUTE_DIRECTORY, 0});
    found.push_back({"..", FILE_ATTRIBUTE_DIRECTORY, 0});
  }
  std::string base = host == "/" ? host : host + "/";
  while (dirent* d = ::readdir(dir)) {
    std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    std::string path = base + d->d_name;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) continue;  // a dangling link is no entry
    found.push_back({std::string(name), Attributes(path, name, st),
                     S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size)});
  }
  ::closedir(dir);
  return found;
}

namespace {

// File systems (by device) that keep no extended attributes: not asked again.
bool KeepsDosAttributes(dev_t device, bool keeps = true) {
  static std::mutex mutex;
  static std::set<dev_t> without;
  std::lock_guard lock(mutex);
  if (!keeps) without.insert(device);
  return !without.count(device);
}

} // namespace

std::vector<FindData> ListFolders(const std::string& windowsFolder) {
  std::vector<FindData> found;
  std::string host = HostPath(windowsFolder);
  if (host.empty()) return found;
  DIR* dir = ::opendir(host.c_str());
  if (!dir) return found;
  const int fd = ::dirfd(dir);
  struct stat self;
  struct statvfs volume;
  const bool readOnlyVolume = ::fstatvfs(fd, &volume) == 0 && (volume.f_flag & ST_RDONLY);
  bool dos = ::fstat(fd, &self) == 0 && KeepsDosAttributes(self.st_dev);
  std::string base = host == "/" ? host : host + "/";
  while (dirent* d = ::readdir(dir)) {
    std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    // The entry's type where the listing gives it; a link, or an entry of unknown
    // type, is looked at. What is asked is asked of the entry in the open folder.
    if (d->d_type != DT_DIR) {
      struct stat st;
      if ((d->d_type != DT_UNKNOWN && d->d_type != DT_LNK) || ::fstatat(fd, d->d_name, &st, 0) != 0 ||
          !S_ISDIR(st.st_mode))
        continue;
    }
    std::string path = base + d->d_name;
    bool kept = true;
    std::uint32_t attributes = FILE_ATTRIBUTE_DIRECTORY | (dos ? DosAttribute(path, &kept) : 0);
    if (!kept) dos = KeepsDosAttributes(self.st_dev, false);
    if (name.size() > 1 && name[0] == '.') attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (readOnlyVolume || ::faccessat(fd, d->d_name, W_OK, 0) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
    found.push_back({std::string(name), attributes, 0});
  }
  ::closedir(dir);
  return found;
}

bool CreateDirectory(std::string_view windowsPath) {
  if (windowsPath.find_first_of("*?\"<>|") != std::string_view::npos) return false;  // invalid in Windows names
  std::string host = HostPath(windowsPath);
  if (host.empty()) return false;
  // A drive's own folder is never made by us: a drive without a medium, or one
  // whose target has gone, stays without one.
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (DriveHostFolder(letter) == host) return false;
  // HostPath has already matched existing names regardless of case, so asking for "GAMES" beside
  // "Games" reaches the existing folder and fails. mkdir makes only the last component, hence the
  // failure on a missing parent.
  return ::mkdir(host.c_str(), 0777) == 0;
}

// Only regular files: a folder is no file, and a pipe or a device could block or
// never end.
FileHandle OpenHostFile(const std::string& hostPath) {
  // O_NONBLOCK matters before the type check: opening a pipe without a writer would otherwise wait
  // here. O_CLOEXEC keeps the descriptor out of programs started later.
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  struct stat st;
  // Checks the opened descriptor, not the path, so the file tested is the one that gets read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {};
  }
  return FileHandle(fd);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // Without this test a self-move would close the descriptor and then keep its stale number.
  if (this != &other) {
    if (native_ != -1) ::close(static_cast<int>(native_));
    native_ = std::exchange(other.native_, -1);
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (native_ != -1) ::close(static_cast<int>(native_));
}

std::optional<std::vector<char>> ReadWholeFile(const FileHandle& file) {
  if (!file.IsOpen()) return std::nullopt;
  const int fd = static_cast<int>(file.Native());
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::nullopt;
  // The size is a first guess: the file may grow or shrink while it is read.
  std::vector<char> data(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 1);
  std::size_t used = 0;
  for (;;) {
    // A full buffer must grow first: pread asked for zero bytes returns 0, which would pass for
    // the end of the file. The spare byte usually avoids growth: a 10-byte file gets 11 bytes, the
    // first read fills 10 and the second finds the end.
    if (used == data.size()) data.resize(data.size() * 2);
    // Reading at explicit offsets leaves the handle's own position alone, so the same open file
    // can be read again from its start.
    ssize_t n = ::pread(fd, data.data() + used, data.size() - used, static_cast<off_t>(used));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  data.resize(used);
  return data;
}

std::optional<std::uint64_t> FileSize(const FileHandle& file) {
  struct stat st;
  if (!file.IsOpen() || ::fstat(static_cast<int>(file.Native()), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

std::size_t ReadFileAt(const FileHandle& file, std::uint64_t offset, void* buffer, std::size_t size) {
  if (!file.IsOpen()) return 0;
  auto* bytes = static_cast<char*>(buffer);
  std::size_t used = 0;
  while (used < size) {
    ssize_t n = ::pread(static_cast<int>(file.Native()), bytes + used, size - used, static_cast<off_t>(offset + used));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  return used;
}

std::optional<std::vector<char>> ReadWholeHostFile(const std::string& hostPath) {
  return ReadWholeFile(OpenHostFile(hostPath));
}

} // namespace platform
