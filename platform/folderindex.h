#pragma once
// Names in host folders found regardless of letter case, as Windows finds them,
// and where a path written below a folder lands when found that way.
//
// Where the host file system tells letter case apart (POSIX), each folder's names
// are read once and kept folded (full Unicode case folding; a name that is not
// UTF-8 equals only itself), so a lookup costs no folder read. Where the file
// system itself matches names regardless of case (Windows), nothing is read or
// kept: a name is found as given and a path lands as written.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class FolderIndex {
public:
  enum class Keep {
    // A folder is read again when it has changed since (its change time), and
    // only the last few folders are kept: lookups at any time, by anyone.
    WhileUnchanged,
    // A folder is read once and kept for the index's whole life, its memory
    // bounded by the folders looked at; the entries Place() makes way for are
    // noted as they are placed. For one run that writes a tree of files,
    // during which nothing else changes the folders it writes in.
    WholeRun,
  };
  explicit FolderIndex(Keep keep);
  ~FolderIndex();
  FolderIndex(const FolderIndex&) = delete;
  FolderIndex& operator=(const FolderIndex&) = delete;

  // The name held in `hostFolder` that equals `name` ignoring letter case; of
  // several, the smallest by byte order, so the answer does not depend on the
  // order the file system lists them in. Empty when there is none or the folder
  // cannot be read.
  std::string Find(const std::string& hostFolder, std::string_view name);

  // The host path where an entry written as `components` below `hostFolder`
  // lands: each component is an existing entry of exactly that name, else the
  // one Find() gives, else the name as given, below which everything is new.
  // Symbolic links met on the way are removed, so what is written there lands as
  // plain entries in their place, never through them. What is new is noted as
  // made: a folder for every component but the last, and the last as a folder
  // when `lastIsFolder`, else as a file (so a later path that differs only in
  // letter case lands on the same entry). Components are plain names: never
  // empty, ".", ".." or holding a separator.
  std::string Place(const std::string& hostFolder, std::span<const std::string_view> components,
                    bool lastIsFolder);

  // The work done since the index was made: folders read, entries read from them,
  // and entries compared while looking names up (each lookup compares those that
  // share its name's hash bucket). Where nothing is read or kept (Windows), none.
  struct Work {
    std::uint64_t foldersRead = 0;
    std::uint64_t entriesRead = 0;
    std::uint64_t entriesCompared = 0;
  };
  Work DoneWork() const;

private:
  struct State;
  std::unique_ptr<State> state_;
};

// The program-wide index (Keep::WhileUnchanged) that HostPath() looks names up in.
FolderIndex& SharedFolderIndex();

} // namespace platform
