/*
 * Counts this process's open descriptors through the links in /proc/self/fd, and keeps a tmpfs
 * mounted for the life of an object, whose later steps do nothing unless the mount worked.
 */
#include "support/system.h"

#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

int OpenFilesUnder(const fs::path& path) {
  std::error_code error;
  const std::string root = fs::canonical(path, error).string();
  if (error) return 0;
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
    std::error_code linkError;
    const std::string target = fs::read_symlink(entry.path(), linkError).string();
    // The added slash keeps /tmp/ab from counting as below /tmp/a.
    if (!linkError && (target == root || target.rfind(root + "/", 0) == 0)) ++count;
  }
  return count;
}

ScopedTmpfs::ScopedTmpfs(const fs::path& at, const char* options) : at_(at) {
  mounted_ = geteuid() == 0 && ::mount("tmpfs", at.c_str(), "tmpfs", 0, options) == 0;
}

ScopedTmpfs::~ScopedTmpfs() {
  // MNT_DETACH lets the unmount succeed while files there are still open.
  if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
}

bool ScopedTmpfs::RemountReadOnly(const char* options) {
  return mounted_ && ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, options) == 0;
}

}  // namespace testing_support
