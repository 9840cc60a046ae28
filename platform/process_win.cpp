// Starting programs by CreateProcess, without a shell: Windows reads the command
// line itself (the program token, PATH, ".exe"), and Notepad is the system's own.
#include "platform/process.h"

#include "platform/paths.h"
#include "platform/process_internal.h"
#include "platform/wide_internal.h"
#include "platform/windows_internal.h"

namespace platform {
namespace {

// SearchPath as CreateProcess searches: the program's folder, the current folder,
// the system folders, then PATH; ".exe" added when the name has no extension.
std::string SearchProgram(std::string_view name) {
  if (name.empty()) return {};
  std::wstring wide = Wide(name);
  wchar_t found[MAX_PATH * 4];
  DWORD n = SearchPathW(nullptr, wide.c_str(), L".exe", static_cast<DWORD>(std::size(found)), found, nullptr);
  if (n == 0 || n >= std::size(found)) return {};
  DWORD attributes = GetFileAttributesW(found);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  return HostPath(Utf8(found));
}

// What a command line starts, as the test seam sees it.
Launch Describe(std::string_view commandLine) {
  std::string_view rest;
  Launch launch;
  launch.program = SearchProgram(ProgramToken(commandLine, rest));
  launch.arguments = SplitCommandLine(rest);
  launch.workingFolder = HostPath(GetCurrentDirectory());
  return launch;
}

struct Started {
  bool ok = false;
  DWORD error = 0;
  PROCESS_INFORMATION process{};
};

Started Start(std::string_view commandLine, std::string_view workingFolder, WORD showCommand, bool useShow) {
  Started result;
  std::wstring line = Wide(commandLine);  // CreateProcessW may write to it
  std::wstring folder;
  if (!workingFolder.empty()) {
    std::string host = HostPath(workingFolder);
    if (host.empty()) {
      result.error = ERROR_PATH_NOT_FOUND;
      return result;
    }
    folder = Wide(host);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (useShow) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = showCommand;
  }
  result.ok = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             folder.empty() ? nullptr : folder.c_str(), &startup, &result.process) != 0;
  if (!result.ok) result.error = GetLastError();
  return result;
}

void Close(Started& started) {
  if (!started.ok) return;
  CloseHandle(started.process.hThread);
  CloseHandle(started.process.hProcess);
}

} // namespace

bool CreateProcess(std::string_view commandLine) {
  if (LaunchHook hook = CurrentLaunchHook()) {
    Launch launch = Describe(commandLine);
    return !launch.program.empty() && hook(launch);
  }
  Started started = Start(commandLine, {}, 0, false);
  Close(started);
  return started.ok;
}

unsigned WinExec(std::string_view commandLine, unsigned showCommand) {
  if (LaunchHook hook = CurrentLaunchHook()) {
    Launch launch = Describe(commandLine);
    if (launch.program.empty()) return ERROR_FILE_NOT_FOUND;
    return hook(launch) ? 33 : 0;
  }
  Started started = Start(commandLine, {}, static_cast<WORD>(showCommand), true);
  Close(started);
  if (started.ok) return 33;
  // As WinExec: the error itself when it is one of the small codes, else 0.
  return started.error < 32 ? started.error : 0;
}

std::optional<int> RunAndWait(std::string_view commandLine, std::string_view workingFolder) {
  Started started = Start(commandLine, workingFolder, 0, false);
  if (!started.ok) return std::nullopt;
  WaitForSingleObject(started.process.hProcess, INFINITE);
  DWORD code = 0;
  bool known = GetExitCodeProcess(started.process.hProcess, &code) != 0;
  Close(started);
  if (!known) return std::nullopt;
  return static_cast<int>(code);
}

bool CanRunWindowsPrograms() { return true; }

bool EndSession(unsigned flags, unsigned reason) {
  // Ending the session or restarting needs the shutdown privilege, which a user's
  // process holds but has not enabled.
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid))
      AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
  }
  return ::ExitWindowsEx(flags, reason) != 0;
}

} // namespace platform
