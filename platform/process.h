#pragma once
// Starting programs without a shell, and the restart request.
//
// A command line is split as Windows splits it: the program name is the first
// token (quotes group blanks); a bare name is searched on PATH, first as written,
// then ignoring letter case. "NotePad.exe" takes the whole rest of its command
// line as one Windows file name, which is translated to its host path; when no
// NotePad.exe (any case) is on PATH the file opens in the desktop's default text
// editor instead. A Windows executable ("MZ" at its start) runs under wine when
// wine is on PATH. Nothing waits for a started program.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// CreateProcessA with no application name and the program's own environment and
// current directory: true when the process was started.
bool CreateProcess(std::string_view commandLine);

// WinExec: starts the command line; returns a value above 31 on success, as
// Windows does (2 when the file is not found, 0 when the system refused).
unsigned WinExec(std::string_view commandLine, unsigned showCommand);

// ExitWindowsEx: asks the system to restart (EWX_REBOOT) or log off; returns
// whether the request was made.
constexpr unsigned EWX_LOGOFF = 0;
constexpr unsigned EWX_REBOOT = 2;
bool ExitWindowsEx(unsigned flags, unsigned reason);

// What is finally started: host program path, arguments, host working folder.
struct Launch {
  std::string program;
  std::vector<std::string> arguments;
  std::string workingFolder;
};

// Seams for tests: replace how a prepared launch or the restart request reaches
// the system. Each setter returns the previous hook; an empty hook restores the
// real behaviour.
using LaunchHook = std::function<bool(const Launch&)>;
LaunchHook SetLaunchHook(LaunchHook hook);
using RestartHook = std::function<bool(unsigned flags)>;
RestartHook SetRestartHook(RestartHook hook);

// Host path of a program found on PATH by its name, first as written, then
// ignoring letter case; empty when there is none.
std::string FindProgramOnPath(std::string_view name);

// Splits a command line by the rules of the Windows C runtime: blanks separate,
// double quotes group, backslashes before a quote escape it.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

} // namespace platform
