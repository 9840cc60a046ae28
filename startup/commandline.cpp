/*
 * Turns the arguments into a text to print, an error or an entered disc folder, and hands each
 * back to the caller; only Finish writes anything. A folder goes from EnterDiscFolder through
 * EnterHostFolder, which checks it on the host and maps it to a Windows path, to
 * EnterWindowsFolder, which changes the current directory as its last step. FindMenuDisc adds the
 * search of mounted discs when the arguments name none. HelpOrVersion must be asked first, since
 * EnterDiscFolder refuses --help and --version as unknown options.
 */
#include "startup/commandline.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/discs.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace startup {
namespace {

namespace fs = std::filesystem;

constexpr OptionHelp kCommonOptions[] = {
    {"-h", "--help", "", "show this help and exit"},
    {"", "--version", "", "show the version and exit"},
};

// Help lines are kept within 79 columns, so an 80-column terminal shows each whole.
constexpr std::size_t kHelpWidth = 79;

// RefusalBoxText strips this same prefix again, so both must keep using one form.
std::string Prefix(const ProgramInfo& program) { return std::string(program.name) + ": "; }

// "  -h, --help" or "      --screen WxH": the option's names as the list shows them.
std::string OptionNames(const OptionHelp& option) {
  std::string names = "  ";
  // Four blanks take the place of "-h, ", so the long names line up.
  names += option.shortName.empty() ? "    " : std::string(option.shortName) + ", ";
  names += option.longName;
  if (!option.value.empty()) {
    names += ' ';
    names += option.value;
  }
  return names;
}

// The list of options: the names, and each text in one column after the longest
// names, its words wrapped onto further lines where they would pass the width.
std::string OptionList(std::span<const OptionHelp> own) {
  std::vector<OptionHelp> options(own.begin(), own.end());
  options.insert(options.end(), std::begin(kCommonOptions), std::end(kCommonOptions));
  std::size_t column = 0;
  // With the common options alone the longest names are "      --version", 15 characters, so the
  // texts start after column 17.
  for (const OptionHelp& option : options) column = std::max(column, OptionNames(option).size() + 2);
  std::string list = "\nOptions:\n";
  for (const OptionHelp& option : options) {
    std::string line = OptionNames(option);
    line.resize(column, ' ');
    std::size_t used = column;
    std::string_view text = option.text;
    while (!text.empty()) {
      const std::size_t end = std::min(text.find(' '), text.size());
      const std::string_view word = text.substr(0, end);
      text.remove_prefix(std::min(end + 1, text.size()));
      // With 70 columns used, a word of 8 letters still fits (70 + 1 + 8 = 79) and one of 9 wraps.
      // The first word of a line is placed whatever its length, so a word wider than the column
      // cannot leave empty lines behind.
      if (used > column && used + 1 + word.size() > kHelpWidth) {
        list += line + "\n";
        line.assign(column, ' ');
        used = column;
      }
      if (used > column) {
        line += ' ';
        ++used;
      }
      line += word;
      used += word.size();
    }
    list += line + "\n";
  }
  return list;
}

std::string FolderError(const ProgramInfo& program, const std::string& folder, const std::string& why) {
  return Prefix(program) + "cannot open the disc folder '" + folder + "': " + why + "\n";
}

// Qt's own options, which its application object takes out of the command line:
// those followed by a value, and the rest. Qt reads "--name" as "-name" too.
constexpr const char* kQtOptionsWithValue[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-geometry",
    "-qwindowtitle", "-title", "-qwindowicon", "-icon", "-session", "-style", "-stylesheet", "-display", "-name"};
constexpr const char* kQtFlags[] = {"-reverse", "-widgetcount", "-testability", "-nograb", "-dograb", "-sync"};
constexpr const char* kQtOptionsWithEquals[] = {"-style=", "-stylesheet=", "-qmljsdebugger="};

// How many arguments a Qt option at `text` takes up, itself included; 0 when it is
// not one of Qt's.
int QtOptionLength(std::string_view text) {
  // "--platform" is compared as "-platform"; the size check leaves a bare "--" whole for the
  // caller.
  if (text.size() > 2 && text[0] == '-' && text[1] == '-') text.remove_prefix(1);
  auto is = [&](const char* name) { return text == name; };
  if (std::any_of(std::begin(kQtOptionsWithValue), std::end(kQtOptionsWithValue), is)) return 2;
  if (std::any_of(std::begin(kQtFlags), std::end(kQtFlags), is)) return 1;
  for (const char* prefix : kQtOptionsWithEquals)
    if (text.rfind(prefix, 0) == 0) return 1;
  return 0;
}

// Makes a folder whose Windows path is known the current one.
DiscFolder EnterWindowsFolder(const ProgramInfo& program, std::string windowsFolder, const std::string& shown) {
  // The path must not be empty, as back() needs a character; EnterHostFolder turns an empty one
  // away beforehand. "D:\DISC" becomes "D:\DISC\", so that a file name can be appended directly.
  if (windowsFolder.back() != '\\') windowsFolder += '\\';
  // Tested before the directory changes, so a folder without the file leaves the current directory
  // as it was.
  if (!platform::FileExists(windowsFolder + "Install.Ini"))
    return {{}, FolderError(program, shown, "it holds no Install.Ini")};
  if (!platform::SetCurrentDirectory(windowsFolder))
    return {{}, FolderError(program, shown, "it cannot be made the current folder")};
  return {windowsFolder, {}};
}

// The host folder as an absolute path without "." and ".." parts or a trailing slash.
std::string AbsoluteFolder(const std::string& folder) {
  std::error_code ec;
  // Works on the text alone and follows no links: "/mnt/cd/../disc/" becomes "/mnt/disc/", whose
  // last slash is cut below, while "/" itself stays.
  fs::path absolute = fs::absolute(folder, ec).lexically_normal();
  std::string text = absolute.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

} // namespace

std::span<char* const> Arguments(int argc, char* const* argv) {
  // Also covers an argc of 0, where argc - 1 would turn into a huge size. The span only views
  // argv, which must outlive it.
  if (argc < 2 || !argv) return {};
  return {argv + 1, static_cast<std::size_t>(argc - 1)};
}

std::optional<std::string> HelpOrVersion(const ProgramInfo& program, std::span<char* const> arguments) {
  for (const char* argument : arguments) {
    std::string_view text = argument;
    if (text == "--") break;
    if (text == "--help" || text == "-h")
      return "Usage: " + std::string(program.name) + " " + std::string(program.arguments) + "\n" +
             std::string(program.help) + OptionList(program.options);
    // The version is joined as adjacent literals, so CDMENU_VERSION must be a string literal.
    if (text == "--version") return std::string(program.name) + " " CDMENU_VERSION "\n";
  }
  return std::nullopt;
}

std::string UsageError(const ProgramInfo& program, const std::string& what) {
  return Prefix(program) + what + "\nTry '" + std::string(program.name) + " --help' for more information.\n";
}

DiscFolder EnterDiscFolder(const ProgramInfo& program, std::span<char* const> arguments) {
  std::optional<std::string> folder;
  bool optionsEnd = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string text = arguments[i];
    if (int length = optionsEnd ? 0 : QtOptionLength(text)) {
      // The loop adds the last step itself: for "-platform NAME /cd" the length is 2, so i goes
      // from 0 to 1 and then to "/cd".
      i += length - 1;
    } else if (!optionsEnd && text == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && text.size() > 1 && text[0] == '-') {
      // A lone "-" does not come here but counts as a folder name, as does anything after "--".
      return {{}, UsageError(program, "unknown option '" + text + "'")};
    } else if (folder) {
      return {{}, UsageError(program, "one disc folder at most ('" + *folder + "' and '" + text + "' given)")};
    } else {
      folder = text;
    }
  }
  // Both fields stay empty, which FindMenuDisc reads as "no folder given".
  if (!folder) return {};
  return EnterHostFolder(program, *folder);
}

