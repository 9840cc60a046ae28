// Windows file systems match names regardless of letter case themselves: nothing is
// read or kept, a name is found as given and a path lands as written. Links met on
// the way (reparse points: symbolic links, junctions) are still removed, so what is
// written lands in their place and never through them.
#include "platform/folderindex.h"

#include <mutex>

#include "platform/wide_internal.h"
#include "platform/windows_internal.h"

namespace platform {

struct FolderIndex::State {
  std::mutex mutex;
};

FolderIndex::FolderIndex(Keep) : state_(std::make_unique<State>()) {}

FolderIndex::~FolderIndex() = default;

namespace {

std::string Join(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
  path += name;
  return path;
}

} // namespace

std::string FolderIndex::Find(const std::string& hostFolder, std::string_view name) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(Wide(Join(hostFolder, name)).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return {};
  FindClose(search);
  return Utf8(found.cFileName);
}

std::string FolderIndex::Place(const std::string& hostFolder, std::span<const std::string_view> components,
                               bool /*lastIsFolder*/) {
  std::lock_guard lock(state_->mutex);
  std::string path = hostFolder;
  while (path.size() > 3 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  bool existing = true;  // below a new component everything is new
  for (std::string_view part : components) {
    path = Join(path, part);
    if (!existing) continue;
    std::wstring wide = Wide(path);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      existing = false;
    } else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      // Whatever the link stood for is made anew in its place.
      if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryW(wide.c_str());
      else
        DeleteFileW(wide.c_str());
      existing = false;
    }
  }
  return path;
}

FolderIndex::Work FolderIndex::DoneWork() const { return {}; }

FolderIndex& SharedFolderIndex() {
  static FolderIndex index(FolderIndex::Keep::WhileUnchanged);
  return index;
}

} // namespace platform
