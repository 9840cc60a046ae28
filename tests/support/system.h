#pragma once
// What tests look at or change in the system around the process: open
// descriptors, and a small file system mounted for a while.
#include <filesystem>

namespace testing_support {

// Descriptors of this process open on files at or below `path`.
int OpenFilesUnder(const std::filesystem::path& path);

// A tmpfs mounted over `at` with `options` (e.g. "size=1m") for the life of the
// object. Mounting needs root and mount rights; mounted() says whether it worked.
class ScopedTmpfs {
public:
  ScopedTmpfs(const std::filesystem::path& at, const char* options);
  ~ScopedTmpfs();
  ScopedTmpfs(const ScopedTmpfs&) = delete;
  ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;
  bool mounted() const { return mounted_; }
  // Mounts it again read-only; false when that fails.
  bool RemountReadOnly(const char* options);

private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

}  // namespace testing_support