DiscFolder EnterHostFolder(const ProgramInfo& program, const std::string& hostFolder) {
  std::error_code ec;
  fs::file_status status = fs::status(hostFolder, ec);
  // Asked before the error code, which may be set for a missing folder too and would replace this
  // plainer wording.
  if (status.type() == fs::file_type::not_found) return {{}, FolderError(program, hostFolder, "no such folder")};
  if (ec) return {{}, FolderError(program, hostFolder, ec.message())};
  if (status.type() != fs::file_type::directory) return {{}, FolderError(program, hostFolder, "not a folder")};

  std::string windowsFolder = platform::WindowsPath(AbsoluteFolder(hostFolder));
  if (windowsFolder.empty()) return {{}, FolderError(program, hostFolder, "no drive holds it")};
  return EnterWindowsFolder(program, windowsFolder, hostFolder);
}

MenuDisc FindMenuDisc(const ProgramInfo& program, std::span<char* const> arguments) {
  MenuDisc found;
  found.disc = EnterDiscFolder(program, arguments);
  // An error or a folder settles the matter; mounted discs are not searched then.
  if (!found.disc.error.empty() || !found.disc.windowsFolder.empty()) return found;
  if (platform::FileExists(platform::ProgramFolder() + "Install.Ini")) return found;
  for (const std::string& folder : platform::DiscMountFolders())
    if (platform::FileExists(folder + "Install.Ini")) found.mounted.push_back(folder);
  // If entering the single disc fails, `choose` stays false and the reason is in disc.error.
  if (found.mounted.size() == 1)
    found.disc = EnterMountedDisc(program, found.mounted.front());
  else
    found.choose = true;
  return found;
}

DiscFolder EnterMountedDisc(const ProgramInfo& program, const std::string& windowsFolder) {
  return EnterWindowsFolder(program, windowsFolder, platform::HostPath(windowsFolder));
}

std::string RefusalBoxText(const ProgramInfo& program, const std::string& error) {
  // Drops the "Try ... --help" line of a UsageError.
  std::string text = error.substr(0, error.find('\n'));
  const std::string prefix = Prefix(program);
  if (text.rfind(prefix, 0) == 0) text.erase(0, prefix.size());
  // Only ASCII letters are raised, so the result does not depend on the locale and UTF-8 bytes
  // stay untouched.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

int Finish(std::FILE* stream, const std::string& text, int status) {
  std::fputs(text.c_str(), stream);
  // Pushes the text out at once, before a window opens or the program ends.
  std::fflush(stream);
  return status;
}

} // namespace startup
