// The parts of program starting that are the same on every system: Windows
// command-line splitting and the wineboot arguments of a restart request.
#include "platform/process.h"

namespace platform {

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

} // namespace platform
