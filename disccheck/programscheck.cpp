/*
 * Reads the programs on a disc and reports what would keep them from starting, first for Linux and
 * then for Windows. On the Linux side Visit parses the programs and Qt plugins and queues them;
 * Libraries then works the queue off and passes libraries it finds on the disc back to Visit until
 * the queue is empty. The set of seen files keeps a file from being read twice. The Windows side
 * checks the executables and the files autorun.inf names, without following libraries. A side that
 * adds no finding of its own closes with a summary note.
 */
#include "disccheck/programscheck.h"

#include <deque>
#include <filesystem>
#include <set>
#include <system_error>

#include "disccheck/binaries.h"
#include "platform/casefold.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace disccheck {

namespace fs = std::filesystem;

namespace {

constexpr char kPlatformPlugin[] = "linux\\plugins\\platforms\\libqxcb.so";
constexpr char kIconPlugin[] = "linux\\plugins\\imageformats\\libqico.so";
constexpr char kPlugins[] = "linux\\plugins";

// A folder, an absent file and one that cannot be read all come back empty, so callers judge them
// as they would an empty file.
std::vector<char> Contents(const DiscFile& file) {
  return file.isFile ? platform::ReadWholeFile(file.windowsPath).value_or(std::vector<char>()) : std::vector<char>();
}

// The folder part of a name on the disc ("linux\lib" of "linux\lib\libx.so"), with
// its trailing backslash; empty at the root.
std::string FolderOf(const std::string& onDisc) {
  // Keeping the backslash lets a file name be appended directly, also at the root, where the
  // folder is empty.
  auto cut = onDisc.find_last_of('\\');
  return cut == std::string::npos ? std::string() : onDisc.substr(0, cut + 1);
}

class ProgramChecks {
public:
  explicit ProgramChecks(const Disc& disc) : disc_(disc) {}

  std::vector<Finding> Run() {
    Linux();
    Windows();
    return std::move(out_);
  }

private:
  void Add(Severity severity, const char* rule, const std::string& file, std::string message,
           const std::string& item = {}) {
    out_.push_back({Area::Programs, severity, rule, file, 0, "", "", item, std::move(message)});
  }

  void Linux() {
    DiscFile script = LocateOnDisc(disc_, "autorun.sh");
    DiscFile menu = LocateOnDisc(disc_, "cdmenu");
    if (!script.isFile && !menu.isFile) {
      Add(Severity::Note, "no-linux-programs", "",
          "no cdmenu for Linux and no autorun.sh: Linux players see no menu (make-disc-image puts them on the disc)");
      return;
    }
    // The summary at the end is written only if the list has not grown since here, so even a
    // warning suppresses it.
    const std::size_t before = out_.size();
    if (!script.isFile) {
      Add(Severity::Warning, "no-autorun-sh", "autorun.sh",
          "not on the disc: a Linux desktop offers nothing to start after mounting it, and players must find "
          "cdmenu themselves");
    } else if (std::vector<char> text = Contents(script); text.size() < 2 || text[0] != '#' || text[1] != '!') {
      // The size test comes first in the condition, so a file of no or one byte is reported here
      // and not read past its end.
      Add(Severity::Error, "autorun-sh-unreadable", script.onDisc,
          "not a shell script (it starts without \"#!\"): a Linux desktop cannot run it");
    }
    struct Program {
      const char* name;
      const char* missing;
    };
    const Program programs[] = {
        {"cdmenu", "not on the disc: autorun.sh has no menu to start"},
        {"dxcheck", "not on the disc: Linux players have no launcher to start the game with"},
        {"libdsetup.so", "not on the disc: dxcheck does not start without its DirectX setup library beside it"},
    };
    for (const Program& program : programs) {
      DiscFile file = LocateOnDisc(disc_, program.name);
      if (!file.isFile) {
        Add(Severity::Error, "linux-program-missing", program.name, program.missing);
        continue;
      }
      Visit(file);
    }
    // A plugin that is present needs no visit here: it lies under linux\plugins, where Plugins()
    // finds it.
    DiscFile platformPlugin = LocateOnDisc(disc_, kPlatformPlugin);
    if (!platformPlugin.isFile)
      Add(Severity::Error, "qt-plugin-missing", "linux\\plugins\\platforms\\libqxcb.so",
          "not on the disc: Qt's X11 platform plugin, without which the menu cannot open its window");
    if (!LocateOnDisc(disc_, kIconPlugin).isFile)
      Add(Severity::Warning, "qt-plugin-missing", "linux\\plugins\\imageformats\\libqico.so",
          "not on the disc: Qt's ICO reader, without which the menu shows neither the disc's icon nor its own");
    // These must be queued before Libraries runs. Plugins are loaded at run time and need not
    // appear in a program's library list, so their own libraries could otherwise go unchecked.
    for (const DiscFile& plugin : Plugins()) Visit(plugin);
    Libraries();
    if (out_.size() == before)
      Add(Severity::Note, "linux-programs", "",
          "autorun.sh starts cdmenu; cdmenu, dxcheck, libdsetup.so and Qt's plugins find every library they load: " +
              std::to_string(fromDisc_) + " on the disc, " + std::to_string(fromComputer_) +
              " of those a Linux computer keeps");
  }

