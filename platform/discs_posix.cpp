// Mounted discs on Linux: the drive map's CD-ROM drives, then the folders the
// desktop mounts media on.
#include "platform/discs.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/drives.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::string UserName() {
  if (const char* user = std::getenv("USER"); user && *user) return user;
  const passwd* entry = ::getpwuid(::getuid());
  return entry && entry->pw_name ? entry->pw_name : std::string();
}

std::vector<std::string> MountRoots() {
  std::vector<std::string> roots;
  if (const char* listed = std::getenv("CDMENU_MOUNT_ROOTS")) {
    std::string text = listed;
    for (size_t pos = 0; pos <= text.size();) {
      size_t end = std::min(text.find(':', pos), text.size());
      if (end > pos) roots.push_back(text.substr(pos, end - pos));
      pos = end + 1;
    }
    return roots;
  }
  std::string user = UserName();
  if (!user.empty()) roots = {"/media/" + user, "/run/media/" + user};
  return roots;
}

// The folders inside a mount place, sorted by name so the order is stable.
std::vector<std::string> FoldersIn(const std::string& root) {
  std::vector<std::string> folders;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root, ec))
    if (entry.is_directory(ec)) folders.push_back(entry.path().string());
  std::sort(folders.begin(), folders.end());
  return folders;
}

} // namespace

std::vector<std::string> DiscMountFolders() {
  std::vector<std::string> folders;
  auto add = [&](std::string windowsFolder) {
    if (windowsFolder.empty()) return;
    if (windowsFolder.back() != '\\') windowsFolder += '\\';
    if (std::find(folders.begin(), folders.end(), windowsFolder) == folders.end())
      folders.push_back(std::move(windowsFolder));
  };
  const std::uint32_t drives = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    const std::string root = {static_cast<char>('A' + i), ':', '\\'};
    if ((drives & (1u << i)) && GetDriveType(root) == DRIVE_CDROM) add(root);
  }
  for (const std::string& root : MountRoots())
    for (const std::string& folder : FoldersIn(root)) add(WindowsPath(folder));
  return folders;
}

} // namespace platform
