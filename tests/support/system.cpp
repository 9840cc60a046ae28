/*
 * Inspects this process's open files through /proc and sets up file systems that last as long as
 * an object does. Whether a mount worked is kept in a flag, and the destructors undo only what the
 * constructor got done. The tmpfs is mounted directly by system call, while the disc drive is a
 * child process: the constructor starts it and polls for a ready file, and the destructor detaches
 * the mount point, then kills and reaps the child.
 */
#include "support/system.h"

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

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
    // The added slash keeps a sibling out: with root /tmp/a, /tmp/a/x counts but /tmp/ab does not.
    if (!linkError && (target == root || target.rfind(root + "/", 0) == 0)) ++count;
  }
  return count;
}

ScopedTmpfs::ScopedTmpfs(const fs::path& at, const char* options) : at_(at) {
  mounted_ = geteuid() == 0 && ::mount("tmpfs", at.c_str(), "tmpfs", 0, options) == 0;
}

ScopedTmpfs::~ScopedTmpfs() {
  if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
}

bool ScopedTmpfs::RemountReadOnly(const char* options) {
  return mounted_ && ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, options) == 0;
}

ScopedDiscDrive::ScopedDiscDrive(const fs::path& folder, const fs::path& at, const std::vector<std::string>& options)
    : at_(at) {
  fs::create_directories(at);
  // The ready file sits beside the mount point, since the mount covers what is inside it. A
  // leftover one would end the wait too early, so it is removed first.
  const fs::path ready = at.parent_path() / (at.filename().string() + ".ready");
  fs::remove(ready);
  std::vector<std::string> args = {std::string(CDMENU_SOURCE_DIR) + "/tests/tools/disc-drive", "--ready", ready.string()};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {folder.string(), at.string()});
  std::vector<char*> argv;
  // These pointers refer into args, which must not change until the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    pid_ = -1;
    return;
  }
  for (int wait = 0; wait < 100 && !mounted_; ++wait) {
    mounted_ = fs::exists(ready);
    // Here the child has ended and been reaped. Clearing the pid keeps the destructor from
    // signalling a number the system may have reused.
    if (!mounted_ && ::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    if (!mounted_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

ScopedDiscDrive::~ScopedDiscDrive() {
  if (pid_ < 0) return;
  // A call that waits for ever keeps the drive from ending on its own.
  pid_t unmount = -1;
  std::string point = at_.string();
  char* argv[] = {const_cast<char*>("fusermount"), const_cast<char*>("-u"), const_cast<char*>("-z"), point.data(),
                  nullptr};
  if (::posix_spawnp(&unmount, "fusermount", nullptr, nullptr, argv, environ) == 0) ::waitpid(unmount, nullptr, 0);
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

}  // namespace testing_support
