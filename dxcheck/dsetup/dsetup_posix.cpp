// The DirectX setup library on a system where Windows programs run under Wine:
// the installed version is the one Wine's registry records, and the disc's setup
// program is run under wine.
#include "dxcheck/dsetup/dsetup.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "dxcheck/dsetup/registry.h"

extern char** environ;

namespace dsetup {
namespace {

bool IsDirectory(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// $WINEPREFIX, else ~/.wine, as Wine itself picks it; empty when there is none.
std::string WinePrefix() {
  std::string prefix;
  if (const char* env = std::getenv("WINEPREFIX"); env && *env)
    prefix = env;
  else if (const char* home = std::getenv("HOME"); home && *home)
    prefix = std::string(home) + "/.wine";
  return IsDirectory(prefix) ? prefix : std::string();
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Host path of the wine program found on PATH; empty when Wine is not installed.
std::string FindWine() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string_view rest = path;
  while (true) {
    std::size_t colon = rest.find(':');
    std::string folder(rest.substr(0, colon));
    std::string candidate = (folder.empty() ? std::string(".") : folder) + "/wine";
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The entry of `folder` named `name`, exactly or else ignoring ASCII letter case
// (the disc's files may come in any case); empty when there is none.
std::string FindEntry(const std::string& folder, const std::string& name) {
  std::string exact = folder + "/" + name;
  struct stat st;
  if (::lstat(exact.c_str(), &st) == 0) return exact;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return {};
  std::string found;
  while (dirent* entry = ::readdir(dir)) {
    if (EqualsIgnoringCase(entry->d_name, name)) {
      found = folder + "/" + entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// The process's current folder, however long it is.
std::string CurrentFolder() {
  std::vector<char> buffer(256);
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// Host folder of a Windows folder path: relative paths are taken against the
// current directory, a drive path through the prefix's dosdevices links, as Wine
// maps them. Empty when the folder does not exist.
std::string HostFolder(std::string_view windowsPath) {
  std::string host;
  std::string_view rest = windowsPath;
  if (rest.size() >= 2 && rest[1] == ':') {
    std::string prefix = WinePrefix();
    if (prefix.empty()) return {};
    char letter = rest[0];
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    host = prefix + "/dosdevices/" + letter + ":";
    rest.remove_prefix(2);
  } else if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
    return {};  // rooted without a drive: the drive of the current folder is not known here
  } else {
    host = CurrentFolder();
    if (host.empty()) return {};
  }
  while (!rest.empty()) {
    std::size_t cut = rest.find_first_of("\\/");
    std::string part(rest.substr(0, cut));
    rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      host += "/..";
      continue;
    }
    host = FindEntry(host, part);
    if (host.empty()) return {};
  }
  if (!IsDirectory(host)) return {};
  // The real folder, without the dosdevices link or "..": what wine and the
  // setup program are given.
  char* real = ::realpath(host.c_str(), nullptr);
  if (!real) return {};
  std::string resolved = real;
  std::free(real);
  return resolved;
}

// Runs `program` with `arguments` in `folder`, without a shell, and waits for it:
// its exit code, or nothing when it could not run or did not end normally.
std::optional<int> RunAndWait(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& folder) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return std::nullopt;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

} // namespace
} // namespace dsetup

extern "C" DSETUP_API int DirectXSetupGetVersion(uint32_t* version, uint32_t* revision) {
  std::optional<dsetup::DirectXVersion> found;
  if (std::string prefix = dsetup::WinePrefix(); !prefix.empty())
    if (auto text = dsetup::ReadFile(prefix + "/system.reg"))
      found = dsetup::DirectXVersionFromRegistry(*text);
  if (version) *version = found ? found->version : 0;
  if (revision) *revision = found ? found->revision : 0;
  return found ? 1 : 0;
}

// The flags choose components; the setup program on the disc installs what the
// disc carries, so they are accepted as they come.
extern "C" DSETUP_API int DirectXSetupA(void* /*window*/, const char* sourcePath, uint32_t /*flags*/) {
  if (!sourcePath) return DSETUPERR_CANTFINDDIR;
  std::string folder = dsetup::HostFolder(sourcePath);
  if (folder.empty()) return DSETUPERR_CANTFINDDIR;
  std::string setup = dsetup::FindEntry(folder, "DXSETUP.EXE");
  if (setup.empty()) return DSETUPERR_SOURCEFILENOTFOUND;
  std::string wine = dsetup::FindWine();
  if (wine.empty()) return DSETUPERR_BADWINDOWSVERSION;
  // The setup program runs in its own folder: it expects its cabinet files there.
  auto exitCode = dsetup::RunAndWait(wine, {"wine", setup}, folder);
  return exitCode && *exitCode == 0 ? DSETUPERR_SUCCESS : DSETUPERR_INTERNAL;
}
