/*
 * Turns the program's arguments into a CommandLine that carries a request, a text to print or an
 * error. One table pairs each option's help entry with a function that checks the value and stores
 * it in the request, so the help and the parser read the same rows. ReadCommandLine first lets the
 * startup code answer help and version, then walks the arguments in order and stops at the first
 * one it cannot use. Rules that tie two options together wait until the walk is over.
 */
#include "disccheck/commandline.h"

#include <QRegularExpression>
#include <QString>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "disccheck/disccheck.h"

namespace disccheck {
namespace {

// "1024x768" (or with "X" or "×"): a screen's width and height in pixels.
std::optional<ScreenSize> ParseScreen(const std::string& text) {
  // A first digit from 1 to 9 rules out zero and leading zeros, and six digits at most keep both
  // numbers within an int.
  static const QRegularExpression form(QStringLiteral("^([1-9][0-9]{0,5})[xX\u00d7]([1-9][0-9]{0,5})$"));
  auto match = form.match(QString::fromStdString(text));
  if (!match.hasMatch()) return std::nullopt;
  return ScreenSize{match.captured(1).toInt(), match.captured(2).toInt()};
}

// One option: how --help lists it, and how it is taken into the request (the
// value is empty for an option that takes none). Returns why the value cannot be
// used; empty when it can.
struct Option {
  startup::OptionHelp help;
  std::string (*take)(Request& request, const std::string& value);
};

// A row added here is both listed by Program and accepted by ReadCommandLine. An empty third help
// field marks an option without a value.
const Option kOptions[] = {
    {{"", "--json", "", "print the findings as JSON"},
     [](Request& request, const std::string&) {
       request.json = true;
       return std::string();
     }},
    {{"", "--timings", "", "also tell what was measured on this machine: decoding time and memory"},
     [](Request& request, const std::string&) {
       request.options.timings = true;
       return std::string();
     }},
    {{"", "--screen", "WxH",
      "the smallest screen the disc is meant for (default: 1024x768); a larger window is a warning"},
     [](Request& request, const std::string& value) {
       auto size = ParseScreen(value);
       if (!size) return std::string("--screen takes a width and a height in pixels, such as 1024x768");
       request.options.screen = *size;
       return std::string();
     }},
    {{"", "--decode-limit", "MS",
      "a picture that takes longer to decode on this machine is a warning (default: 1000 ms)"},
     [](Request& request, const std::string& value) {
       int limit = 0;
       const char* end = value.data() + value.size();
       auto [stop, error] = std::from_chars(value.data(), end, limit);
       // The whole value must be a number: "12ms" stops before the end, a number too large for an
       // int sets the error, and "0" or "-5" falls below 1.
       if (error != std::errc() || stop != end || limit < 1) return std::string("--decode-limit takes a number of milliseconds, such as 1000");
       request.options.decodeLimitMs = limit;
       return std::string();
     }},
    {{"", "--preview", "OUT.png", "also save the menu as the player will see it"},
     [](Request& request, const std::string& value) {
       if (value.empty()) return std::string("--preview takes the name of a PNG file");
       request.options.previewPath = value;
       return std::string();
     }},
    {{"", "--hover", "BUTTON", "with --preview: the button under the pointer (Install, Nfo, Diz or Quit)"},
     [](Request& request, const std::string& value) {
       // Only the name is checked here; whether --preview was given is not known until all
       // arguments are read.
       if (!IsButtonName(value)) return std::string("--hover takes Install, Nfo, Diz or Quit");
       request.options.hover = value;
       return std::string();
     }},
    {{"", "--preview-all", "FOLDER",
      "also save the menu at rest and with each button under the pointer, as menu.png, install.png, nfo.png, "
      "diz.png and quit.png in FOLDER"},
     [](Request& request, const std::string& value) {
       if (value.empty()) return std::string("--preview-all takes a folder");
       request.options.previewFolder = value;
       return std::string();
     }},
    {{"", "--file", "KEY",
      "print the file Install.Ini's KEY names (Image, Cursor, Icon, Diz, Nfo or Rar) as the programs find it on "
      "the disc, relative to its root, and check nothing: exit status 0 when the file is there, 1 when it is not "
      "(the name printed is where the menu looks for it) or nothing is named (nothing printed)"},
     [](Request& request, const std::string& value) {
       if (!IsFileKey(value)) return std::string("--file takes Image, Cursor, Icon, Diz, Nfo or Rar");
       request.file = value;
       return std::string();
     }},
};

const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions)
    if (option.help.longName == name) return &option;
  return nullptr;
}

} // namespace

