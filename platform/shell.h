#pragma once
// The shell's display names and small icons (SHGetFileInfoA behaviour).
//
// One image list of small icons exists for the whole process; every caller gets
// the same object and never owns it. Icons come from the desktop's icon theme
// (with the Adwaita theme, and the style's own icons, as fall-backs) and are added
// to the list the first time a query needs them, so an index stays valid for the
// life of the process.
#include <QIcon>
#include <QSize>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr unsigned SHGFI_SMALLICON = 0x0001;
constexpr unsigned SHGFI_OPENICON = 0x0002;
constexpr unsigned SHGFI_DISPLAYNAME = 0x0200;
constexpr unsigned SHGFI_SYSICONINDEX = 0x4000;

// The process's one list of small icons (the system image list).
class ShellImageList {
public:
  ShellImageList(const ShellImageList&) = delete;
  ShellImageList& operator=(const ShellImageList&) = delete;

  int Count() const { return static_cast<int>(icons_.size()); }
  // The icon at an index; a null icon for an index out of range.
  QIcon Icon(int index) const;
  QSize IconSize() const { return {16, 16}; }
  // Index of the themed icon of that name, adding it on first use.
  int IndexOf(const std::string& themeName);

private:
  friend ShellImageList& SystemSmallImageList();
  ShellImageList() = default;
  std::vector<std::string> names_;
  std::vector<QIcon> icons_;
};

// The shared list; needs the QGuiApplication to exist.
ShellImageList& SystemSmallImageList();

struct SHFILEINFO {
  int iIcon = 0;            // index into SystemSmallImageList()
  std::string displayName;  // UTF-8
};

// SHGetFileInfoA for a Windows path. With SHGFI_SYSICONINDEX the result is the
// shared image list (null when the path cannot be described); info receives the
// small icon index (the open icon with SHGFI_OPENICON) and, with
// SHGFI_DISPLAYNAME, the display name. The empty path only yields the list.
// Display names: a drive root ("C:\" or "C:") shows its volume label, else its
// kind ("Local Disk", "CD Drive", "Removable Disk", "Network Drive", "RAM Disk"),
// followed by " (C:)"; any other path shows its last name as the file system
// holds it.
ShellImageList* SHGetFileInfo(std::string_view windowsPath, SHFILEINFO* info, unsigned flags);

} // namespace platform
