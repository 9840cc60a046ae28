// The process's one list of small icons, the same on every system: each system
// says only how a name in the list becomes an icon (shell_internal.h).
#include "platform/shell.h"

#include <QApplication>
#include <QStyle>

#include "platform/shell_internal.h"

namespace platform {
namespace {

// The style's own picture for a name the system has no icon for.
QIcon StyleIcon(const std::string& name) {
  QStyle* style = QApplication::style();
  if (!style) return {};
  QStyle::StandardPixmap which = QStyle::SP_DirIcon;
  if (name == "folder-open") which = QStyle::SP_DirOpenIcon;
  else if (name == "drive-harddisk") which = QStyle::SP_DriveHDIcon;
  else if (name == "drive-removable-media") which = QStyle::SP_DriveFDIcon;
  else if (name == "media-optical") which = QStyle::SP_DriveCDIcon;
  else if (name == "network-server") which = QStyle::SP_DriveNetIcon;
  else if (name == "text-x-generic") which = QStyle::SP_FileIcon;
  return style->standardIcon(which);
}

} // namespace

QIcon ShellImageList::Icon(int index) const {
  if (index < 0 || index >= Count()) return {};
  return icons_[static_cast<size_t>(index)];
}

int ShellImageList::IndexOf(const std::string& name) {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  QIcon icon = SystemShellIcon(name);
  if (icon.isNull()) icon = StyleIcon(name);
  names_.push_back(name);
  icons_.push_back(icon);
  return Count() - 1;
}

ShellImageList& SystemSmallImageList() {
  static ShellImageList list;
  return list;
}

} // namespace platform
