// Files and folders by Windows path, the same on every system: what is built on
// the system's attributes and its reads.
#include "platform/files.h"

namespace platform {

std::optional<std::vector<char>> ReadWholeFile(std::string_view windowsPath) {
  return ReadWholeFile(OpenFile(windowsPath));
}

bool FileExists(std::string_view windowsPath) {
  std::uint32_t a = GetFileAttributes(windowsPath);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(std::string_view windowsPath) {
  std::uint32_t a = GetFileAttributes(windowsPath);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace platform