  // Every Qt plugin on the disc, which the programs load from there.
  std::vector<DiscFile> Plugins() const {
    std::vector<DiscFile> plugins;
    DiscFile folder = LocateOnDisc(disc_, kPlugins);
    if (!folder.exists || folder.isFile) return plugins;
    std::error_code error;
    // The error_code forms keep an unreadable folder from throwing; the walk then ends with the
    // plugins found so far.
    for (auto it = fs::recursive_directory_iterator(folder.hostPath, error); !error && it != fs::end(it);
         it.increment(error)) {
      std::string name = it->path().filename().string();
      // The length test guards the subtraction: for a two-letter name size() - 3 would wrap round
      // and substr would throw.
      if (!it->is_regular_file(error) || name.size() < 3 ||
          !platform::EqualsIgnoringAsciiCase(name.substr(name.size() - 3), ".so"))
        continue;
      // LocateOnDisc is given names from the disc's root with backslashes, so the host's path is
      // cut down and converted: linux/plugins/a.so becomes linux\plugins\a.so.
      std::string relative = it->path().lexically_relative(disc_.folder).string();
      for (char& c : relative)
        if (c == '/') c = '\\';
      plugins.push_back(LocateOnDisc(disc_, relative));
    }
    return plugins;
  }

  // A program or library to read, once.
  void Visit(const DiscFile& file) {
    // The name is marked before the file is read, so a bad file is reported once and libraries
    // that need each other do not keep the search going for ever. Folding makes two spellings of a
    // name count as one file.
    if (!seen_.insert(platform::AsciiLower(file.onDisc)).second) return;
    std::optional<ElfFile> elf = ReadElf(Contents(file));
    if (!elf || !elf->x86_64) {
      Add(Severity::Error, "linux-program-unreadable", file.onDisc,
          "not a Linux x86-64 program or library: it cannot run on a player's computer");
      return;
    }
    queue_.push_back({file.onDisc, std::move(*elf)});
  }

  // The libraries each file loads, found as the program loader finds them: in the
  // folders of its search path ($ORIGIN is the file's own folder on the disc),
  // else among the computer's own.
  void Libraries() {
    // Visit adds to the queue while this loop empties it, so the libraries of libraries are
    // followed too. The entry is moved out first, because pop_front destroys it.
    while (!queue_.empty()) {
      auto [name, elf] = std::move(queue_.front());
      queue_.pop_front();
      bool offDisc = false;
      std::vector<std::string> folders;
      for (const std::string& entry : elf.runpath) {
        std::string rest;
        if (entry.rfind("$ORIGIN", 0) == 0)
          rest = entry.substr(7);
        else if (entry.rfind("${ORIGIN}", 0) == 0)
          rest = entry.substr(9);
        else {
          // One warning per file is enough, however many such folders it lists. They do not join
          // the search list, so a library that lies in one of them must match the computer's
          // patterns below.
          if (!offDisc)
            Add(Severity::Warning, "search-path-off-disc", name,
                "looks for its libraries in " + Quoted(entry) +
                    ", a folder of the player's computer, where other versions of them may lie");
          offDisc = true;
          continue;
        }
        // The file's own folder takes the place of $ORIGIN. For linux\lib\libx.so a plain $ORIGIN
        // gives linux\lib\, and for cdmenu at the root it gives an empty string, which stays empty
        // so that the library's bare name is looked up.
        std::string folder = FolderOf(name);
        for (char c : rest) folder += c == '/' ? '\\' : c;
        if (!folder.empty() && folder.back() != '\\') folder += '\\';
        folders.push_back(folder);
      }
      for (const std::string& library : elf.needed) {
        bool found = false;
        // The folders are tried in the order of the search path, and the first one that holds the
        // library ends the search.
        for (const std::string& folder : folders) {
          DiscFile file = LocateOnDisc(disc_, folder + library);
          if (!file.isFile) continue;
          found = true;
          // Counted before Visit, which marks the file as seen. A library two programs need counts
          // once, and libdsetup.so, visited earlier as a program, does not count.
          if (seen_.count(platform::AsciiLower(file.onDisc)) == 0) ++fromDisc_;
          Visit(file);
          break;
        }
        if (found) continue;
        // Asked after the disc, so a copy there wins. The set makes a soname count once, however
        // many files need it.
        if (OnComputer(library)) {
          if (computer_.insert(library).second) ++fromComputer_;
          continue;
        }
        Add(Severity::Error, "library-missing", name,
            "a library it needs, neither on the disc where it looks for it nor among the libraries a Linux computer "
            "keeps: it does not start",
            library);
      }
    }
  }

