// One program per disc on Linux: a Unix socket named after the program, the display
// and the disc's folder, in $XDG_RUNTIME_DIR (which must be the user's alone, mode
// 0700, as the desktop makes it). A later start connects to it and ends; the first
// one accepts the connection and comes to the front, and removes the socket when it
// ends. A socket that no program answers any more (the first one was killed) is
// removed and claimed anew; one that another user's process answers is not trusted.
#include "platform/instance.h"

#include <QCryptographicHash>
#include <QSocketNotifier>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

#include "platform/paths.h"

namespace platform {
namespace {

// $XDG_RUNTIME_DIR when it is a real folder (no link) of the user's that no one else
// may enter; empty otherwise.
std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (!runtime || runtime[0] != '/' || lstat(runtime, &st) != 0 || !S_ISDIR(st.st_mode) ||
      st.st_uid != getuid() || (st.st_mode & 077) != 0)
    return {};
  return runtime;
}

// The user of the process at the other end of a connected socket.
bool PeerIsTheUser(int socket) {
  struct ucred peer {};
  socklen_t size = sizeof peer;
  return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

class FdGuard {
public:
  explicit FdGuard(int fd) : fd_(fd) {}
  ~FdGuard() {
    if (fd_ >= 0) close(fd_);
  }
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

private:
  int fd_;
};

class SocketClaim : public InstanceClaim {
public:
  SocketClaim(int listening, std::string path) : listening_(listening), path_(std::move(path)) {
    if (listening_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(listening_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Accept(); });
  }
  ~SocketClaim() override {
    notifier_.reset();
    if (listening_ < 0) return;
    close(listening_);
    unlink(path_.c_str());
  }

private:
  void Accept() {
    int peer = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (peer < 0) return;
    const bool trusted = PeerIsTheUser(peer);
    close(peer);
    if (trusted && OnAnotherStart) OnAnotherStart();
  }

  int listening_;
  std::string path_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

// The claim's name: the program, the display and the disc's folder as the host
// sees it (links resolved), hashed into a file name.
std::string ClaimName(const std::string& program, const std::string& windowsFolder) {
  std::string folder = HostPath(windowsFolder);
  if (char* real = realpath(folder.c_str(), nullptr)) {
    folder = real;
    std::free(real);
  }
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  const std::string key = program + '\n' + (x11 ? x11 : "") + '\n' + (wayland ? wayland : "") + '\n' + folder;
  return program + "-" +
         QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256).toHex().left(32)
             .toStdString();
}

} // namespace

std::unique_ptr<InstanceClaim> ClaimInstance(const std::string& program, const std::string& windowsFolder) {
  auto unclaimed = [] { return std::make_unique<SocketClaim>(-1, std::string()); };
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return unclaimed();
  const std::string path = folder + "/" + ClaimName(program, windowsFolder) + ".socket";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return unclaimed();
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  // One start at a time looks and claims: each holds a lock on the folder meanwhile.
  FdGuard lock(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (lock.get() < 0 || flock(lock.get(), LOCK_EX) != 0) return unclaimed();

  {
    FdGuard probe(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (probe.get() < 0) return unclaimed();
    if (connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        PeerIsTheUser(probe.get()))
      return nullptr;  // the first one hears of it when the connection comes in
  }
  // Nobody (or nobody to trust) answers: what is there is stale.
  unlink(path.c_str());
  FdGuard listening(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (listening.get() < 0 ||
      bind(listening.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      chmod(path.c_str(), 0600) != 0 || listen(listening.get(), 8) != 0) {
    unlink(path.c_str());
    return unclaimed();
  }
  return std::make_unique<SocketClaim>(listening.release(), path);
}

} // namespace platform
