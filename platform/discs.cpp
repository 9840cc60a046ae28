// Mounted discs, the same on every system: the CD-ROM drives, then the folders of
// the desktop's mount places that the system has.
#include "platform/discs.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/discs_internal.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace platform {
namespace {

// Gathers disc folders as Windows paths ending in a backslash, and supplies the mount table from a
// replaceable hook or from the system. The mutex guards the hook, which is copied or swapped under
// the lock and called outside it. Setting a hook also reloads the drive map.
std::mutex hookMutex;
MountTableHook mountTableHook;

} // namespace

std::vector<std::string> DiscMountFolders() {
  std::vector<std::string> folders;
  auto add = [&](std::string windowsFolder) {
    if (windowsFolder.empty()) return;
    if (windowsFolder.back() != '\\') windowsFolder += '\\';
    // Compared once the backslash is there, so "E:\X" and "E:\X\" count as one folder; case still
    // matters.
    if (std::find(folders.begin(), folders.end(), windowsFolder) == folders.end())
      folders.push_back(std::move(windowsFolder));
  };
  const std::uint32_t drives = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    const std::string root = {static_cast<char>('A' + i), ':', '\\'};
    // Bit 0 stands for A:, so mask 8 (bit 3) gives "D:\".
    if ((drives & (1u << i)) && GetDriveType(root) == DRIVE_CDROM) add(root);
  }
  for (std::string& folder : MountPlaceFolders()) add(std::move(folder));
  return folders;
}

std::vector<std::string> DiscMountPlaces() {
  std::vector<std::string> places;
  for (const std::string& place : MountPlaces()) {
    std::string windowsFolder = WindowsPath(place);
    if (windowsFolder.empty() || !DirectoryExists(windowsFolder)) continue;
    if (windowsFolder.back() != '\\') windowsFolder += '\\';
    places.push_back(std::move(windowsFolder));
  }
  return places;
}

std::string MountTable() {
  MountTableHook hook;
  {
    std::lock_guard lock(hookMutex);
    hook = mountTableHook;
  }
  return hook ? hook() : SystemMountTable();
}

MountTableHook SetMountTableHook(MountTableHook hook) {
  MountTableHook previous;
  {
    std::lock_guard lock(hookMutex);
    previous = std::exchange(mountTableHook, std::move(hook));
  }
  // Done after the lock is released: the reload may call MountTable(), which takes the same
  // non-recursive mutex.
  ReloadDriveMap();
  return previous;
}

} // namespace platform
