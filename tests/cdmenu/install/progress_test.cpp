// The callbacks and message tables on their own.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "cdmenu/install/extractrun.h"
#include "cdmenu/install/processdlg.h"
#include "support/testsupport.h"
#include "support/widgets.h"

namespace {

using testing_support::Button;
using testing_support::Child;
using testing_support::ScriptedMessageBoxes;
using namespace std::chrono_literals;

// A run that refreshes at every block, as the bar's arithmetic is followed here.
class CallbackTest : public ::testing::Test {
protected:
  CallbackTest() : dialog(new TProcessDlg(nullptr)), run(nullptr, Pacer(0ms)) { run.SetDialog(dialog.get()); }
  int Bar() const { return Child<QProgressBar>(dialog.get(), "ProgressBar").value(); }

  std::unique_ptr<TProcessDlg> dialog;
  ExtractRun run;
};

TEST_F(CallbackTest, BarShowsShareOfMemberRoundedHalfToEven) {
  run.StartMember(4000);
  EXPECT_EQ(ProcessDataCallback(run, nullptr, 1000), 1);
  EXPECT_EQ(Bar(), 25);
  EXPECT_EQ(ProcessDataCallback(run, nullptr, 500), 1);
  EXPECT_DOUBLE_EQ(run.ProgressPercent(), 37.5);
  EXPECT_EQ(Bar(), 38);

  // One block of a member of 1000 bytes: the share, and the bar it gives.
  struct Row {
    std::int64_t block;
    double percent;
    int shown;
  } rows[] = {{125, 12.5, 12}, {135, 13.5, 14}, {4, 0.4, 0}, {995, 99.5, 100}, {2500, 250, 100}, {-30, -3, 0}};
  for (auto& row : rows) {
    run.StartMember(1000);
    ProcessDataCallback(run, nullptr, row.block);
    EXPECT_EQ(run.ProgressPercent(), row.percent) << "block " << row.block;
    EXPECT_EQ(Bar(), row.shown) << "percent " << row.percent;
  }
}

TEST_F(CallbackTest, SizesOfManyGigabytesStayPositive) {
  const std::uint64_t huge = 5ull << 30;  // 5 GiB: negative in 32 bits
  run.StartMember(huge);
  EXPECT_EQ(run.CurrentUnpSize(), static_cast<std::int64_t>(huge));
  EXPECT_EQ(run.ProgressPercent(), 0);
  ProcessDataCallback(run, nullptr, std::int64_t{1} << 30);
  EXPECT_DOUBLE_EQ(run.ProgressPercent(), 20.0);
  EXPECT_EQ(Bar(), 20);
}

TEST_F(CallbackTest, EmptyMemberLeavesBarAtZero) {
  run.StartMember(0);
  EXPECT_EQ(ProcessDataCallback(run, nullptr, 100), 1);
  EXPECT_EQ(run.ProgressPercent(), 0);
  EXPECT_EQ(Bar(), 0);
}

TEST(ProcessDlgCancel, ButtonEnterAndSpaceStopAtNextBlock) {
  struct Row {
    const char* name;
    std::function<void(TProcessDlg*)> press;
  } rows[] = {
      {"click", [](TProcessDlg* d) { Button(d, "CancelBtn").click(); }},
      {"Enter (default button)", [](TProcessDlg* d) { QTest::keyClick(d, Qt::Key_Return); }},
      {"keypad Enter", [](TProcessDlg* d) { QTest::keyClick(d, Qt::Key_Enter, Qt::KeypadModifier); }},
      {"Space on the focused button",
       [](TProcessDlg* d) { QTest::keyClick(&Button(d, "CancelBtn"), Qt::Key_Space); }},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    TProcessDlg dialog(nullptr);
    ExtractRun run(nullptr, Pacer(0ms));
    run.SetDialog(&dialog);
    run.StartMember(100);
    dialog.show();
    EXPECT_EQ(ProcessDataCallback(run, nullptr, 10), 1);
    row.press(&dialog);
    EXPECT_FALSE(dialog.isVisible()) << "the dialog hides at once";
    EXPECT_TRUE(dialog.CancelRequested());
    EXPECT_EQ(ProcessDataCallback(run, nullptr, 10), 0);
  }
}

TEST_F(CallbackTest, VolumeCallback) {
  testing_support::TempPrefix prefix;
  const std::string disc = prefix.addDrive('D', std::string("cdrom")).string();
  ScriptedMessageBoxes boxes;
  EXPECT_EQ(ChangeVolCallback(run, (disc + "/GAME.PART2.RAR").c_str(), 1), 1);
  EXPECT_EQ(Child<QLabel>(dialog.get(), "ArcName").text(), "GAME.PART2.RAR") << "a volume switch shows at once";
  EXPECT_FALSE(run.VolumeMissing());
  EXPECT_TRUE(boxes.calls().empty());

  // The library gives host paths; the user reads the Windows path.
  EXPECT_EQ(ChangeVolCallback(run, (disc + "/GAME.PART3.RAR").c_str(), 0), 0);
  EXPECT_TRUE(run.VolumeMissing());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Can't find file D:\\GAME.PART3.RAR.\rProcess stopped...");
  EXPECT_EQ(boxes.calls()[0].caption, "Error");
}

TEST(BareFileName, CutsAfterLastBackslashOrColon) {
  EXPECT_EQ(BareFileName("D:\\SETUP\\GAME.RAR"), "GAME.RAR");
  EXPECT_EQ(BareFileName("D:GAME.RAR"), "GAME.RAR");
  EXPECT_EQ(BareFileName("GAME.RAR"), "GAME.RAR");
  EXPECT_EQ(BareFileName("D:\\SETUP\\"), "");
  EXPECT_EQ(BareFileName("/host/folder/game.rar"), "game.rar");
}

// The table's texts stay as they are; every other failure code is said too, so a
// run that withholds success always says why.
TEST(MessageTables, OpenAndProcessingResults) {
  const std::string encrypted = "Archive is encrypted; a password is needed";
  struct Row {
    int code;
    std::string open;     // ShowOpenError with archive "D:\A.RAR"; "" for none
    std::string process;  // ShowExtractError; "" for none
  } rows[] = {
      {0, "", ""},
      {10, "", ""},
      {11, "Not enough memory", "Not enough memory"},
      {12, "Archive D:\\A.RAR has header broken", "CRC error"},
      {13, "D:\\A.RAR is not RAR archive", "Bad volume"},
      {14, "Unknown archive format", "Unknown archive format"},
      {15, "Cannot open D:\\A.RAR", "Volume open error"},
      {16, "File create error", "File create error"},
      {17, "File close error", "File close error"},
      {18, "Read error", "Read error"},
      {19, "Write error", "Write error"},
      {20, "Buffer too small", "Buffer too small"},
      {21, "Unknown error", "Unknown error"},
      {22, encrypted, encrypted},
      {23, "A file reference in the archive cannot be resolved", "A file reference in the archive cannot be resolved"},
      {24, "Archive is encrypted; its password is not known", "Archive is encrypted; its password is not known"},
      {25, "Archive needs a dictionary larger than allowed", "Archive needs a dictionary larger than allowed"},
      {26, "Unknown error (26)", "Unknown error (26)"},
      {-1, "Unknown error (-1)", "Unknown error (-1)"},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.code);
    ScriptedMessageBoxes open;
    ShowOpenError(nullptr, row.code, "D:\\A.RAR");
    ScriptedMessageBoxes process;
    ShowExtractError(nullptr, row.code);
    for (auto [boxes, text] : {std::pair{&open, &row.open}, std::pair{&process, &row.process}}) {
      std::vector<std::string> expected;
      if (!text->empty()) expected.push_back(*text);
      std::vector<std::string> shown;
      for (const auto& call : boxes->calls()) {
        shown.push_back(call.text);
        EXPECT_EQ(call.caption, "Error");
        EXPECT_EQ(call.flags, platform::MB_OK | platform::MB_ICONERROR);
      }
      EXPECT_EQ(shown, expected);
    }
  }
}

}  // namespace
