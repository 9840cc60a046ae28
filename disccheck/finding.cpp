/*
 * Holds findings and turns a flat list of them into text, JSON or an exit code. FindingText
 * renders one finding for both reports, so the printed line and the JSON "text" field agree. Both
 * reports group by area and keep the order within it: TextReport by going over the list once per
 * area, JsonReport through ReportOrder. Floods are folded in the printed lines alone; the totals
 * and the exit code still count what was folded.
 */
#include "disccheck/finding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "cdmenu/config/keys.h"

namespace disccheck {

const char* AreaName(Area area) {
  switch (area) {
  case Area::InstallIni: return "Install.Ini";
  case Area::Layout: return "Layout";
  case Area::Files: return "Files";
  case Area::Archive: return "Archive";
  case Area::Launcher: return "Launcher";
  case Area::Programs: return "Programs";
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

void FindingList::Add(std::vector<Finding> findings) {
  for (Finding& f : findings) Add(std::move(f));
}

std::vector<Finding> FindingList::Take(bool byLine) {
  std::vector<Finding> out = std::move(all_);
  // A moved-from vector may hold anything valid, so it is cleared to let the list be filled again.
  all_.clear();
  // Findings without a line carry 0 and so come first.
  if (byLine) std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return out;
}

std::vector<Finding> ReportOrder(std::vector<Finding> findings) {
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) { return a.area < b.area; });
  return findings;
}

std::string FindingText(const Finding& f) {
  std::string text = f.file;
  if (!text.empty()) {
    // The line number is told only after a file name; without a file it would point nowhere.
    if (f.line > 0) {
      text += ':';
      text += std::to_string(f.line);
    }
    text += ": ";
  }
  std::string subject;
  if (!f.section.empty()) subject = "[" + f.section + "]";
  // The blank goes in only when something stands before it: section "Install" and key "FontColour"
  // give "[Install] FontColour", the key alone gives "FontColour".
  if (!f.key.empty()) subject += (subject.empty() ? "" : " ") + f.key;
  if (!f.item.empty()) subject += (subject.empty() ? "" : " ") + f.item;
  if (!subject.empty()) text += subject + ": ";
  return text + f.message;
}

std::string QuotedValue(std::string_view text) {
  std::size_t characters = 0, cut = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
    // Set at the first byte of character 41, so the cut never splits a character. The loop still
    // runs to the end, because the message tells the full count.
    if (characters == kQuotedCharacters) cut = i;
    ++characters;
  }
  if (characters <= kQuotedCharacters) return Quoted(text);
  return Quoted(std::string(text.substr(0, cut)) + "...") + " (" + std::to_string(characters) + " characters)";
}

namespace {

std::array<int, 3> Counts(const std::vector<Finding>& findings) {
  std::array<int, 3> counts{};
  // The index is the enum's value: 0 notes, 1 warnings, 2 errors. Reordering Severity would change
  // what the reports and ExitStatus read.
  for (const Finding& f : findings) ++counts[static_cast<int>(f.severity)];
  return counts;
}

std::string Counted(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

} // namespace

std::string TextReport(const std::vector<Finding>& findings) {
  using Group = std::tuple<std::string, std::string, std::string, Severity>;  // rule, file, section, severity
  std::string out;
  for (Area area : {Area::InstallIni, Area::Layout, Area::Files, Area::Archive, Area::Launcher, Area::Programs}) {
    bool heading = false;
    std::map<Group, std::size_t> counts;
    std::vector<Group> folded;  // in the order their first finding came
    for (const Finding& f : findings) {
      if (f.area != area) continue;
      if (!heading) out += std::string(out.empty() ? "" : "\n") + "== " + AreaName(area) + " ==\n";
      heading = true;
      // A section the menu does not read is left out of the group. Otherwise a file with thousands
      // of invented section names would make a group of each, and nothing would be folded.
      Group group{f.rule, f.file, IsIniSection(f.section) ? f.section : std::string(), f.severity};
      std::size_t count = ++counts[group];
      // True once per group, at finding 26, so each group is summed up once. With 30 findings, 25
      // are printed and the sum says "5 more".
      if (count == kShownPerGroup + 1) folded.push_back(group);
      if (count <= kShownPerGroup) out += std::string(SeverityName(f.severity)) + ": " + FindingText(f) + "\n";
    }
    for (const Group& group : folded) {
      const auto& [rule, file, section, severity] = group;
      Finding sum{area, severity, rule, file, 0, section, "", "",
                  std::to_string(counts[group] - kShownPerGroup) + " more like the ones above (" + rule + "), not shown"};
      out += std::string(SeverityName(severity)) + ": " + FindingText(sum) + "\n";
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
  for (const Finding& f : ReportOrder(findings)) {
    QJsonObject item{{"area", AreaName(f.area)}, {"severity", SeverityName(f.severity)}, {"rule", text(f.rule)},
                     {"message", text(f.message)}, {"text", text(FindingText(f))}};
    // Fields that do not apply are left out, not written empty, so a script has to test for them.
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
