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

namespace {

using testing_support::ScriptedMessageBoxes;

class CallbackTest : public ::testing::Test {
protected:
  CallbackTest() : dialog(new TProcessDlg(nullptr)), run(nullptr, progress) { run.SetDialog(dialog.get()); }
  int Bar() const { return dialog->ProgressBar->value(); }

  InstallProgress progress;
  std::unique_ptr<TProcessDlg> dialog;
  InstallRun run;
};

TEST_F(CallbackTest, BarShowsShareOfMemberRoundedHalfToEven) {
  run.StartMember(4000);
  EXPECT_EQ(ProcessDataCallback(run, nullptr, 1000), 1);
  EXPECT_EQ(Bar(), 25);
  EXPECT_EQ(ProcessDataCallback(run, nullptr, 500), 1);
  EXPECT_DOUBLE_EQ(progress.ProgressPercent, 37.5);
  EXPECT_EQ(Bar(), 38);

  struct Row {
    double percent;
    int shown;
  } rows[] = {{12.5, 12}, {13.5, 14}, {0.4, 0}, {99.5, 100}, {250, 100}, {-3, 0}};
  for (auto& row : rows) {
    progress.ProgressPercent = row.percent;
    ProcessDataCallback(run, nullptr, 0);
    EXPECT_EQ(Bar(), row.shown) << "percent " << row.percent;
  }
}

TEST_F(CallbackTest, SizesOfManyGigabytesStayPositive) {
  const std::uint64_t huge = 5ull << 30;  // 5 GiB: negative in 32 bits
  run.StartMember(huge);
  EXPECT_EQ(progress.CurrentUnpSize, static_cast<std::int64_t>(huge));
  EXPECT_EQ(progress.ProgressPercent, 0);
  ProcessDataCallback(run, nullptr, std::int64_t{1} << 30);
  EXPECT_DOUBLE_EQ(progress.ProgressPercent, 20.0);
  EXPECT_EQ(Bar(), 20);
}

TEST_F(CallbackTest, EmptyMemberLeavesBarAtZero) {
  run.StartMember(0);
  EXPECT_EQ(ProcessDataCallback(run, nullptr, 100), 1);
  EXPECT_EQ(progress.ProgressPercent, 0);
  EXPECT_EQ(Bar(), 0);
}

TEST(ProcessDlgCancel, ButtonEnterAndSpaceStopAtNextBlock) {
  struct Row {
    const char* name;
    std::function<void(TProcessDlg*)> press;
  } rows[] = {
      {"click", [](TProcessDlg* d) { d->CancelBtn->click(); }},
      {"Enter (default button)", [](TProcessDlg* d) { QTest::keyClick(d, Qt::Key_Return); }},
      {"Space on the focused button", [](TProcessDlg* d) { QTest::keyClick(d->CancelBtn, Qt::Key_Space); }},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    InstallProgress progress;
    TProcessDlg dialog(nullptr);
    InstallRun run(nullptr, progress);
    run.SetDialog(&dialog);
    run.StartMember(100);
    dialog.show();
    EXPECT_EQ(ProcessDataCallback(run, nullptr, 10), 1);
    row.press(&dialog);
    EXPECT_FALSE(dialog.isVisible()) << "the dialog hides at once";
    EXPECT_EQ(dialog.CancelTag(), 1);
    EXPECT_EQ(ProcessDataCallback(run, nullptr, 10), 0);
  }
}

TEST_F(CallbackTest, VolumeCallback) {
  testing_support::TempPrefix prefix;
  const std::string disc = prefix.addDrive('D', std::string("cdrom")).string();
  ScriptedMessageBoxes boxes;
  EXPECT_EQ(ChangeVolCallback(run, (disc + "/GAME.PART2.RAR").c_str(), 1), 1);
  EXPECT_EQ(dialog->ArcName->text(), "GAME.PART2.RAR");
  EXPECT_FALSE(run.VolumeMissing);
  EXPECT_TRUE(boxes.calls().empty());

  // The library gives host paths; the user reads the Windows path.
  EXPECT_EQ(ChangeVolCallback(run, (disc + "/GAME.PART3.RAR").c_str(), 0), 0);
  EXPECT_TRUE(run.VolumeMissing);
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

TEST(MessageTables, OpenAndProcessingResults) {
  struct Row {
    int code;
    const char* open;     // ShowOpenError with archive "D:\A.RAR"; "" for none
    const char* process;  // ShowExtractError; "" for none
  } rows[] = {
      {0, "", ""},
      {10, "", ""},
      {11, "Not enough memory", ""},
      {12, "Archive D:\\A.RAR has header broken", "CRC error"},
      {13, "D:\\A.RAR is not RAR archive", "Bad volume"},
      {14, "", "Unknown archive format"},
      {15, "Cannot open D:\\A.RAR", "Volume open error"},
      {16, "", "File create error"},
      {17, "", "File close error"},
      {18, "", "Read error"},
      {19, "", "Write error"},
      {20, "", ""},
      {21, "", ""},
      {-1, "", ""},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.code);
    ScriptedMessageBoxes open;
    ShowOpenError(nullptr, row.code, "D:\\A.RAR");
    ScriptedMessageBoxes process;
    ShowExtractError(nullptr, row.code);
    for (auto [boxes, text] : {std::pair{&open, row.open}, std::pair{&process, row.process}}) {
      if (*text == '\0') {
        EXPECT_TRUE(boxes->calls().empty());
      } else {
        ASSERT_EQ(boxes->calls().size(), 1u);
        EXPECT_EQ(boxes->calls()[0].text, text);
        EXPECT_EQ(boxes->calls()[0].caption, "Error");
        EXPECT_EQ(boxes->calls()[0].flags, platform::MB_OK | platform::MB_ICONERROR);
      }
    }
  }
}

}  // namespace
