// Starting programs without a shell, by Windows command-line rules.
#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/casefold.h"
#include "platform/drivemap_internal.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process_internal.h"

extern char** environ;

namespace platform {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A Windows executable starts with "MZ".
bool IsWindowsExecutable(const std::string& hostPath) {
  char magic[2] = {};
  return ReadFileAt(OpenHostFile(hostPath), 0, magic, sizeof magic) == sizeof magic && magic[0] == 'M' && magic[1] == 'Z';
}

// Host path of a program found on PATH by its name, first as written, then
// ignoring letter case; empty when there is none.
std::string FindProgramOnPath(std::string_view name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string_view::npos)
    return IsExecutableFile(std::string(name)) ? std::string(name) : std::string();
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::vector<std::string> folders;
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    folders.push_back(end > start ? dirs.substr(start, end - start) : ".");
    start = end + 1;
  }
  for (const auto& folder : folders) {
    std::string candidate = folder + "/" + std::string(name);
    if (IsExecutableFile(candidate)) return candidate;
  }
  for (const auto& folder : folders) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) continue;
    std::string hit;
    while (dirent* d = ::readdir(dir)) {
      if (EqualsIgnoringAsciiCase(d->d_name, name) && IsExecutableFile(folder + "/" + d->d_name)) {
        hit = folder + "/" + d->d_name;
        break;
      }
    }
    ::closedir(dir);
    if (!hit.empty()) return hit;
  }
  return {};
}

// Host path of the program a command line names: a Windows path (with a drive or a
// backslash) through the drive map, else a search on PATH by name, also with
// ".exe" dropped since host programs carry no extension.
std::string ResolveProgram(const std::string& token) {
  if (token.empty()) return {};
  if (token.find_first_of("\\:") != std::string::npos) {
    std::string host = HostPath(token);
    struct stat st;
    return !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? host : std::string();
  }
  std::string found = FindProgramOnPath(token);
  if (found.empty() && token.size() > 4 && EqualsIgnoringAsciiCase(token.substr(token.size() - 4), ".exe"))
    found = FindProgramOnPath(token.substr(0, token.size() - 4));
  return found;
}

// Turns a program and its arguments into the launch that runs it: a Windows
// executable under wine when wine is there.
Launch PrepareLaunch(const std::string& program, std::vector<std::string> arguments) {
  Launch launch{program, std::move(arguments), {}, {}};
  if (IsWindowsExecutable(program)) {
    std::string wine = FindProgramOnPath("wine");
    if (!wine.empty()) {
      launch.arguments.insert(launch.arguments.begin(), program);
      launch.program = wine;
    }
  }
  if (char* folder = ::getcwd(nullptr, 0)) {  // any length
    launch.workingFolder = folder;
    std::free(folder);
  }
  return launch;
}

// A prepared program start: argv and envp built before forking, so that the
// children only make async-signal-safe calls.
struct Exec {
  explicit Exec(const Launch& launch) : program(launch.program), folder(launch.workingFolder) {
    args.push_back(launch.program);
    args.insert(args.end(), launch.arguments.begin(), launch.arguments.end());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The program's own environment, with the launch's variables put over it.
    env = launch.environment;
    for (char** e = environ; e && *e; ++e) {
      std::string_view entry = *e;
      std::string_view name = entry.substr(0, entry.find('='));
      bool replaced = std::any_of(launch.environment.begin(), launch.environment.end(),
                                  [&](const std::string& v) {
                                    return v.size() > name.size() && v.compare(0, name.size(), name) == 0 &&
                                           v[name.size()] == '=';
                                  });
      if (!replaced) env.emplace_back(entry);
    }
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
  }
  std::string program, folder;
  std::vector<std::string> args, env;
  std::vector<char*> argv, envp;
};

// Starts the program detached (a grandchild in a session of its own, so nothing
// of ours waits for it or is left as a zombie). True once it runs: a failed exec
// reports its errno through a pipe that a successful exec closes.
bool StartDetached(const Launch& launch) {
  Exec exec(launch);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  pid_t child = ::fork();
  if (child == 0) {
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::setsid();
      if (exec.folder.empty() || ::chdir(exec.folder.c_str()) == 0)
        ::execve(exec.program.c_str(), exec.argv.data(), exec.envp.data());
      int error = errno;
      (void)!::write(report[1], &error, sizeof error);
      ::_exit(127);
    }
    ::_exit(grandchild > 0 ? 0 : 1);
  }
  ::close(report[1]);
  bool started = false;
  if (child > 0) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    started = WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
  }
  ::close(report[0]);
  return started;
}

