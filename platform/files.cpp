// Files and folders by Windows path, the same on every system: what is built on
// the system's attributes and its reads, and the tree's listing with a deadline.
#include "platform/files.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/files_internal.h"
#include "platform/paths.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Threads that run listings, kept once idle (a tree reads many folders in a row);
// one stuck in a listing that never ends is simply never idle again.
class Helpers {
public:
  // Runs `job` on an idle helper or a new one.
  void Run(std::function<void()> job) {
    std::shared_ptr<Helper> helper;
    {
      std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        helper = std::move(idle_.back());
        idle_.pop_back();
      }
    }
    if (!helper) {
      helper = std::make_shared<Helper>();
      std::thread([this, helper] { Serve(helper); }).detach();
    }
    std::lock_guard lock(helper->mutex);
    helper->job = std::move(job);
    helper->wake.notify_one();
  }

private:
  struct Helper {
    std::mutex mutex;
    std::condition_variable wake;
    std::function<void()> job;
  };

  void Serve(const std::shared_ptr<Helper>& helper) {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(helper->mutex);
        helper->wake.wait(lock, [&] { return static_cast<bool>(helper->job); });
        job = std::move(helper->job);
        helper->job = nullptr;
      }
      job();
      std::lock_guard lock(mutex_);
      idle_.push_back(helper);
    }
  }

  std::mutex mutex_;
  std::vector<std::shared_ptr<Helper>> idle_;
};

// Never destroyed: a helper may still finish a listing while the program ends.
Helpers& SharedHelpers() {
  static auto* helpers = new Helpers;
  return *helpers;
}

} // namespace

FileHandle OpenFile(std::string_view windowsPath) {
  std::string host = HostPath(windowsPath);
  return host.empty() ? FileHandle() : OpenHostFile(host);
}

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

std::optional<std::vector<FindData>> FindFolders(std::string_view windowsFolder, std::chrono::milliseconds limit,
                                                 const std::function<void()>& waiting) {
  // What the listing owns: it may outlive this call.
  struct Listing {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<std::vector<FindData>> folders;
  };
  auto listing = std::make_shared<Listing>();
  SharedHelpers().Run([listing, folder = std::string(windowsFolder)] {
    std::vector<FindData> folders = ListFolders(folder);
    std::lock_guard lock(listing->mutex);
    listing->folders = std::move(folders);
    listing->done.notify_all();
  });
  const auto deadline = Clock::now() + limit;
  std::unique_lock lock(listing->mutex);
  for (;;) {
    const auto now = Clock::now();
    if (listing->done.wait_for(lock, std::min<Clock::duration>(std::chrono::milliseconds(20), deadline - now),
                               [&] { return listing->folders.has_value(); }))
      return std::move(listing->folders);
    if (Clock::now() >= deadline) return std::nullopt;
    if (waiting) {
      lock.unlock();
      waiting();
      lock.lock();
    }
  }
}

} // namespace platform
