// The shell's display names and small icons from the Windows shell itself
// (SHGetFileInfoW): the system image list's icons are copied into the process's
// list the first time a query needs them.
#include "platform/shell.h"

#include <QImage>
#include <QPixmap>

#include "platform/casefold.h"
#include "platform/paths.h"
#include "platform/shell_internal.h"
#include "platform/wide_internal.h"
#include "platform/windows_internal.h"
#include <commctrl.h>
#include <shellapi.h>
#undef SHFILEINFO
#undef SHGetFileInfo

namespace platform {
namespace {

HIMAGELIST systemList = nullptr;

// Names in the list: "system:<index>" for the system list's icons.
constexpr std::string_view kSystem = "system:";

QIcon SystemIcon(int index) {
  if (!systemList) return {};
  HICON handle = ImageList_GetIcon(systemList, index, ILD_NORMAL);
  if (!handle) return {};
  QIcon icon(QPixmap::fromImage(QImage::fromHICON(handle)));
  DestroyIcon(handle);
  return icon;
}

bool IsDriveRoot(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return false;
  char c = AsciiUpper(path[0]);
  if (c < 'A' || c > 'Z') return false;
  return path.size() == 2 || (path.size() == 3 && (path[2] == '\\' || path[2] == '/'));
}

} // namespace

QIcon SystemShellIcon(const std::string& name) {
  if (name.compare(0, kSystem.size(), kSystem) != 0) return {};
  return SystemIcon(std::stoi(name.substr(kSystem.size())));
}

ShellImageList* SHGetFileInfo(std::string_view windowsPath, SHFILEINFO* info, unsigned flags) {
  ShellImageList& list = SystemSmallImageList();
  if (windowsPath.empty()) return (flags & SHGFI_SYSICONINDEX) ? &list : nullptr;
  std::string path(windowsPath);
  if (IsDriveRoot(path)) path = {AsciiUpper(path[0]), ':', '\\'};
  std::string host = HostPath(path);
  if (host.empty()) return nullptr;
  std::wstring wide = Wide(host);
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  // A trailing backslash names a folder, also one that does not exist yet.
  bool folderByName = !IsDriveRoot(path) && (path.back() == '\\' || path.back() == '/');
  if (!IsDriveRoot(path))
    while (wide.size() > 3 && wide.back() == L'\\') wide.pop_back();
  UINT asked = SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_DISPLAYNAME;
  if (flags & SHGFI_OPENICON) asked |= SHGFI_OPENICON;
  SHFILEINFOW found{};
  DWORD_PTR list_ = SHGetFileInfoW(wide.c_str(), 0, &found, sizeof found, asked);
  if (!list_ && folderByName) {
    asked |= SHGFI_USEFILEATTRIBUTES;
    list_ = SHGetFileInfoW(wide.c_str(), FILE_ATTRIBUTE_DIRECTORY, &found, sizeof found, asked);
  }
  if (!list_) return nullptr;
  systemList = reinterpret_cast<HIMAGELIST>(list_);
  SHFILEINFO result;
  if (flags & SHGFI_DISPLAYNAME) result.displayName = Utf8(found.szDisplayName);
  if (flags & SHGFI_SYSICONINDEX) result.iIcon = list.IndexOf(std::string(kSystem) + std::to_string(found.iIcon));
  if (info) *info = std::move(result);
  return (flags & SHGFI_SYSICONINDEX) ? &list : nullptr;
}

} // namespace platform
