#pragma once
// Files and folders by Windows path: attributes, directory search, creation.
// Attributes follow Windows: directory from the file system; hidden when the name
// starts with "." or the DOS attribute says so; system, archive and read-only from
// the DOS attribute as Samba and Wine store it (extended attribute
// "user.DOSATTRIB", text such as "0x22"); read-only also when the entry is not
// writable by us.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr std::uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr std::uint32_t FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr std::uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// GetFileAttributesA: INVALID_FILE_ATTRIBUTES when the path does not exist.
std::uint32_t GetFileAttributes(std::string_view windowsPath);

struct FindData {
  std::string name;          // as the file system holds it
  std::uint32_t attributes;  // as GetFileAttributes
  std::uint64_t size;        // bytes; 0 for folders
};

// Directory search over "<folder>\*.*": every entry of the folder in the order
// the file system gives them, with "." and ".." first for any folder but a drive
// root, as FindFirstFileA/FindNextFileA give them. Empty when the folder cannot
// be read.
std::vector<FindData> FindFiles(std::string_view windowsFolder);

// CreateDirectoryA: creates one folder; false when it exists already, when its
// parent is missing, or when the file system refuses.
bool CreateDirectory(std::string_view windowsPath);

// True when the path names an existing file or folder.
bool FileExists(std::string_view windowsPath);
// True when the path names an existing folder.
bool DirectoryExists(std::string_view windowsPath);

} // namespace platform