// Runs the program and waits for it: its exit code, or nothing when it could not
// start or did not end normally.
std::optional<int> SpawnAndWait(const Launch& launch) {
  Exec exec(launch);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!exec.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, exec.folder.c_str());
  pid_t pid = 0;
  int error = ::posix_spawn(&pid, exec.program.c_str(), &actions, nullptr, exec.argv.data(), exec.envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return std::nullopt;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

bool Start(const Launch& launch) {
  if (LaunchHook hook = CurrentLaunchHook()) return hook(launch);
  return StartDetached(launch);
}

bool IsNotepad(const std::string& token) {
  std::string_view name = token;
  if (auto cut = name.find_last_of("\\/"); cut != std::string_view::npos) name = name.substr(cut + 1);
  return EqualsIgnoringAsciiCase(name, "notepad.exe") || EqualsIgnoringAsciiCase(name, "notepad");
}

} // namespace

bool CreateProcess(std::string_view commandLine) {
  std::string_view rest;
  std::string token = ProgramToken(commandLine, rest);
  if (IsNotepad(token)) {
    // Notepad reads the whole rest of its command line as one file name.
    std::string file(rest);
    while (!file.empty() && (file.back() == ' ' || file.back() == '\t')) file.pop_back();
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
    std::string hostFile = file.empty() ? std::string() : HostPath(file);
    std::vector<std::string> arguments;
    if (!hostFile.empty()) arguments.push_back(hostFile);
    std::string notepad = FindProgramOnPath(token);
    if (notepad.empty() && !EqualsIgnoringAsciiCase(token, "notepad.exe"))
      notepad = FindProgramOnPath("notepad.exe");
    if (!notepad.empty()) {
      // A Windows editor (run under wine) understands the file's Windows path.
      if (IsWindowsExecutable(notepad) && !file.empty()) arguments = {file};
      return Start(PrepareLaunch(notepad, arguments));
    }
    // No Notepad here: the desktop's default application for text files opens it.
    std::string opener = FindProgramOnPath("xdg-open");
    if (opener.empty() || arguments.empty()) return false;
    return Start(PrepareLaunch(opener, arguments));
  }
  std::string program = ResolveProgram(token);
  if (program.empty()) return false;
  return Start(PrepareLaunch(program, SplitCommandLine(rest)));
}

unsigned WinExec(std::string_view commandLine, unsigned /*showCommand*/) {
  std::string_view rest;
  std::string token = ProgramToken(commandLine, rest);
  std::string program = ResolveProgram(token);
  if (program.empty()) return 2;  // ERROR_FILE_NOT_FOUND
  return Start(PrepareLaunch(program, SplitCommandLine(rest))) ? 33 : 0;
}

std::optional<int> RunAndWait(std::string_view commandLine, std::string_view workingFolder) {
  std::string_view rest;
  std::string program = ResolveProgram(ProgramToken(commandLine, rest));
  if (program.empty()) return std::nullopt;
  Launch launch = PrepareLaunch(program, SplitCommandLine(rest));
  if (!workingFolder.empty()) {
    launch.workingFolder = HostPath(workingFolder);
    if (launch.workingFolder.empty()) return std::nullopt;
  }
  return SpawnAndWait(launch);
}

bool CanRunWindowsPrograms() { return !FindProgramOnPath("wine").empty(); }

bool EndSession(unsigned flags, unsigned /*reason*/) {
  // The Windows that a restart or log-off means here is the Wine prefix the drive
  // map comes from, never the host: its session is ended and started again by
  // that prefix's wineboot, as Wine itself answers a program's request.
  std::string prefix = CurrentDriveMap()->prefix;
  std::string wine = FindProgramOnPath("wine");
  if (prefix.empty() || wine.empty()) return false;
  Launch launch{wine, WinebootArguments(flags), {}, {}};
  launch.environment.push_back("WINEPREFIX=" + prefix);
  return Start(launch);
}

} // namespace platform