const startup::ProgramInfo& Program() {
  // Built once, on the first call, and before `program`, which is made from it.
  static const std::vector<startup::OptionHelp> options = [] {
    std::vector<startup::OptionHelp> helps;
    for (const Option& option : kOptions) helps.push_back(option.help);
    return helps;
  }();
  static const startup::ProgramInfo program{
      "disccheck",
      "Checks a game disc laid out for cdmenu and dxcheck, a disc folder or an ISO 9660\n"
      "image of one, and tells everything the menu, the installer and the launcher\n"
      "would silently forgive or fail on.\n"
      "\n"
      "DISC is the disc's folder, the one that holds its Install.Ini, or an ISO 9660\n"
      "image of the disc; without it, the current folder.\n"
      "\n"
      "Exit status: 0 when nothing is worse than a note, 1 with warnings, 2 with\n"
      "errors, 3 when the disc could not be checked or the command line cannot be used.\n",
      "[OPTION]... [DISC]", options};
  return program;
}

CommandLine ReadCommandLine(std::span<char* const> arguments) {
  CommandLine line;
  // When there is a text, it is returned alone and the arguments are not parsed below.
  if (auto text = startup::HelpOrVersion(Program(), arguments)) {
    line.text = *text;
    return line;
  }
  // The returned line still holds what earlier options put in the request, so a caller must look
  // at the error first.
  auto refuse = [&](const std::string& what) {
    line.error = startup::UsageError(Program(), what);
    return line;
  };
  std::optional<std::string> disc;
  bool optionsEnd = false;
  // Starts at 0, so the span must begin after the program's own name, which would otherwise be
  // taken for the disc.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string argument = arguments[i];
    if (!optionsEnd && argument == "--") {
      optionsEnd = true;
      continue;
    }
    // A lone "-" or an empty argument counts as the disc. After "--" so does everything, which
    // lets a folder named "-old" be given.
    if (optionsEnd || argument.size() < 2 || argument[0] != '-') {
      if (disc) return refuse("one disc at most ('" + *disc + "' and '" + argument + "' given)");
      disc = argument;
      continue;
    }
    const std::size_t equals = argument.find('=');
    // Cuts at the first "=" only, so "--preview=a=b.png" gives the value "a=b.png"; without one,
    // npos makes the name the whole argument.
    const std::string name = argument.substr(0, equals);
    const Option* option = argument.rfind("--", 0) == 0 ? FindOption(name) : nullptr;
    if (!option) return refuse("unknown option '" + name + "'");
    std::string value;
    if (option->help.value.empty()) {
      // Even "--json=" is refused, since the "=" itself counts and not what follows it.
      if (equals != std::string::npos) return refuse("option '" + name + "' takes no value");
    } else if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // The next argument is taken as it stands, even if it begins with a dash, and the step
      // forward keeps it from being read again as an option or the disc.
      value = arguments[++i];
    } else {
      return refuse("option '" + name + "' needs a value (" + std::string(option->help.value) + ")");
    }
    // Each take overwrites its field, so the last of a repeated option wins.
    if (std::string why = option->take(line.request, value); !why.empty()) return refuse(why);
  }
  // Tested after the loop so that the two may come in either order. --preview-all does not satisfy
  // it, as that sets previewFolder and not previewPath.
  if (!line.request.options.hover.empty() && line.request.options.previewPath.empty()) return refuse("--hover goes with --preview");
  if (!line.request.options.previewPath.empty() && !line.request.options.previewFolder.empty())
    return refuse("--preview and --preview-all go one at a time");
  // With no disc given, the request keeps its own default.
  if (disc) line.request.disc = *disc;
  return line;
}

} // namespace disccheck
