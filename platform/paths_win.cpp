// Windows path text <-> host path on Windows: the host path is the full Windows path
// itself, with forward slashes as separators (as Qt and the C runtime also take
// them). The file system matches names without regard to letter case, so no lookup
// of stored names is needed.
#include "platform/paths.h"

#include <vector>

#include "platform/drives.h"
#include "platform/wide_internal.h"
#include "platform/windows_internal.h"

namespace platform {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::string WithForwardSlashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

// The drive a full path lies on ('A'..'Z'), or 0 for a UNC path.
char DriveOf(const std::wstring& full) {
  if (full.size() >= 2 && full[1] == L':') {
    wchar_t c = full[0];
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
    if (c >= L'A' && c <= L'Z') return static_cast<char>(c);
  }
  return 0;
}

} // namespace

std::string HostPath(std::string_view windowsPath) {
  if (windowsPath.empty()) return {};
  std::wstring wide = Wide(windowsPath);
  // Device and "\\?\" names are no file paths of a disc or an install.
  if (wide.size() >= 4 && IsSeparator(wide[0]) && IsSeparator(wide[1]) && (wide[2] == L'?' || wide[2] == L'.'))
    return {};
  DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  if (char drive = DriveOf(full)) {
    if (!(::GetLogicalDrives() & (1u << (drive - 'A')))) return {};
  } else if (!(full.size() > 2 && IsSeparator(full[0]) && IsSeparator(full[1]))) {
    return {};
  }
  return WithForwardSlashes(Utf8(full));
}

std::string WindowsPath(std::string_view hostPath) {
  bool drive = hostPath.size() >= 3 && hostPath[1] == ':' && (hostPath[2] == '/' || hostPath[2] == '\\');
  bool unc = hostPath.size() > 2 && (hostPath[0] == '/' || hostPath[0] == '\\') &&
             (hostPath[1] == '/' || hostPath[1] == '\\');
  if (!drive && !unc) return {};
  std::string result(hostPath);
  for (char& c : result)
    if (c == '/') c = '\\';
  if (drive && result[0] >= 'a' && result[0] <= 'z') result[0] = static_cast<char>(result[0] - 32);
  // No trailing separator but for a drive root.
  while (result.size() > 3 && result.back() == '\\') result.pop_back();
  return result;
}

std::string ProgramHostFolder() {
  std::string folder = ProgramFolder();
  if (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

std::string ProgramFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      std::wstring exe(buffer.data(), n);
      return Utf8(exe.substr(0, exe.find_last_of(L"\\/") + 1));
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string GetCurrentDirectory() {
  DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return {};
  std::wstring folder(needed, L'\0');
  DWORD length = GetCurrentDirectoryW(needed, folder.data());
  if (length == 0 || length >= needed) return {};
  folder.resize(length);
  return Utf8(folder);
}

bool SetCurrentDirectory(std::string_view windowsPath) {
  std::string host = HostPath(windowsPath);
  return !host.empty() && SetCurrentDirectoryW(Wide(host).c_str()) != 0;
}

} // namespace platform
