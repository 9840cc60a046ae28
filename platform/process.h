#pragma once
// Starting programs without a shell, and the restart request.
//
// A command line is split as Windows splits it: the program name is the first
// token (quotes group blanks); a bare name is searched on PATH, first as written,
// then ignoring letter case. "NotePad.exe" takes the whole rest of its command
// line as one Windows file name: a Windows editor gets it as it stands, a program
// of the host gets its host path; when no NotePad.exe (any case) is on PATH the
// file opens in the desktop's default text editor instead. A Windows executable
// ("MZ" at its start) runs under wine when wine is on PATH.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// CreateProcessA with no application name and the program's own environment and
// current directory: true when the process was started. Nothing waits for it.
bool CreateProcess(std::string_view commandLine);

// WinExec: starts the command line; returns a value above 31 on success, as
// Windows does (2 when the file is not found, 0 when the system refused).
unsigned WinExec(std::string_view commandLine, unsigned showCommand);

// CreateProcessA, then waiting for the program and GetExitCodeProcess: the
// program's exit code, or nothing when it could not be started or did not end
// normally. The working folder is a Windows path (empty: the current directory).
std::optional<int> RunAndWait(std::string_view commandLine, std::string_view workingFolder = {});

// True when Windows programs can be started here (under wine, on this host).
bool CanRunWindowsPrograms();

// ExitWindowsEx: ends the Windows session; with EWX_REBOOT it starts it again.
// Windows here is the Wine prefix the drive map comes from: its wineboot ends
// the prefix's programs and, for a restart, runs its start-up work again. The
// host is never asked to reboot, log off or shut down. False when there is no
// prefix or no Wine to ask (as a refused request is on Windows).
constexpr unsigned EWX_LOGOFF = 0x00;
constexpr unsigned EWX_SHUTDOWN = 0x01;
constexpr unsigned EWX_REBOOT = 0x02;
constexpr unsigned EWX_FORCE = 0x04;
constexpr unsigned EWX_POWEROFF = 0x08;
constexpr unsigned EWX_FORCEIFHUNG = 0x10;
bool ExitWindowsEx(unsigned flags, unsigned reason);
// The wineboot arguments that answer those flags, as Wine itself chooses them.
std::vector<std::string> WinebootArguments(unsigned flags);

// What is finally started: host program path, arguments, host working folder,
// and environment variables ("NAME=value") set over the program's own.
struct Launch {
  std::string program;
  std::vector<std::string> arguments;
  std::string workingFolder;
  std::vector<std::string> environment;
};

// Seams for tests: replace how a prepared launch or the restart request reaches
// the system. Each setter returns the previous hook; an empty hook restores the
// real behaviour.
using LaunchHook = std::function<bool(const Launch&)>;
LaunchHook SetLaunchHook(LaunchHook hook);
using RestartHook = std::function<bool(unsigned flags)>;
RestartHook SetRestartHook(RestartHook hook);

// Splits a command line by the rules of the Windows C runtime: blanks separate,
// double quotes group, backslashes before a quote escape it.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

} // namespace platform
