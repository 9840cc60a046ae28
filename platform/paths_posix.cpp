// Windows path text <-> host path through the drive map.
#include "platform/paths.h"

#include <climits>
#include <cstdlib>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/casefold.h"
#include "platform/drivemap_internal.h"
#include "platform/drives.h"
#include "platform/folderindex.h"

namespace platform {
namespace {

bool Exists(const std::string& hostPath) {
  struct stat st;
  return ::lstat(hostPath.c_str(), &st) == 0;
}

int DriveIndex(char c) {
  c = AsciiLower(c);
  return c >= 'a' && c <= 'z' ? c - 'a' : -1;
}

std::string HostFolderOf(int drive) {
  auto map = CurrentDriveMap();
  if (!map->folders[drive].empty()) return map->folders[drive];
  // Like Wine's default z:, an unmapped Z: still reaches the host root, so a program
  // that lies outside every drive keeps a usable path of its own.
  return drive == 25 ? "/" : std::string();
}

// Splits "a\b\..\c" into components, resolving "." and ".." without climbing above
// the root. As on Windows, trailing blanks and dots are no part of a name ("Games "
// and "Games." name "Games"); a component of nothing else, like a doubled
// separator, gives no component.
std::vector<std::string> Components(std::string_view text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      while (!part.empty() && (part.back() == ' ' || part.back() == '.')) part.remove_suffix(1);
      if (!part.empty()) parts.emplace_back(part);
    }
    start = end + 1;
  }
  return parts;
}

std::string CurrentHostFolder() {
  std::vector<char> buffer(4096);
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

} // namespace

std::string HostPath(std::string_view windowsPath) {
  if (windowsPath.empty()) return {};
  std::string full;
  bool hasDrive = windowsPath.size() >= 2 && windowsPath[1] == ':' && DriveIndex(windowsPath[0]) >= 0;
  bool rooted = !hasDrive && (windowsPath[0] == '\\' || windowsPath[0] == '/');
  if (rooted && windowsPath.size() > 1 && (windowsPath[1] == '\\' || windowsPath[1] == '/'))
    return {};  // UNC names have no drive to map through
  if (hasDrive) {
    std::string_view rest = windowsPath.substr(2);
    bool driveRooted = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
    std::string current = driveRooted ? std::string() : GetCurrentDirectory();  // only "C:name" needs it
    if (!driveRooted && !current.empty() && AsciiLower(current[0]) == AsciiLower(windowsPath[0]))
      full = current + "\\" + std::string(rest);  // "C:name" is relative to C:'s current folder
    else
      full = std::string(windowsPath.substr(0, 2)) + "\\" + std::string(rest);
  } else {
    std::string current = GetCurrentDirectory();
    if (current.size() < 2) return {};
    full = rooted ? current.substr(0, 2) + std::string(windowsPath)
                  : current + "\\" + std::string(windowsPath);
  }

  int drive = DriveIndex(full[0]);
  std::string host = drive < 0 ? std::string() : HostFolderOf(drive);
  if (host.empty()) return {};
  const std::vector<std::string> parts = Components(std::string_view(full).substr(2));
  // A path written as the file system names it costs one look.
  std::string whole = host;
  for (const std::string& part : parts) whole += (whole == "/" ? "" : "/") + part;
  if (!parts.empty() && Exists(whole)) return whole;
  bool found = true;  // once a component is missing, the rest is taken as given
  for (const std::string& part : parts) {
    std::string candidate = host == "/" ? "/" + part : host + "/" + part;
    if (found && !Exists(candidate)) {
      std::string stored = SharedFolderIndex().Find(host, part);
      if (stored.empty())
        found = false;
      else
        candidate = host == "/" ? "/" + stored : host + "/" + stored;
    }
    host = std::move(candidate);
  }
  return host;
}

std::string WindowsPath(std::string_view hostPath) {
  if (hostPath.empty() || hostPath[0] != '/') return {};
  auto map = CurrentDriveMap();
  int best = -1;
  size_t bestLength = 0;
  auto covers = [&](const std::string& folder) {
    if (folder == "/") return true;
    return hostPath.substr(0, folder.size()) == folder &&
           (hostPath.size() == folder.size() || hostPath[folder.size()] == '/');
  };
  for (int i = 0; i < 26; ++i) {
    const std::string& folder = map->folders[i];
    if (folder.empty() || !covers(folder)) continue;
    size_t length = folder == "/" ? 0 : folder.size();
    if (best < 0 || length > bestLength) best = i, bestLength = length;
  }
  if (best < 0) best = 25, bestLength = 0;  // the implicit Z: of HostFolderOf
  std::string result(1, static_cast<char>('A' + best));
  result += ":";
  std::string_view rest = hostPath.substr(bestLength);
  for (char c : rest) result += c == '/' ? '\\' : c;
  if (result.size() == 2) result += '\\';
  // No trailing separator but for a drive root.
  while (result.size() > 3 && result.back() == '\\') result.pop_back();
  return result;
}

namespace {

// The running program's file: the path it was started by (AT_EXECFN), resolved.
// Started through the program loader ("ld-linux-x86-64.so.2 PROGRAM", as a disc
// without execute permission runs its programs), /proc/self/exe names the loader,
// while the loader hands the program its own path there. Found once, before the
// program changes its current folder.
std::string RunningProgramFile() {
  if (auto started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN))) {
    char resolved[PATH_MAX];
    if (::realpath(started, resolved)) return resolved;
  }
  std::vector<char> buffer(4096);
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  return std::string(buffer.data(), static_cast<size_t>(n));
}

} // namespace

std::string ProgramHostFolder() {
  static const std::string folder = [] {
    std::string file = RunningProgramFile();
    size_t slash = file.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : file.substr(0, slash);
  }();
  return folder;
}

std::string ProgramFolder() {
  std::string host = ProgramHostFolder();
  if (host.empty()) return {};
  std::string folder = WindowsPath(host);
  if (folder.empty()) return {};
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

std::string GetCurrentDirectory() { return WindowsPath(CurrentHostFolder()); }

bool SetCurrentDirectory(std::string_view windowsPath) {
  std::string host = HostPath(windowsPath);
  return !host.empty() && ::chdir(host.c_str()) == 0;
}

} // namespace platform
