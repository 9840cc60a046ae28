// Starting programs without a shell, by Windows command-line rules.
#include "platform/process.h"

#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths.h"

namespace platform {
namespace {

std::mutex hookMutex;
LaunchHook launchHook;
RestartHook restartHook;

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

// A Windows executable starts with "MZ".
bool IsWindowsExecutable(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  char magic[2] = {};
  return in.read(magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
}

// The program token of a command line as CreateProcess takes it: up to the closing
// quote when it starts with one, else up to the first blank; `rest` is what
// follows the one separating blank.
std::string ProgramToken(std::string_view commandLine, std::string_view& rest) {
  size_t i = 0;
  while (i < commandLine.size() && (commandLine[i] == ' ' || commandLine[i] == '\t')) ++i;
  std::string token;
  if (i < commandLine.size() && commandLine[i] == '"') {
    size_t close = commandLine.find('"', i + 1);
    if (close == std::string_view::npos) close = commandLine.size();
    token = std::string(commandLine.substr(i + 1, close - i - 1));
    i = close == commandLine.size() ? close : close + 1;
  } else {
    size_t end = commandLine.find_first_of(" \t", i);
    if (end == std::string_view::npos) end = commandLine.size();
    token = std::string(commandLine.substr(i, end - i));
    i = end;
  }
  if (i < commandLine.size() && (commandLine[i] == ' ' || commandLine[i] == '\t')) ++i;
  rest = commandLine.substr(i);
  return token;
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
  if (found.empty() && token.size() > 4 && EqualIgnoringAsciiCase(token.substr(token.size() - 4), ".exe"))
    found = FindProgramOnPath(token.substr(0, token.size() - 4));
  return found;
}

// Turns a program and its arguments into the launch that runs it: a Windows
// executable under wine when wine is there.
Launch PrepareLaunch(const std::string& program, std::vector<std::string> arguments) {
  Launch launch{program, std::move(arguments), {}};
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

bool Start(const Launch& launch) {
  LaunchHook hook;
  {
    std::lock_guard lock(hookMutex);
    hook = launchHook;
  }
  if (hook) return hook(launch);
  QStringList arguments;
  for (const auto& a : launch.arguments) arguments << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(launch.program), arguments,
                                 QString::fromStdString(launch.workingFolder));
}

bool IsNotepad(const std::string& token) {
  std::string_view name = token;
  if (auto cut = name.find_last_of("\\/"); cut != std::string_view::npos) name = name.substr(cut + 1);
  return EqualIgnoringAsciiCase(name, "notepad.exe") || EqualIgnoringAsciiCase(name, "notepad");
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view s) {
  std::vector<std::string> args;
  size_t i = 0;
  while (true) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    std::string arg;
    bool quoted = false;
    while (i < s.size() && (quoted || (s[i] != ' ' && s[i] != '\t'))) {
      if (s[i] == '\\') {
        size_t backslashes = 0;
        while (i < s.size() && s[i] == '\\') ++backslashes, ++i;
        if (i < s.size() && s[i] == '"') {
          arg.append(backslashes / 2, '\\');
          if (backslashes % 2) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(backslashes, '\\');
        }
      } else if (s[i] == '"') {
        if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
          arg += '"';  // "" inside quotes is a literal quote
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
      } else {
        arg += s[i++];
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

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
      if (EqualIgnoringAsciiCase(d->d_name, name) && IsExecutableFile(folder + "/" + d->d_name)) {
        hit = folder + "/" + d->d_name;
        break;
      }
    }
    ::closedir(dir);
    if (!hit.empty()) return hit;
  }
  return {};
}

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
    if (notepad.empty() && !EqualIgnoringAsciiCase(token, "notepad.exe")) notepad = FindProgramOnPath("notepad.exe");
    if (!notepad.empty()) return Start(PrepareLaunch(notepad, arguments));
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

bool ExitWindowsEx(unsigned flags, unsigned /*reason*/) {
  RestartHook hook;
  {
    std::lock_guard lock(hookMutex);
    hook = restartHook;
  }
  if (hook) return hook(flags);
  if ((flags & 0x0F) != EWX_REBOOT) return false;
  return QProcess::startDetached("systemctl", {"reboot"});
}

LaunchHook SetLaunchHook(LaunchHook hook) {
  std::lock_guard lock(hookMutex);
  return std::exchange(launchHook, std::move(hook));
}

RestartHook SetRestartHook(RestartHook hook) {
  std::lock_guard lock(hookMutex);
  return std::exchange(restartHook, std::move(hook));
}

} // namespace platform
