#pragma once
// What tests look at or change in the system around the process: open
// descriptors, a small file system mounted for a while, and a disc drive.
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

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

// tests/tools/disc-drive serving `folder` read-only at `at` (made when missing)
// with its `options` (--speed, --stall, ...) for the life of the object: an
// optical drive that is slow, fails or hangs. Needs FUSE (root, or mount rights
// through fusermount); mounted() says whether it worked.
class ScopedDiscDrive {
public:
  ScopedDiscDrive(const std::filesystem::path& folder, const std::filesystem::path& at,
                  const std::vector<std::string>& options);
  ~ScopedDiscDrive();
  ScopedDiscDrive(const ScopedDiscDrive&) = delete;
  ScopedDiscDrive& operator=(const ScopedDiscDrive&) = delete;
  bool mounted() const { return mounted_; }

private:
  std::filesystem::path at_;
  pid_t pid_ = -1;
  bool mounted_ = false;
};

}  // namespace testing_support
