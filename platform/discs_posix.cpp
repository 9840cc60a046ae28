// The desktop's mount places on Linux: the folders udisks mounts a user's media in;
// and the system's mount table.
#include "platform/discs_internal.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/hostfiles_internal.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::string UserName() {
  if (const char* user = std::getenv("USER"); user && *user) return user;
  const passwd* entry = ::getpwuid(::getuid());
  return entry && entry->pw_name ? entry->pw_name : std::string();
}

} // namespace

std::vector<std::string> MountPlaces() {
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

namespace {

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

std::string SystemMountTable() {
  auto bytes = ReadWholeHostFile("/proc/mounts");
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::vector<std::string> MountPlaceFolders() {
  std::vector<std::string> folders;
  for (const std::string& root : MountPlaces())
    for (const std::string& folder : FoldersIn(root)) folders.push_back(WindowsPath(folder));
  return folders;
}

} // namespace platform
