// How findings are told: the line form, the grouped report, JSON, the exit status.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>

#include "disccheck/disccheck.h"

using namespace disccheck;

namespace {

// Feeds hand-made findings to the report functions, with no disc involved. FindingText makes the
// line for one finding; TextReport groups such lines by area, sums up floods and adds the totals,
// while JsonReport lists every finding with the same text. ExitStatus looks at severities alone.
// This finding is the shared example: tests copy it and change one field, so that a difference in
// the result comes from that field.
const Finding kUnknownKey{Area::InstallIni, Severity::Warning, "unknown-key", "Install.Ini", 12, "Install",
                          "FontColour", "", "unknown key (did you mean FontColor?)"};

TEST(Report, LinesNameFileLineSectionAndKey) {
  struct Row { Finding finding; const char* text; };
  const Row rows[] = {
      {kUnknownKey, "Install.Ini:12: [Install] FontColour: unknown key (did you mean FontColor?)"},
      {{Area::InstallIni, Severity::Warning, "unknown-section", "Install.Ini", 3, "Instal", "", "", "unknown section"},
       "Install.Ini:3: [Instal]: unknown section"},
      {{Area::Archive, Severity::Error, "member-fails", "GAME.RAR", 0, "", "", "DATA/A.BIN", "CRC error"},
       "GAME.RAR: DATA/A.BIN: CRC error"},
      {{Area::Launcher, Severity::Note, "no-launcher", "", 0, "", "", "", "not used"}, "not used"},
  };
  for (const auto& row : rows) EXPECT_EQ(FindingText(row.finding), row.text) << row.text;
}

// The archive finding goes in first but comes out last, as areas have a fixed order. Inside
// Install.Ini the warning stays ahead of the note because it was found first. The total says "1
// error" without a plural s.
TEST(Report, TextGroupsByAreaAndCounts) {
  Finding archive{Area::Archive, Severity::Error, "member-fails", "GAME.RAR", 0, "", "", "A", "CRC error"};
  Finding note{Area::InstallIni, Severity::Note, "encoding", "Install.Ini", 0, "", "", "", "UTF-8 text"};
  EXPECT_EQ(TextReport({archive, kUnknownKey, note}),
            "== Install.Ini ==\n"
            "warning: Install.Ini:12: [Install] FontColour: unknown key (did you mean FontColor?)\n"
            "note: Install.Ini: UTF-8 text\n"
            "\n== Archive ==\n"
            "error: GAME.RAR: A: CRC error\n"
            "\n1 error, 1 warning, 1 note\n");
}

TEST(Report, JsonHoldsEveryField) {
  auto document = QJsonDocument::fromJson(QByteArray::fromStdString(JsonReport({kUnknownKey}, "/discs/one")));
  QJsonObject root = document.object();
  EXPECT_EQ(root["disc"].toString(), "/discs/one");
  EXPECT_EQ(root["errors"].toInt(), 0);
  EXPECT_EQ(root["warnings"].toInt(), 1);
  EXPECT_EQ(root["notes"].toInt(), 0);
  // Must hold before element 0 is read below.
  ASSERT_EQ(root["findings"].toArray().size(), 1);
  QJsonObject f = root["findings"].toArray()[0].toObject();
  EXPECT_EQ(f["area"].toString(), "Install.Ini");
  EXPECT_EQ(f["severity"].toString(), "warning");
  EXPECT_EQ(f["rule"].toString(), "unknown-key");
  EXPECT_EQ(f["file"].toString(), "Install.Ini");
  EXPECT_EQ(f["line"].toInt(), 12);
  EXPECT_EQ(f["section"].toString(), "Install");
  EXPECT_EQ(f["key"].toString(), "FontColour");
  EXPECT_EQ(f["message"].toString(), "unknown key (did you mean FontColor?)");
  EXPECT_EQ(f["text"].toString().toStdString(), FindingText(kUnknownKey));
}

TEST(Report, ExitStatusIsTheWorstSeverity) {
  // The copy called warning keeps the severity it has from kUnknownKey; the other two are changed
  // next.
  Finding note = kUnknownKey, warning = kUnknownKey, error = kUnknownKey;
  note.severity = Severity::Note;
  error.severity = Severity::Error;
  struct Row { const char* name; std::vector<Finding> findings; int status; };
  const Row rows[] = {{"nothing", {}, 0},
                      {"notes", {note, note}, 0},
                      {"a warning", {note, warning}, 1},
                      {"an error", {warning, error, note}, 2}};
  for (const auto& row : rows) EXPECT_EQ(ExitStatus(row.findings), row.status) << row.name;
}

// The findings of a report as the JSON lists them: their texts, in order.
std::vector<std::string> JsonTexts(const std::vector<Finding>& findings) {
  // Taking the text field lets the JSON order be compared directly with lines of the text report.
  std::vector<std::string> texts;
  auto root = QJsonDocument::fromJson(QByteArray::fromStdString(JsonReport(findings, "disc"))).object();
  for (const auto& item : root["findings"].toArray()) texts.push_back(item.toObject()["text"].toString().toStdString());
  return texts;
}

// A flood of one kind (a hostile Install.Ini) is summed up in the text; other
// kinds and other sections the menu reads stay, the counts and the exit status
// count every finding, and the JSON lists each one.
TEST(Report, FloodsAreSummedUpInTheTextOnly) {
  const std::size_t shown = kShownPerGroup;
  std::vector<Finding> findings;
  Finding unknownSection = kUnknownKey;
  unknownSection.rule = "unknown-section";
  // Ten more than the limit of each kind, added in turn, so that each flood must be counted by
  // itself while the two are mixed.
  for (std::size_t i = 0; i < shown + 10; ++i) {
    findings.push_back(kUnknownKey);
    unknownSection.section = "S" + std::to_string(i);  // each its own section: one flood all the same
    findings.push_back(unknownSection);
  }
  // Differs from the flood in its section only. It is found after the limit is reached and must
  // still be shown.
  Finding quit = kUnknownKey;
  quit.section = "Quit";
  findings.push_back(quit);
  Finding error = kUnknownKey;
  // Another rule in the flooded section is a group of its own, so this error is not hidden behind
  // the warnings.
  error.rule = "past-key-list";
  error.severity = Severity::Error;
  error.message = "past the 8192-byte key list of its section";
  findings.push_back(error);
  Finding archive{Area::Archive, Severity::Note, "sizes", "GAME.RAR", 0, "", "", "", "5 files"};
  findings.insert(findings.begin(), archive);  // found first, listed after Install.Ini

  std::string text = TextReport(findings);
  std::vector<std::string> lines;
  // Splits at each line feed. A last piece without one would be dropped, so the report has to end
  // with a line feed for its totals to be seen.
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  // One heading, the shown lines of both floods, four for the Quit warning, the error and two
  // sums, three for a blank line and the Archive group, and two for a blank line and the totals. A
  // limit of 25 gives 1 + 50 + 4 + 3 + 2 = 60.
  ASSERT_EQ(lines.size(), 1 + 2 * shown + 4 + 3 + 2) << text;
  EXPECT_EQ(lines[2 * shown + 1], "warning: " + FindingText(quit));
  EXPECT_EQ(lines[2 * shown + 2], "error: " + FindingText(error));
  EXPECT_EQ(lines[2 * shown + 3], "warning: Install.Ini: [Install]: 10 more like the ones above (unknown-key), not shown");
  EXPECT_EQ(lines[2 * shown + 4], "warning: Install.Ini: 10 more like the ones above (unknown-section), not shown");
  EXPECT_EQ(lines[2 * shown + 6], "== Archive ==");
  // Both floods in full plus the Quit warning: with a limit of 25 that is 2 * 35 + 1 = 71.
  EXPECT_EQ(lines.back(), "1 error, " + std::to_string(2 * (shown + 10) + 1) + " warnings, 1 note");
  EXPECT_EQ(ExitStatus(findings), 2);

  std::vector<std::string> json = JsonTexts(findings);
  ASSERT_EQ(json.size(), findings.size());
  EXPECT_EQ(json.front(), FindingText(kUnknownKey));
  EXPECT_EQ(json.back(), FindingText(archive));
  // Equal findings are not merged. The Quit one is not counted here, since its text names another
  // section.
  EXPECT_EQ(std::count(json.begin(), json.end(), FindingText(kUnknownKey)), static_cast<long>(shown + 10));
}

// Both reports list findings grouped by area in the same order, each area's in
// the order they were found.
TEST(Report, JsonKeepsTheTextsOrder) {
  std::vector<Finding> findings{
      {Area::Launcher, Severity::Note, "no-launcher", "", 0, "", "", "", "not used"},
      {Area::Archive, Severity::Error, "member-fails", "GAME.RAR", 0, "", "", "B", "CRC error"},
      kUnknownKey,
      {Area::Archive, Severity::Error, "member-fails", "GAME.RAR", 0, "", "", "A", "CRC error"},
      {Area::Layout, Severity::Note, "window-size", "Install.Ini", 76, "", "", "", "509 x 479"},
  };
  // Holds the finding lines without their severity word. Headings, blank lines and the totals
  // start with none of the three words and so stay out.
  std::vector<std::string> fromText;
  std::string text = TextReport(findings);
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = text.substr(at, end - at);
    for (const char* severity : {"note: ", "warning: ", "error: "})
      if (line.rfind(severity, 0) == 0) fromText.push_back(line.substr(std::string(severity).size()));
  }
  // Install.Ini, layout, archive, launcher. Archive member B stays before A, which shows that
  // findings keep the order they were found in and are not sorted by name.
  std::vector<std::string> expected{FindingText(findings[2]), FindingText(findings[4]), FindingText(findings[1]),
                                    FindingText(findings[3]), FindingText(findings[0])};
  EXPECT_EQ(fromText, expected);
  EXPECT_EQ(JsonTexts(findings), expected);
}

// Values quoted in findings are cut when long, with their length.
TEST(Report, LongValuesAreCutWithTheirLength) {
  // The limit is 40 characters: a value of exactly 40 stays whole, and a longer one keeps its
  // first 40 and gains its full length.
  struct Row { std::string value; std::string quoted; };
  const Row rows[] = {
      {"clRed", "\"clRed\""},
      {std::string(40, 'x'), "\"" + std::string(40, 'x') + "\""},
      {std::string(1102, '0'), "\"" + std::string(40, '0') + "...\" (1102 characters)"},
  };
  for (const auto& row : rows) EXPECT_EQ(QuotedValue(row.value), row.quoted) << row.value.size();
  // Characters, not bytes, are counted, and none is cut in two.
  std::string umlauts;
  // One character of two bytes, so 50 of them fill 100 bytes. The cut after 40 characters falls at
  // byte 80; one at byte 40 would keep only 20.
  for (int i = 0; i < 50; ++i) umlauts += "\xC3\xBC";
  EXPECT_EQ(QuotedValue(umlauts), "\"" + umlauts.substr(0, 80) + "...\" (50 characters)");
}

} // namespace
