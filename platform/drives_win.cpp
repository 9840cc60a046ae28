// Drives as Windows reports them: GetLogicalDrives, GetDriveType and
// GetVolumeInformation. The host folder of a drive is its root ("C:/").
#include "platform/drives.h"

#include "platform/casefold.h"
#include "platform/wide_internal.h"
#include "platform/windows_internal.h"

namespace platform {
namespace {

int LetterIndex(char letter) {
  letter = AsciiUpper(letter);
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1;
}

std::wstring Root(char letter) { return {static_cast<wchar_t>(AsciiUpper(letter)), L':', L'\\'}; }

} // namespace

std::uint32_t GetLogicalDrives() { return ::GetLogicalDrives(); }

unsigned GetDriveType(std::string_view root) {
  if (root.size() < 2 || root[1] != ':' || LetterIndex(root[0]) < 0) return DRIVE_NO_ROOT_DIR;
  return ::GetDriveTypeW(Root(root[0]).c_str());
}

std::string DriveHostFolder(char letter) {
  int index = LetterIndex(letter);
  if (index < 0 || !(::GetLogicalDrives() & (1u << index))) return {};
  return {AsciiUpper(letter), ':', '/'};
}

std::string VolumeLabel(char letter) {
  if (DriveHostFolder(letter).empty()) return {};
  wchar_t label[MAX_PATH + 1] = {};
  // A drive without a medium has no label; Windows would ask for a disk first.
  UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  BOOL ok = GetVolumeInformationW(Root(letter).c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0);
  SetErrorMode(mode);
  return ok ? Utf8(label) : std::string();
}

// Windows keeps no Wine prefix: the programs see the drives the system has.
std::string WinePrefixFolder() { return {}; }

void ReloadDriveMap() {}

} // namespace platform
