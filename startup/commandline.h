#pragma once
// The command line the programs share: `PROGRAM [DISC-FOLDER]`, `--help`, `--version`.
// With a disc folder a program works as if it had been started from there: the
// folder's Windows path, through the drive map, is its program folder and its
// current directory. Without one nothing changes, except that the menu looks for a
// mounted disc when its own folder is no disc (FindMenuDisc).
//
// All of it is read before the toolkit starts, so that a command line that cannot
// be used is told on standard error with or without a display.
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace startup {

// Exit status for a command line or a disc folder that cannot be used.
constexpr int kUsageError = 2;
// Exit status when the command line can be used but no window can be opened.
constexpr int kNoDisplay = 1;

// A line of --help's list of options: "  -h, --help     show this help and exit".
struct OptionHelp {
  std::string_view shortName;  // "-h"; empty for none
  std::string_view longName;   // "--help"
  std::string_view value;      // what follows the option ("WxH"); empty for none
  std::string_view text;       // what it does, in lower case
};

struct ProgramInfo {
  std::string_view name;                         // "cdmenu"
  std::string_view help;                         // what --help tells between the usage line and the options
  std::string_view arguments = "[DISC-FOLDER]";  // what the usage line names after the program
  std::span<const OptionHelp> options = {};      // the program's own, listed before --help and --version
};

// The arguments after the program's name.
std::span<char* const> Arguments(int argc, char* const* argv);

// The text that --help or -h, or --version, asks for (the first of them before a
// "--"); nothing when neither is given. Needs no display, so it is answered before
// the toolkit starts. The help is "Usage: NAME ARGUMENTS", the program's help and
// its options, then -h, --help and --version, each option's text in one column
// (wrapped to fit 80 columns).
std::optional<std::string> HelpOrVersion(const ProgramInfo& program, std::span<char* const> arguments);

// How a command line that cannot be used is told: "NAME: WHAT" and a line that
// points at --help.
std::string UsageError(const ProgramInfo& program, const std::string& what);

struct DiscFolder {
  std::string windowsFolder;  // "D:\" (with its trailing backslash); empty without a folder
  std::string error;          // why the command line cannot be used; empty when it can
};

// Reads the arguments: at most one disc folder, which must exist and hold
// Install.Ini (in any letter case, as the menu finds it); Qt's own options (-platform
// NAME, -style NAME, ...) are passed over, the application object takes them. A
// folder that can be used becomes the current directory.
DiscFolder EnterDiscFolder(const ProgramInfo& program, std::span<char* const> arguments);

// The same checks and the same entering for one host folder (one the player chose).
DiscFolder EnterHostFolder(const ProgramInfo& program, const std::string& hostFolder);

// The disc the menu opens. With a disc folder on the command line, that one; else,
// when the program's own folder holds Install.Ini (a disc that starts its own menu),
// none: the menu takes its own folder. Else the mounted discs that hold Install.Ini
// (platform/discs.h): one is entered at once; with several or none the player
// chooses (`choose`), among `mounted` or, with none, any folder.
struct MenuDisc {
  DiscFolder disc;
  bool choose = false;
  std::vector<std::string> mounted;  // Windows paths with their trailing backslash
};
MenuDisc FindMenuDisc(const ProgramInfo& program, std::span<char* const> arguments);

// Enters a folder FindMenuDisc listed.
DiscFolder EnterMountedDisc(const ProgramInfo& program, const std::string& windowsFolder);

// The message of a refusal as a message box tells it: its first line, without the
// program's name, with a capital ("Cannot open the disc folder '/x': no such folder").
std::string RefusalBoxText(const ProgramInfo& program, const std::string& error);

// Writes the text to the stream and returns the status: main's early way out.
int Finish(std::FILE* stream, const std::string& text, int status);

} // namespace startup
