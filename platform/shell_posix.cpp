// The shell's display names and small icons, from the drive map and the desktop's
// icon theme.
#include "platform/shell.h"

#include <QDir>
#include <filesystem>
#include <sys/stat.h>

#include "platform/casefold.h"
#include "platform/drives.h"
#include "platform/paths.h"
#include "platform/shell_internal.h"

namespace platform {
namespace {

// The offscreen and minimal platforms know no desktop theme: look for the icons
// where the desktop keeps them, with Adwaita behind whatever theme is set.
void MakeThemeReachable() {
  // Set before the work is done, so the search paths and theme names are touched at most once per
  // process, whatever the outcome.
  static bool done = false;
  if (done) return;
  done = true;
  if (QIcon::hasThemeIcon("folder")) return;
  QStringList paths = QIcon::themeSearchPaths();
  QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
  if (dataDirs.isEmpty()) dataDirs = "/usr/local/share:/usr/share";
  for (const QByteArray& dir : dataDirs.split(':')) {
    QString icons = QString::fromLocal8Bit(dir) + "/icons";
    // Existing search paths stay in front and are not added twice; "/usr/share" adds
    // "/usr/share/icons" if that folder exists, and an empty entry from "::" is skipped.
    if (!dir.isEmpty() && !paths.contains(icons) && QDir(icons).exists()) paths << icons;
  }
  QIcon::setThemeSearchPaths(paths);
  // Only names still empty are filled in, so a theme the desktop has set keeps its place.
  if (QIcon::fallbackThemeName().isEmpty()) QIcon::setFallbackThemeName("Adwaita");
  if (QIcon::themeName().isEmpty()) QIcon::setThemeName("Adwaita");
}

// Accepts "C:", "c:\" and "C:/" but not "C:\Games"; the size test comes first so that both
// characters may be read.
bool IsDriveRoot(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return false;
  char c = path[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return path.size() == 2 || (path.size() == 3 && (path[2] == '\\' || path[2] == '/'));
}

// A RAM disk shares the hard disk picture. StyleIcon in shell.cpp compares against these same
// names, and one it does not know gets the folder picture.
std::string DriveIconName(unsigned type) {
  switch (type) {
    case DRIVE_REMOVABLE: return "drive-removable-media";
    case DRIVE_CDROM: return "media-optical";
    case DRIVE_REMOTE: return "network-server";
    default: return "drive-harddisk";
  }
}

std::string DriveKind(unsigned type) {
  switch (type) {
    case DRIVE_REMOVABLE: return "Removable Disk";
    case DRIVE_CDROM: return "CD Drive";
    case DRIVE_REMOTE: return "Network Drive";
    case DRIVE_RAMDISK: return "RAM Disk";
    default: return "Local Disk";
  }
}

std::string_view TrimSeparators(std::string_view path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
  return path;
}

// Without any separator the whole text is the name.
std::string_view LastName(std::string_view path) {
  auto cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

} // namespace

QIcon SystemShellIcon(const std::string& themeName) {
  MakeThemeReachable();
  return QIcon::fromTheme(QString::fromStdString(themeName));
}

// The answer is built in a local and reaches info only at the end, so each early return leaves the
// caller's struct untouched. Without SHGFI_SYSICONINDEX the return is null even on success.
ShellImageList* SHGetFileInfo(std::string_view windowsPath, SHFILEINFO* info, unsigned flags) {
  ShellImageList& list = SystemSmallImageList();
  if (windowsPath.empty()) return (flags & SHGFI_SYSICONINDEX) ? &list : nullptr;
  SHFILEINFO result;
  std::string icon;
  if (IsDriveRoot(windowsPath)) {
    char letter = AsciiUpper(windowsPath[0]);
    std::string root = {letter, ':', '\\'};
    unsigned type = GetDriveType(root);
    // A drive of unknown type is still described when the drive map gives it a host folder;
    // DriveKind then calls it "Local Disk".
    if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN) {
      if (DriveHostFolder(letter).empty()) return nullptr;
    }
    if (flags & SHGFI_DISPLAYNAME) {
      std::string label = VolumeLabel(letter);
      // With the label "GAMES" drive D shows "GAMES (D:)"; a CD drive without a label shows "CD
      // Drive (D:)".
      result.displayName = (label.empty() ? DriveKind(type) : label) + " (" + letter + ":)";
    }
    icon = DriveIconName(type);
  } else {
    std::string_view trimmed = TrimSeparators(windowsPath);
    // A trailing backslash names a folder; otherwise the file system says which.
    bool folder = trimmed.size() != windowsPath.size();
    // "C:\New\" is taken as a folder without looking at the disk, while "C:\New" must exist. stat
    // follows symbolic links, so a link to a directory counts as a folder.
    if (!folder) {
      std::string host = HostPath(trimmed);
      struct stat st;
      if (host.empty() || ::stat(host.c_str(), &st) != 0) return nullptr;
      folder = S_ISDIR(st.st_mode);
    }
    if (flags & SHGFI_DISPLAYNAME) {
      // The host path holds the name as stored when the entry exists, and the
      // name as given when it does not.
      std::string host = HostPath(trimmed);
      // The view points into host or the caller's path, so it is copied into displayName while
      // host is still alive.
      std::string_view name = host.empty() ? LastName(trimmed) : std::string_view(host);
      if (!host.empty()) {
        auto slash = name.rfind('/');
        if (slash != std::string_view::npos) name = name.substr(slash + 1);
      }
      result.displayName = std::string(name);
    }
    icon = !folder ? "text-x-generic" : (flags & SHGFI_OPENICON) ? "folder-open" : "folder";
  }
  // Asked for only when wanted, because IndexOf adds an icon to the shared list on a name's first
  // use.
  if (flags & SHGFI_SYSICONINDEX) result.iIcon = list.IndexOf(icon);
  if (info) *info = std::move(result);
  return (flags & SHGFI_SYSICONINDEX) ? &list : nullptr;
}

} // namespace platform
