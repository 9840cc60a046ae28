// How findings are told: the line form, the grouped report, JSON, the exit status.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>

#include "disccheck/disccheck.h"

using namespace disccheck;

namespace {

// The fields go by position: area, severity, rule, file, line, section, key, archive member,
// message. The tests copy this finding and change single fields, so a new value here reaches most
// of the expected texts below.
const Finding kUnknownKey{Area::InstallIni, Severity::Warning, "unknown-key", "Install.Ini", 12, "Install",
                          "FontColour", "", "unknown key (did you mean FontColor?)"};

// Parts a finding does not have are left out together with their separators. A line of 0 means no
// line number, so the archive row reads "GAME.RAR: DATA/A.BIN" and not "GAME.RAR:0:".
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

// The archive finding is passed first but printed last, so groups follow a fixed order of areas
// and not the order of the input. Areas without findings get no heading, and a count of one takes
// the singular.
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
  // Stops the test before the first element is read from an array that may be empty.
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
  // The ready-made line in the JSON must be the one FindingText gives, so scripts and the text
  // report tell a finding in the same words.
  EXPECT_EQ(f["text"].toString().toStdString(), FindingText(kUnknownKey));
}

// The worst severity counts, wherever it stands and however often lesser ones occur: the error in
// the middle of the last row gives 2, and two notes still give 0.
TEST(Report, ExitStatusIsTheWorstSeverity) {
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

// A flood of one kind (a hostile Install.Ini) is summed up; other kinds, other
// sections the menu reads and the exit status stay as they are.
TEST(Report, FloodsAreSummedUp) {
  // Taken from the class, so the sums below hold when the limit changes.
  const std::size_t shown = FindingList::kShownPerGroup;
  FindingList list;
  Finding unknownSection = kUnknownKey;
  unknownSection.rule = "unknown-section";
  // Fills two groups at once, each ten past the limit. Adding them in turn shows that each group
  // keeps its own count.
  for (std::size_t i = 0; i < shown + 10; ++i) {
    list.Add(kUnknownKey);
    unknownSection.section = "S" + std::to_string(i);  // each its own section: one flood all the same
    list.Add(unknownSection);
  }
  Finding quit = kUnknownKey;
  quit.section = "Quit";
  // Same rule as the flood but in another section, so it has a group of its own and is kept
  // although the one for [Install] is full.
  list.Add(quit);
  Finding error = kUnknownKey;
  error.rule = "past-key-list";
  error.severity = Severity::Error;
  list.Add(error);
  auto kept = list.Take();
  // Each flood keeps `shown` findings; the Quit one, the error and one summary for each flood make
  // the other four.
  ASSERT_EQ(kept.size(), 2 * shown + 4);
  EXPECT_EQ(kept[2 * shown].section, "Quit");
  EXPECT_EQ(kept[2 * shown + 1].rule, "past-key-list");
  std::vector<std::string> sums{FindingText(kept[2 * shown + 2]), FindingText(kept[2 * shown + 3])};
  // The order of the two summaries is left open, so they are sorted: "Install.Ini: 10" comes
  // before "Install.Ini: [" because '1' sorts below '['.
  std::sort(sums.begin(), sums.end());
  EXPECT_EQ(sums[0], "Install.Ini: 10 more like the ones above (unknown-section), not shown");
  EXPECT_EQ(sums[1], "Install.Ini: [Install]: 10 more like the ones above (unknown-key), not shown");
  // A summary carries the severity of what it stands for, and the error added after the floods
  // still sets the exit status.
  EXPECT_EQ(kept.back().severity, Severity::Warning);
  EXPECT_EQ(ExitStatus(kept), 2);
}

} // namespace
