#pragma once
// The command line the programs share: `PROGRAM [DISC-FOLDER]`, `--help`, `--version`.
// With a disc folder a program works as if it had been started from there: the
// folder's Windows path, through the drive map, is its program folder and its
// current directory. Without one nothing changes.
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace startup {

// Exit status for a command line or a disc folder that cannot be used.
constexpr int kUsageError = 2;

struct ProgramInfo {
  std::string_view name;  // "cdmenu"
  std::string_view help;  // what --help tells between the usage line and the options
};

// The arguments after the program's name.
std::span<char* const> Arguments(int argc, char* const* argv);

// The text that --help or -h, or --version, asks for (the first of them before a
// "--"); nothing when neither is given. Needs no display, so it is answered before
// the toolkit starts.
std::optional<std::string> HelpOrVersion(const ProgramInfo& program, std::span<char* const> arguments);

struct DiscFolder {
  std::string windowsFolder;  // "D:\" (with its trailing backslash); empty without a folder
  std::string error;          // why the command line cannot be used; empty when it can
};

// Reads the arguments the toolkit left over: at most one disc folder, which must
// exist and hold Install.Ini (in any letter case, as the menu finds it). A folder
// that can be used becomes the current directory.
DiscFolder EnterDiscFolder(const ProgramInfo& program, std::span<char* const> arguments);

// Writes the text to the stream and returns the status: main's early way out.
int Finish(std::FILE* stream, const std::string& text, int status);

} // namespace startup
