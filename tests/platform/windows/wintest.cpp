/*
 * Gives the Windows tests their surroundings by calling the system directly, not the platform
 * functions under test. A TempFolder claims a new folder when constructed, creates files in it
 * through write and deletes it all in its destructor, so handles and the current folder must have
 * left it by then. Paths are held as UTF-8 and go through std::u8string wherever the filesystem
 * library takes or returns them.
 */
#include "tests/platform/windows/wintest.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/windows_internal.h"

namespace wintest {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  wchar_t base[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, base);
  // The tick count is just a starting point. CreateDirectoryW fails on a name that exists, so a
  // folder is taken only if this call made it; otherwise the next number is tried.
  for (unsigned n = GetTickCount();; ++n) {
    std::wstring candidate = std::wstring(base) + L"cdmenu-test-" + std::to_wstring(n);
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      auto u8 = fs::path(candidate).u8string();
      path_.assign(u8.begin(), u8.end());
      break;
    }
  }
}

TempFolder::~TempFolder() {
  std::error_code error;
  fs::remove_all(fs::path(std::u8string(path_.begin(), path_.end())), error);
}

std::string TempFolder::write(std::string_view relative, std::string_view bytes) const {
  std::string path = path_ + "\\" + std::string(relative);
  std::ofstream(fs::path(std::u8string(path.begin(), path.end())), std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string ThisProgram() {
  wchar_t name[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(nullptr, name, MAX_PATH * 4);
  auto u8 = fs::path(std::wstring(name, n)).u8string();
  return std::string(u8.begin(), u8.end());
}

char UnusedDriveLetter() {
  DWORD drives = ::GetLogicalDrives();
  // Goes from Z: down to D:, bits 25 to 3, so A:, B: and C: are never returned.
  for (int i = 25; i >= 3; --i)
    if (!(drives & (1u << i))) return static_cast<char>('A' + i);
  return 0;
}

} // namespace wintest
