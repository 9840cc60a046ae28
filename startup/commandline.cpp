#include "startup/commandline.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/paths.h"

namespace startup {
namespace {

namespace fs = std::filesystem;

constexpr char kOptions[] =
    "\nOptions:\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n";

std::string Prefix(const ProgramInfo& program) { return std::string(program.name) + ": "; }

std::string UsageError(const ProgramInfo& program, const std::string& what) {
  return Prefix(program) + what + "\nTry '" + std::string(program.name) + " --help' for more information.\n";
}

std::string FolderError(const ProgramInfo& program, const std::string& folder, const std::string& why) {
  return Prefix(program) + "cannot open the disc folder '" + folder + "': " + why + "\n";
}

// The host folder as an absolute path without "." and ".." parts or a trailing slash.
std::string AbsoluteFolder(const std::string& folder) {
  std::error_code ec;
  fs::path absolute = fs::absolute(folder, ec).lexically_normal();
  std::string text = absolute.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

} // namespace

std::span<char* const> Arguments(int argc, char* const* argv) {
  if (argc < 2 || !argv) return {};
  return {argv + 1, static_cast<std::size_t>(argc - 1)};
}

std::optional<std::string> HelpOrVersion(const ProgramInfo& program, std::span<char* const> arguments) {
  for (const char* argument : arguments) {
    std::string_view text = argument;
    if (text == "--") break;
    if (text == "--help" || text == "-h")
      return "Usage: " + std::string(program.name) + " [DISC-FOLDER]\n" + std::string(program.help) + kOptions;
    if (text == "--version") return std::string(program.name) + " " CDMENU_VERSION "\n";
  }
  return std::nullopt;
}

DiscFolder EnterDiscFolder(const ProgramInfo& program, std::span<char* const> arguments) {
  std::optional<std::string> folder;
  bool optionsEnd = false;
  for (const char* argument : arguments) {
    std::string text = argument;
    if (!optionsEnd && text == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && text.size() > 1 && text[0] == '-') {
      return {{}, UsageError(program, "unknown option '" + text + "'")};
    } else if (folder) {
      return {{}, UsageError(program, "one disc folder at most ('" + *folder + "' and '" + text + "' given)")};
    } else {
      folder = text;
    }
  }
  if (!folder) return {};

  std::error_code ec;
  fs::file_status status = fs::status(*folder, ec);
  if (status.type() == fs::file_type::not_found) return {{}, FolderError(program, *folder, "no such folder")};
  if (ec) return {{}, FolderError(program, *folder, ec.message())};
  if (status.type() != fs::file_type::directory) return {{}, FolderError(program, *folder, "not a folder")};

  std::string windowsFolder = platform::WindowsPath(AbsoluteFolder(*folder));
  if (windowsFolder.empty()) return {{}, FolderError(program, *folder, "no drive holds it")};
  if (windowsFolder.back() != '\\') windowsFolder += '\\';
  if (!platform::FileExists(windowsFolder + "Install.Ini"))
    return {{}, FolderError(program, *folder, "it holds no Install.Ini")};
  if (!platform::SetCurrentDirectory(windowsFolder))
    return {{}, FolderError(program, *folder, "it cannot be made the current folder")};
  return {windowsFolder, {}};
}

int Finish(std::FILE* stream, const std::string& text, int status) {
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
  return status;
}

} // namespace startup
