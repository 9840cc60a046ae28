// Mounted discs on Windows: the CD-ROM drives, as GetDriveType reports them.
#include "platform/discs.h"

#include "platform/drives.h"

namespace platform {

std::vector<std::string> DiscMountFolders() {
  std::vector<std::string> folders;
  const std::uint32_t drives = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    const std::string root = {static_cast<char>('A' + i), ':', '\\'};
    if ((drives & (1u << i)) && GetDriveType(root) == DRIVE_CDROM) folders.push_back(root);
  }
  return folders;
}

} // namespace platform
