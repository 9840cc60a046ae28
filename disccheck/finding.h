#pragma once
// One thing the disc checker has to say, and the ways it is told: one line each,
// grouped by area, or JSON for scripts.
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace disccheck {

enum class Severity { Note, Warning, Error };

// The areas a report is grouped by, in the order it lists them.
enum class Area { InstallIni, Layout, Files, Archive, Launcher };

struct Finding {
  Area area = Area::InstallIni;
  Severity severity = Severity::Note;
  std::string rule;     // which check found it, a short stable name ("unknown-key")
  std::string file;     // the disc's file it is about, as named on the disc; may be empty
  int line = 0;         // line of that file, 0 when it is not about a line
  std::string section;  // Install.Ini section the finding is about, if any
  std::string key;      // key of that section, if any
  std::string item;     // anything else it is about: an archive member, a volume
  std::string message;
};

// Findings as they are found. A flood of one kind (a hostile Install.Ini) is cut
// short: beyond kShownPerGroup findings of one rule and severity about one file
// (and one section the menu reads), the rest are only counted and summed up in
// one finding of that severity at the end, so the exit status stays the same.
class FindingList {
public:
  static constexpr std::size_t kShownPerGroup = 25;
  void Add(Finding finding);
  void Add(std::vector<Finding> findings);
  // The findings kept, in the order they came (or by line), then the sums.
  std::vector<Finding> Take(bool byLine = false);

private:
  std::vector<Finding> kept_;
  std::map<std::tuple<Area, std::string, std::string, std::string, Severity>, std::size_t> counts_;
};

// "Install.Ini:12: [Install] FontColour: unknown key (did you mean FontColor?)"
std::string FindingText(const Finding& finding);

// The findings as the report prints them: grouped by area, each line the severity
// and the finding's text, then a count. Findings keep their order within an area.
std::string TextReport(const std::vector<Finding>& findings);

// The same as a JSON document: {"disc", "errors", "warnings", "notes", "findings": [...]}.
std::string JsonReport(const std::vector<Finding>& findings, const std::string& disc);

// 0 when nothing is worse than a note, 1 with warnings, 2 with errors.
int ExitStatus(const std::vector<Finding>& findings);

// Text in double quotes, as findings quote what the disc holds and the menu shows.
inline std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

const char* AreaName(Area area);
const char* SeverityName(Severity severity);

} // namespace disccheck
