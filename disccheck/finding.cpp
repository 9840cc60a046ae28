/*
 * Caps floods of findings as they arrive, then turns what is left into a text report, a JSON
 * document or an exit status. Checks push into a FindingList, and Take hands back the findings
 * kept plus one summing entry for each group that was cut. The report functions read that plain
 * vector without changing it, and they count severities through one helper, so totals and exit
 * status agree for the same vector.
 */
#include "disccheck/finding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>

#include "cdmenu/config/keys.h"

namespace disccheck {

const char* AreaName(Area area) {
  switch (area) {
  case Area::InstallIni: return "Install.Ini";
  case Area::Layout: return "Layout";
  case Area::Files: return "Files";
  case Area::Archive: return "Archive";
  case Area::Launcher: return "Launcher";
  }
  return "";
}

const char* SeverityName(Severity severity) {
  switch (severity) {
  case Severity::Note: return "note";
  case Severity::Warning: return "warning";
  case Severity::Error: return "error";
  }
  return "";
}

void FindingList::Add(Finding f) {
  // A section the menu does not read is folded to the empty string, so a file full of invented
  // sections shares one group instead of getting a new allowance for each name.
  std::string section = IsIniSection(f.section) ? f.section : std::string();
  // The count rises even when the finding is dropped, because Take needs the full total: the 25th
  // is kept, the 26th only counted.
  if (++counts_[{f.area, f.rule, f.file, section, f.severity}] <= kShownPerGroup) kept_.push_back(std::move(f));
}

void FindingList::Add(std::vector<Finding> findings) {
  for (Finding& f : findings) Add(std::move(f));
}

std::vector<Finding> FindingList::Take(bool byLine) {
  std::vector<Finding> out = std::move(kept_);
  if (byLine) std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
  for (const auto& [group, count] : counts_) {
    // With 30 findings in a group, 25 were kept and the sum speaks of 5 more.
    if (count <= kShownPerGroup) continue;
    const auto& [area, rule, file, section, severity] = group;
    out.push_back({area, severity, "more", file, 0, section, "", "",
                   std::to_string(count - kShownPerGroup) + " more like the ones above (" + rule + "), not shown"});
  }
  // The counts must go together with the findings, or a later round would start with its allowance
  // already used up.
  kept_.clear();
  counts_.clear();
  return out;
}

std::string FindingText(const Finding& f) {
  std::string text;
  if (!f.file.empty()) text += f.file + (f.line > 0 ? ":" + std::to_string(f.line) : std::string()) + ": ";
  std::string subject;
  if (!f.section.empty()) subject = "[" + f.section + "]";
  if (!f.key.empty()) subject += (subject.empty() ? "" : " ") + f.key;
  if (!f.item.empty()) subject += (subject.empty() ? "" : " ") + f.item;
  if (!subject.empty()) text += subject + ": ";
  return text + f.message;
}

namespace {

// Indexed by the enumerator's value, so Note, Warning and Error must stay 0, 1 and 2: the callers
// read slot 2 as errors.
std::array<int, 3> Counts(const std::vector<Finding>& findings) {
  std::array<int, 3> counts{};
  for (const Finding& f : findings) ++counts[static_cast<int>(f.severity)];
  return counts;
}

std::string Counted(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

} // namespace

std::string TextReport(const std::vector<Finding>& findings) {
  std::string out;
  // An area left out of this list would still count in the totals, but its findings would not be
  // printed.
  for (Area area : {Area::InstallIni, Area::Layout, Area::Files, Area::Archive, Area::Launcher}) {
    bool heading = false;
    for (const Finding& f : findings) {
      if (f.area != area) continue;
      if (!heading) out += std::string(out.empty() ? "" : "\n") + "== " + AreaName(area) + " ==\n";
      heading = true;
      out += std::string(SeverityName(f.severity)) + ": " + FindingText(f) + "\n";
    }
  }
  auto counts = Counts(findings);
  out += std::string(out.empty() ? "" : "\n") + Counted(counts[2], "error") + ", " + Counted(counts[1], "warning") +
         ", " + Counted(counts[0], "note") + "\n";
  return out;
}

std::string JsonReport(const std::vector<Finding>& findings, const std::string& disc) {
  auto text = [](const std::string& s) { return QString::fromStdString(s); };
  QJsonArray list;
  for (const Finding& f : findings) {
    QJsonObject item{{"area", AreaName(f.area)}, {"severity", SeverityName(f.severity)}, {"rule", text(f.rule)},
                     {"message", text(f.message)}, {"text", text(FindingText(f))}};
    // Fields that do not apply are left out rather than written empty, so a script must test for
    // them.
    if (!f.file.empty()) item["file"] = text(f.file);
    if (f.line > 0) item["line"] = f.line;
    if (!f.section.empty()) item["section"] = text(f.section);
    if (!f.key.empty()) item["key"] = text(f.key);
    if (!f.item.empty()) item["item"] = text(f.item);
    list.append(item);
  }
  auto counts = Counts(findings);
  QJsonObject root{{"disc", text(disc)}, {"errors", counts[2]}, {"warnings", counts[1]}, {"notes", counts[0]},
                   {"findings", list}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

int ExitStatus(const std::vector<Finding>& findings) {
  auto counts = Counts(findings);
  return counts[2] > 0 ? 2 : counts[1] > 0 ? 1 : 0;
}

} // namespace disccheck
