// The progress arithmetic, the Cancel button and the message tables on their own.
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
using testing_support::ScriptedMessageBoxes;

// Blocks add up within a member: 1000 of 4000 bytes is 25 percent, and 500 more make 1500 of 4000,
// or 37.5, shown as 38 because a half goes to the even neighbour.
TEST(MemberProgress, ShareOfTheMemberAndTheBarRoundedHalfToEven) {
  MemberProgress progress;
  progress.StartMember(4000);
  progress.AddBlock(1000);
  EXPECT_EQ(ShownPercent(progress.ProgressPercent()), 25);
  progress.AddBlock(500);
  EXPECT_DOUBLE_EQ(progress.ProgressPercent(), 37.5);
  EXPECT_EQ(ShownPercent(progress.ProgressPercent()), 38);

  // One block of a member of 1000 bytes: the share, and the bar it gives.
  struct Row {
    std::uint64_t member;
    // Signed, so that a row can take the count below zero.
    std::int64_t block;
    // The raw share is not limited: 2500 of 1000 bytes gives 250, and -30 gives -3. A member of
    // size 0 gives 0, not a division by zero.
    double percent;
    // Rounded, then held within 0 to 100: 250 shows as 100 and -3 as 0. Ties go to the even
    // number, so 12.5 gives 12 while 13.5 gives 14.
    int shown;
  } rows[] = {{1000, 125, 12.5, 12}, {1000, 135, 13.5, 14}, {1000, 4, 0.4, 0},   {1000, 995, 99.5, 100},
              {1000, 2500, 250, 100}, {1000, -30, -3, 0},   {0, 100, 0, 0},        // an empty member stays at 0
              {5ull << 30, std::int64_t{1} << 30, 20, 20}};                       // 5 GiB: negative in 32 bits
  // All rows use the same object. The zero check before AddBlock() proves that StartMember() drops
  // the bytes counted for the row before.
  for (auto& row : rows) {
    progress.StartMember(row.member);
    EXPECT_EQ(progress.CurrentUnpSize(), static_cast<std::int64_t>(row.member));
    EXPECT_EQ(progress.ProgressPercent(), 0);
    progress.AddBlock(row.block);
    EXPECT_DOUBLE_EQ(progress.ProgressPercent(), row.percent) << "block " << row.block << " of " << row.member;
    EXPECT_EQ(ShownPercent(progress.ProgressPercent()), row.shown) << "percent " << row.percent;
  }
}

TEST(ProcessDlgCancel, ButtonEnterAndSpaceHideTheDialogAndAskToStop) {
  // Enter is sent to the dialog, which passes it to its default button; Space is sent to the
  // button itself, as it acts on the focused widget.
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
    // A new dialog for each row, so that a request made by one way of pressing cannot satisfy the
    // check of the next.
    TProcessDlg dialog(nullptr);
    dialog.show();
    EXPECT_FALSE(dialog.CancelRequested());
    row.press(&dialog);
    // Hiding does not destroy the dialog: the request is still read from it afterwards, as a run
    // does that polls for Cancel.
    EXPECT_FALSE(dialog.isVisible()) << "the dialog hides at once";
    EXPECT_TRUE(dialog.CancelRequested());
  }
}

// A forward slash cuts as well, as the host path in the last check shows. A path that ends in a
// separator has no name left and gives an empty string.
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
  // Most codes read the same from both functions; 12, 13 and 15 differ, as the opening texts name
  // the archive. 0 and 10 show no box. Codes without an entry, such as 26 and -1, carry their
  // number in the text, while 21 does not.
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
    // Each recorder is created just before the call it watches, so the box of ShowOpenError()
    // lands in `open` and that of ShowExtractError() in `process`.
    ScriptedMessageBoxes open;
    ShowOpenError(nullptr, row.code, "D:\\A.RAR");
    ScriptedMessageBoxes process;
    ShowExtractError(nullptr, row.code);
    // Goes over pointers, so the recorders and texts are used in place and not copied.
    for (auto [boxes, text] : {std::pair{&open, &row.open}, std::pair{&process, &row.process}}) {
      std::vector<std::string> expected;
      // An empty text becomes an empty list: it stands for no box at all, not for a box without
      // text.
      if (!text->empty()) expected.push_back(*text);
      std::vector<std::string> shown;
      for (const auto& call : boxes->calls()) {
        shown.push_back(call.text);
        EXPECT_EQ(call.caption, "Error");
        EXPECT_EQ(call.flags, platform::MB_OK | platform::MB_ICONERROR);
      }
      // Comparing whole lists also fails on a second, unexpected box.
      EXPECT_EQ(shown, expected);
    }
  }
}

}  // namespace