  static bool OnComputer(const std::string& soname) {
    for (std::string_view pattern : HostLibraryPatterns())
      if (MatchesPattern(pattern, soname)) return true;
    return false;
  }

  void Windows() {
    DiscFile menu = LocateOnDisc(disc_, "cdmenu.exe");
    DiscFile launcher = LocateOnDisc(disc_, "dxcheck.exe");
    DiscFile autorun = LocateOnDisc(disc_, "autorun.inf");
    if (!menu.isFile && !autorun.isFile) {
      Add(Severity::Note, "no-windows-programs", "",
          "no cdmenu.exe and no autorun.inf: Windows players see no menu (make-disc-image puts the Windows "
          "programs on the disc when scripts/build-windows has built them)");
      return;
    }
    const std::size_t before = out_.size();
    for (const DiscFile* program : {&menu, &launcher}) {
      const std::string name = program == &menu ? "cdmenu.exe" : "dxcheck.exe";
      if (!program->isFile) {
        if (program == &launcher && menu.isFile)
          Add(Severity::Error, "windows-program-missing", name,
              "not on the disc: Windows players have no launcher to start the game with");
        continue;
      }
      std::optional<PeFile> pe = ReadPe(Contents(*program));
      if (!pe || !pe->x86_64)
        Add(Severity::Error, "windows-program-unreadable", program->onDisc,
            "not a Windows x64 program: it does not start on a player's Windows");
    }
    std::string opens, icon;
    if (!autorun.isFile) {
      Add(Severity::Warning, "no-autorun-inf", "autorun.inf",
          "not on the disc: Windows does not offer to start the menu when the disc is inserted");
    } else {
      std::vector<char> text = Contents(autorun);
      opens = platform::ProfileString(text, "autorun", "open", "");
      icon = platform::ProfileString(text, "autorun", "icon", "");
      // "open" is a command line, "icon" a file with an optional ",N" (the Nth icon in it).
      std::string program = opens.substr(0, opens.find(' '));
      // Without a comma rfind gives npos and the whole value is the file; cdmenu.exe,0 gives
      // cdmenu.exe. The command line above is cut at its first space in the same way.
      std::string iconFile = icon.substr(0, icon.rfind(','));
      if (program.empty() || !LocateOnDisc(disc_, program).isFile)
        Add(Severity::Error, "autorun-open-missing", autorun.onDisc,
            "opens " + Quoted(opens) + ", which is not on the disc: Windows starts nothing");
      // An icon is optional, so an empty value passes here, while an empty open entry is an error
      // above.
      if (!icon.empty() && !LocateOnDisc(disc_, iconFile).isFile)
        Add(Severity::Warning, "autorun-icon-missing", autorun.onDisc,
            "shows the icon " + Quoted(icon) + ", which is not on the disc: Windows shows the disc with its own");
    }
    if (out_.size() == before)
      Add(Severity::Note, "windows-programs", "",
          "cdmenu.exe and dxcheck.exe are Windows x64 programs; autorun.inf starts " + Quoted(opens) +
              (icon.empty() ? std::string(" without an icon") : " with the icon " + Quoted(icon)));
  }

  // The name on the disc travels with the parsed file, because $ORIGIN can be resolved only from
  // where the file lies.
  struct Queued {
    std::string name;
    ElfFile elf;
  };
  const Disc& disc_;
  std::vector<Finding> out_;
  std::set<std::string> seen_;      // files read, by their folded name on the disc
  std::set<std::string> computer_;  // sonames left to the computer
  std::deque<Queued> queue_;
  int fromDisc_ = 0;
  int fromComputer_ = 0;
};

} // namespace

std::vector<Finding> CheckPrograms(const Disc& disc) { return ProgramChecks(disc).Run(); }

} // namespace disccheck
