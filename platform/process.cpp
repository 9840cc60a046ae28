// The parts of program starting that are the same on every system: Windows
// command-line splitting, the program token, the wineboot arguments of a restart
// request, and the test seams in front of the system's own starts.
#include "platform/process.h"

#include <mutex>
#include <utility>

#include "platform/process_internal.h"

namespace platform {
namespace {

// Held only while a hook is copied or exchanged. ExitWindowsEx calls its copy after unlocking, so
// a hook may itself call SetRestartHook without deadlocking on this non-recursive mutex.
std::mutex hookMutex;
LaunchHook launchHook;
RestartHook restartHook;

} // namespace

// `rest` is a view into the caller's characters, so it must not outlive them. Backslashes are
// ordinary here: "C:\a b\x.exe" /s, quotes included, gives the token C:\a b\x.exe and the rest /s.
std::string ProgramToken(std::string_view commandLine, std::string_view& rest) {
  size_t i = commandLine.find_first_not_of(" \t");
  if (i == std::string_view::npos) i = commandLine.size();
  std::string token;
  if (i < commandLine.size() && commandLine[i] == '"') {
    size_t close = commandLine.find('"', i + 1);
    if (close == std::string_view::npos) close = commandLine.size();
    token = std::string(commandLine.substr(i + 1, close - i - 1));
    // Without a closing quote the token runs to the end and `rest` comes out empty.
    i = close == commandLine.size() ? close : close + 1;
  } else {
    size_t end = commandLine.find_first_of(" \t", i);
    if (end == std::string_view::npos) end = commandLine.size();
    token = std::string(commandLine.substr(i, end - i));
    i = end;
  }
  // Drops a single separator; further blanks stay at the front of `rest`.
  if (i < commandLine.size() && (commandLine[i] == ' ' || commandLine[i] == '\t')) ++i;
  rest = commandLine.substr(i);
  return token;
}

// Quotes may open and close anywhere within an argument, and a lone "" yields an empty argument.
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
        // Backslashes are halved only before a quote: three and a quote give \" as text, while two
        // give one backslash and leave the quote to switch quoting in the next round.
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
          // Quoting stays on after the pair, so "a""b c" is the single argument a"b c.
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

// EWX_FORCE outranks EWX_FORCEIFHUNG. Flags of 0 give --end-session --shutdown.
std::vector<std::string> WinebootArguments(unsigned flags) {
  std::vector<std::string> arguments{"wineboot"};
  if (flags & EWX_FORCE) {
    arguments.push_back("--kill");
  } else {
    arguments.push_back("--end-session");
    if (flags & EWX_FORCEIFHUNG) arguments.push_back("--force");
  }
  if (!(flags & EWX_REBOOT)) arguments.push_back("--shutdown");
  return arguments;
}

LaunchHook CurrentLaunchHook() {
  std::lock_guard lock(hookMutex);
  return launchHook;
}

bool ExitWindowsEx(unsigned flags, unsigned reason) {
  RestartHook hook;
  {
    std::lock_guard lock(hookMutex);
    hook = restartHook;
  }
  // The hook replaces EndSession entirely and does not receive `reason`.
  if (hook) return hook(flags);
  return EndSession(flags, reason);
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
