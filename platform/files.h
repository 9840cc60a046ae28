#pragma once
// Files and folders by Windows path: attributes, directory search, creation.
// Attributes follow Windows: directory from the file system; hidden when the name
// starts with "." or the DOS attribute says so; system, archive and read-only from
// the DOS attribute as Samba and Wine store it (extended attribute
// "user.DOSATTRIB", text such as "0x22"); read-only also when the entry is not
// writable by us.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// The folders in a folder, for a tree of folders on a medium that may be slow or
// hang: one listing, with the attributes the listing itself gives (on Windows all
// of them; elsewhere the folder's type from its entry, the name's hidden rule, and
// the DOS attribute and the read-only rule asked of the folders alone, never of
// the files), no "." and "..". The listing runs on a helper thread while the
// caller waits at most `limit`, calling `waiting` (when given) about every 20 ms
// meanwhile. Nothing when it has not finished in time (it is left to finish or
// hang on its own); an empty list when the folder cannot be read.
std::optional<std::vector<FindData>> FindFolders(std::string_view windowsFolder, std::chrono::milliseconds limit,
                                                 const std::function<void()>& waiting = {});

// CreateDirectoryA: creates one folder; false when it exists already, when its
// parent is missing, when it is the folder a drive letter maps to (a drive
// without a medium gets none from us), or when the file system refuses.
bool CreateDirectory(std::string_view windowsPath);

// A file opened for reading, closed when the object goes.
class FileHandle {
public:
  FileHandle() = default;
  explicit FileHandle(std::intptr_t native) : native_(native) {}
  FileHandle(FileHandle&& other) noexcept : native_(std::exchange(other.native_, -1)) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();
  bool IsOpen() const { return native_ != -1; }
  std::intptr_t Native() const { return native_; }

private:
  std::intptr_t native_ = -1;
};

// Opens a regular file for reading; a handle that is not open when the path names
// no regular file (a folder, a device) or the file cannot be opened.
FileHandle OpenFile(std::string_view windowsPath);
// The whole contents of an open file; nothing when it is not open or cannot be read.
std::optional<std::vector<char>> ReadWholeFile(const FileHandle& file);
// Both in one: the rule every reader of a whole file meets. A reader that must
// hold the file open while it works on the bytes uses the two steps.
std::optional<std::vector<char>> ReadWholeFile(std::string_view windowsPath);

// The same opening for a host path (one the drive map gave, or a library that
// speaks host paths reported), for readers that take a file in parts.
FileHandle OpenHostFile(const std::string& hostPath);
// The size of an open file; nothing when it is not open or cannot be told.
std::optional<std::uint64_t> FileSize(const FileHandle& file);
// Reads up to `size` bytes from `offset` of an open file: the count read, fewer
// at its end, 0 when nothing could be read.
std::size_t ReadFileAt(const FileHandle& file, std::uint64_t offset, void* buffer, std::size_t size);

// True when the path names an existing file, not a folder.
bool FileExists(std::string_view windowsPath);
// True when the path names an existing folder.
bool DirectoryExists(std::string_view windowsPath);

} // namespace platform
