#pragma once
// One thing the disc checker has to say, and the ways it is told: one line each,
// grouped by area, or JSON for scripts.
#include <string>
#include <string_view>
#include <vector>

namespace disccheck {

enum class Severity { Note, Warning, Error };

// The areas a report is grouped by, in the order it lists them.
enum class Area { InstallIni, Layout, Files, Archive, Launcher, Programs };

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

// Findings as they are found.
class FindingList {
public:
  void Add(Finding finding) { all_.push_back(std::move(finding)); }
  void Add(std::vector<Finding> findings);
  // Every finding, in the order they came (or by line, keeping that order for
  // findings of one line).
  std::vector<Finding> Take(bool byLine = false);

private:
  std::vector<Finding> all_;
};

// "Install.Ini:12: [Install] FontColour: unknown key (did you mean FontColor?)"
std::string FindingText(const Finding& finding);

// The order both reports list findings in: grouped by area in the order of Area,
// keeping their order within an area.
std::vector<Finding> ReportOrder(std::vector<Finding> findings);

// The findings as the report prints them: grouped by area, each line the severity
// and the finding's text, then the counts of all of them. A flood of one kind (a
// hostile Install.Ini) is cut short: beyond kShownPerGroup findings of one rule and
// severity about one file (and one section the menu reads), the rest are summed up
// in one line at the end of their area.
constexpr std::size_t kShownPerGroup = 25;
std::string TextReport(const std::vector<Finding>& findings);

// The same as a JSON document: {"disc", "errors", "warnings", "notes", "findings":
// [...]}, every finding listed, in the text report's order.
std::string JsonReport(const std::vector<Finding>& findings, const std::string& disc);

// 0 when nothing is worse than a note, 1 with warnings, 2 with errors.
int ExitStatus(const std::vector<Finding>& findings);

// Text in double quotes, as findings quote what the disc holds and the menu shows.
inline std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

// The same for a value of any length: UTF-8 text past kQuotedCharacters characters
// is cut, and its length told ("\"000000...\" (1102 characters)").
constexpr std::size_t kQuotedCharacters = 40;
std::string QuotedValue(std::string_view text);

const char* AreaName(Area area);
const char* SeverityName(Severity severity);

} // namespace disccheck
