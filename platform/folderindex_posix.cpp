// Folders read once and kept folded, so names are found regardless of letter case
// without reading a folder at each lookup.
#include "platform/folderindex.h"

#include <dirent.h>
#include <list>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#include "platform/casefold.h"

namespace platform {
namespace {

struct Folder;

struct Name {
  std::string stored;
  bool isLink;
  // WholeRun: this entry's own listing once the index has one, so a path is walked
  // down from folder to folder without looking each folder up by its whole path.
  Folder* listing = nullptr;
};

struct Folder {
  ino_t ino = 0;
  timespec changed{};
  std::unordered_multimap<std::string, Name> names;  // folded -> as stored
  std::list<std::string>::iterator age;              // WhileUnchanged only
};

// The most folders a WhileUnchanged index keeps.
constexpr std::size_t kRecentFolders = 32;

void Append(std::string& path, std::string_view name) {
  if (path.empty() || path.back() != '/') path += '/';
  path.append(name);
}

std::string Join(const std::string& folder, std::string_view name) {
  std::string path = folder;
  Append(path, name);
  return path;
}

bool IsLink(const std::string& folder, const dirent& entry) {
  if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_LNK;
  struct stat st;
  return ::lstat(Join(folder, entry.d_name).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The entry of `folder` named `name` exactly, else the smallest by byte order of
// those that equal it ignoring case; null when none does. Adds the entries the
// lookup compares to `compared`.
Name* Lookup(Folder& folder, std::string_view name, std::uint64_t& compared) {
  const std::string folded = FoldCase(name);
  if (folder.names.bucket_count() > 0) compared += folder.names.bucket_size(folder.names.bucket(folded));
  auto [begin, end] = folder.names.equal_range(folded);
  Name* best = nullptr;
  for (auto it = begin; it != end; ++it) {
    if (it->second.stored == name) return &it->second;
    if (!best || it->second.stored < best->stored) best = &it->second;
  }
  return best;
}

} // namespace

struct FolderIndex::State {
  explicit State(Keep k) : keep(k) {}

  // The names of `folder`: kept, or read now. Null when a WhileUnchanged index
  // finds no folder there; a WholeRun index keeps an empty list for it.
  Folder* Listing(const std::string& folder) {
    if (keep == Keep::WholeRun) {
      auto it = folders.find(folder);
      if (it == folders.end()) it = folders.emplace(folder, Read(folder)).first;
      return &it->second;
    }
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    auto it = folders.find(folder);
    if (it != folders.end() && it->second.ino == st.st_ino && it->second.changed.tv_sec == st.st_mtim.tv_sec &&
        it->second.changed.tv_nsec == st.st_mtim.tv_nsec)
      return &it->second;
    if (it != folders.end()) Forget(it);
    while (folders.size() >= kRecentFolders) Forget(folders.find(order.back()));
    Folder read = Read(folder);
    read.ino = st.st_ino;
    read.changed = st.st_mtim;
    order.push_front(folder);
    read.age = order.begin();
    return &folders.emplace(folder, std::move(read)).first->second;
  }

  // A folder made by the run (WholeRun): nothing is in it but what the run puts there.
  Folder* Made(const std::string& folder) { return &folders.insert_or_assign(folder, Folder{}).first->second; }

  Folder Read(const std::string& folder) {
    Folder read;
    if (DIR* dir = ::opendir(folder.c_str())) {
      ++work.foldersRead;
      while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        ++work.entriesRead;
        read.names.emplace(FoldCase(name), Name{std::string(name), IsLink(folder, *entry)});
      }
      ::closedir(dir);
    }
    return read;
  }

  void Forget(std::unordered_map<std::string, Folder>::iterator it) {
    order.erase(it->second.age);
    folders.erase(it);
  }

  const Keep keep;
  Work work;
  mutable std::mutex mutex;
  std::unordered_map<std::string, Folder> folders;
  std::list<std::string> order;  // WhileUnchanged: most recently read first
};

FolderIndex::FolderIndex(Keep keep) : state_(std::make_unique<State>(keep)) {}

FolderIndex::~FolderIndex() = default;

std::string FolderIndex::Find(const std::string& hostFolder, std::string_view name) {
  std::lock_guard lock(state_->mutex);
  Folder* folder = state_->Listing(hostFolder);
  Name* hit = folder ? Lookup(*folder, name, state_->work.entriesCompared) : nullptr;
  return hit ? hit->stored : std::string();
}

std::string FolderIndex::Place(const std::string& hostFolder, std::span<const std::string_view> components,
                               bool lastIsFolder) {
  std::lock_guard lock(state_->mutex);
  const bool wholeRun = state_->keep == Keep::WholeRun;
  std::string path = hostFolder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // The listing of the folder `path` names, where the index has or reads one: below
  // a new component everything is new, and only a WholeRun index notes it.
  Folder* folder = state_->Listing(path);
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string_view part = components[i];
    const bool asFolder = i + 1 < components.size() || lastIsFolder;
    Name* hit = folder ? Lookup(*folder, part, state_->work.entriesCompared) : nullptr;
    bool made = !hit;
    if (hit && hit->isLink) {
      // Whatever the link stood for is made anew in its place.
      ::unlink(Join(path, hit->stored).c_str());
      hit->isLink = false;
      made = true;
    } else if (!hit && folder) {
      hit = &folder->names.emplace(FoldCase(part), Name{std::string(part), false})->second;
    }
    Append(path, hit ? std::string_view(hit->stored) : part);
    if (!asFolder) break;
    if (!wholeRun) {
      folder = made || !folder ? nullptr : state_->Listing(path);
      continue;
    }
    if (made)
      hit->listing = state_->Made(path);
    else if (!hit->listing)
      hit->listing = state_->Listing(path);
    folder = hit->listing;
  }
  return path;
}

FolderIndex::Work FolderIndex::DoneWork() const {
  std::lock_guard lock(state_->mutex);
  return state_->work;
}

FolderIndex& SharedFolderIndex() {
  static FolderIndex index(FolderIndex::Keep::WhileUnchanged);
  return index;
}

} // namespace platform
