// The install directory dialog: its form and the rules of OK.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>

#include "cdmenu/dirtree/dirtree.h"
#include "cdmenu/install/installdlg.h"
#include "support/testsupport.h"
#include "support/widgets.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Button;
using testing_support::Child;
using testing_support::ScriptedMessageBoxes;

// Finds the child by its object name, so the name set in the dialog's form must stay "Edit1". The
// reference points into the dialog and ends with it.
QLineEdit& Edit1(const TInstallDlg& dlg) { return Child<QLineEdit>(&dlg, "Edit1"); }
Tdirtree& DirTree(const TInstallDlg& dlg) { return Child<Tdirtree>(&dlg, "DirTree"); }
using platform::IDNO;
using platform::IDYES;

class InstallDlgTest : public ::testing::Test {
protected:
  // The drive has to exist before a test builds its dialog, because the dialog fills the edit on
  // construction: "C:\" here, an empty text when there is no C:.
  InstallDlgTest() { c = prefix.addDrive('C', std::string("hd")); }
  testing_support::TempPrefix prefix;
  fs::path c;
};

TEST_F(InstallDlgTest, FormOpensOnDriveC) {
  TInstallDlg dlg(nullptr);
  EXPECT_EQ(dlg.windowTitle(), "Choose Directory");
  EXPECT_EQ(dlg.size(), QSize(250, 266));
  EXPECT_EQ(Edit1(dlg).text(), "C:\\");
  EXPECT_EQ(Edit1(dlg).geometry(), QRect(18, 50, 222, 21));
  EXPECT_EQ(DirTree(dlg).geometry(), QRect(16, 94, 140, 159));
  EXPECT_EQ(Child<QLabel>(&dlg, "Label1").text(), "Please choose the directory for installation.");
  // The buddy link is what lets the label's underlined letter move the focus to the edit.
  EXPECT_EQ(Child<QLabel>(&dlg, "Label2").buddy(), &Edit1(dlg));
  EXPECT_TRUE(Button(&dlg, "Button1").isDefault());
  EXPECT_EQ(Button(&dlg, "Button1").text(), "OK");
  EXPECT_EQ(Button(&dlg, "Button2").text(), "Cancel");
  // Tab order: Edit1, OK, Cancel, tree.
  EXPECT_EQ(Edit1(dlg).nextInFocusChain(), &Button(&dlg, "Button1"));
  // nextInFocusChain() also returns widgets that take no focus, so these checks demand direct
  // neighbours: a label between two of them would fail.
  EXPECT_EQ(Button(&dlg, "Button1").nextInFocusChain(), &Button(&dlg, "Button2"));
  EXPECT_EQ(Button(&dlg, "Button2").nextInFocusChain(), &DirTree(dlg));
}

TEST_F(InstallDlgTest, OkRules) {
  fs::create_directories(c / "GAMES");
  std::ofstream(c / "FILE.TXT") << "x";
  // Starts with a blank, and the path goes in front of it. With an empty path the blank after
  // "Directory" and this one meet, which gives the two blanks of that row.
  const std::string question = " doesn't exist. Create It ?";
  struct Row {
    const char* name;
    std::string path;
    // Replies for the boxes in the order they come up. Failing rows script only the Yes, since the
    // error box that follows offers nothing but OK.
    std::vector<int> answers;
    std::vector<std::string> texts;  // boxes shown, in order
    bool closes;
    // Set for folders that were there before as well as for new ones; nullptr skips the check.
    const char* created;  // host folder expected afterwards, relative to C:
  } rows[] = {
      {"existing folder closes at once", "C:\\GAMES", {}, {}, true, "GAMES"},
      {"existing folder, other case", "c:\\games\\", {}, {}, true, "GAMES"},
      {"one level created on Yes", "C:\\GAMES\\NEW", {IDYES}, {"Directory C:\\GAMES\\NEW" + question}, true,
       "GAMES/NEW"},
      {"No keeps it open", "C:\\OTHER", {IDNO}, {"Directory C:\\OTHER" + question}, false, nullptr},
      {"two levels fail", "C:\\X\\Y", {IDYES},
       {"Directory C:\\X\\Y" + question, "Directory creation failed..."}, false, nullptr},
      {"empty edit: two blanks", "", {IDYES}, {"Directory " + question, "Directory creation failed..."}, false,
       nullptr},
      {"a file is no folder", "C:\\FILE.TXT", {IDYES},
       {"Directory C:\\FILE.TXT" + question, "Directory creation failed..."}, false, nullptr},
  };
  // The rows share one drive, so a folder made by an earlier row is still there for the later
  // ones. Dialog and recorder are new for each row.
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    TInstallDlg dlg(nullptr);
    dlg.show();
    Edit1(dlg).setText(QString::fromStdString(row.path));
    // Must be in place before the click: click() runs the whole OK handling before it returns,
    // message boxes included.
    ScriptedMessageBoxes boxes;
    for (int a : row.answers) boxes.answer(a);
    Button(&dlg, "Button1").click();
    std::vector<std::string> texts;
    for (auto& call : boxes.calls()) texts.push_back(call.text);
    EXPECT_EQ(texts, row.texts);
    // A failed EXPECT does not end the test, so the sizes are checked again here before indexing.
    // The first box is the question, the second the error.
    if (!boxes.calls().empty()) {
      EXPECT_EQ(boxes.calls()[0].caption, "Directory");
      EXPECT_EQ(boxes.calls()[0].flags, platform::MB_YESNO | platform::MB_ICONQUESTION);
    }
    if (boxes.calls().size() > 1) {
      EXPECT_EQ(boxes.calls()[1].caption, "Error");
      EXPECT_EQ(boxes.calls()[1].flags, platform::MB_OK | platform::MB_ICONERROR);
    }
    // The dialog was shown above, so being hidden now can only come from OK closing it.
    EXPECT_EQ(dlg.isVisible(), !row.closes);
    if (row.closes) {
      EXPECT_EQ(dlg.result(), TInstallDlg::mrOk);
    }
    // OK matches folders without regard to case or a trailing backslash, yet writes nothing back:
    // "c:\games\" stays as typed.
    EXPECT_EQ(Edit1(dlg).text().toStdString(), row.path) << "the edit keeps the path";
    if (row.created) {
      EXPECT_TRUE(fs::is_directory(c / row.created));
    }
  }
  EXPECT_FALSE(fs::exists(c / "OTHER"));
  // The Yes for C:\X\Y must not leave the upper level behind when the lower one cannot be made.
  EXPECT_FALSE(fs::exists(c / "X"));
}

TEST_F(InstallDlgTest, TreeSelectionReplacesTypedText) {
  fs::create_directories(c / "GAMES");
  TInstallDlg dlg(nullptr);
  dlg.show();
  Edit1(dlg).setText("C:\\TYPED");
  // Moving the tree from code reaches the edit just as a selection does, and the tree's text
  // replaces the typed path as a whole.
  DirTree(dlg).SetDirectory("C:\\GAMES\\");
  EXPECT_EQ(Edit1(dlg).text(), "C:\\GAMES\\");
}

// Does not use the fixture, which would add C:. With D: alone the edit has no starting path.
TEST(InstallDlgNoDriveC, StartsEmptyAndNoSelectionGivesQuestionMark) {
  testing_support::TempPrefix prefix;
  prefix.addDrive('D', std::string("hd"));
  TInstallDlg dlg(nullptr);
  EXPECT_EQ(Edit1(dlg).text(), "");
  dlg.show();
  // Calls the handler directly with a null node, the case of a tree with nothing selected.
  dlg.DirTreeChange(&DirTree(dlg), nullptr);
  EXPECT_EQ(Edit1(dlg).text(), "?");
  ScriptedMessageBoxes boxes;
  // "?" is treated like any other missing folder: the question comes, Yes fails to create it, and
  // the dialog stays open for another try.
  boxes.answer(IDYES);
  Button(&dlg, "Button1").click();
  // An ASSERT, because the lines below index both calls.
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[0].text, "Directory ? doesn't exist. Create It ?");
  EXPECT_EQ(boxes.calls()[1].text, "Directory creation failed...");
  EXPECT_TRUE(dlg.isVisible());
}

// Keys go to the widget that has the focus, as the keyboard sends them.
void Keys(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys) {
  // The focus is looked up again for each key, since a Tab moves it. Looked up once, the Enter of
  // {tab, tab, enter} would go to the edit and press OK instead of Cancel.
  for (auto [key, modifiers] : keys) QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
// Typed as the flags class, not the single enumerator, so that std::pair{key, kNone} deduces the
// pair type Keys() takes.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

TEST_F(InstallDlgTest, KeysOfTheModalLoop) {
  const auto tab = std::pair{Qt::Key_Tab, kNone};
  const auto enter = std::pair{Qt::Key_Return, kNone};
  const auto keypadEnter = std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)};
  // The paths follow the tab order from the edit: one Tab reaches OK, two reach Cancel, three the
  // tree.
  struct Row {
    const char* name;
    std::function<void(TInstallDlg*)> act;
    int result;
  } rows[] = {
      {"Enter presses OK", [](TInstallDlg* d) { QTest::keyClick(&Edit1(*d), Qt::Key_Return); }, TInstallDlg::mrOk},
      {"Escape cancels", [](TInstallDlg* d) { QTest::keyClick(&Edit1(*d), Qt::Key_Escape); }, TInstallDlg::mrCancel},
      {"close box cancels", [](TInstallDlg* d) { d->close(); }, TInstallDlg::mrCancel},
      {"Cancel button", [](TInstallDlg* d) { Button(d, "Button2").click(); }, TInstallDlg::mrCancel},
      // The focused push button takes Enter; in the edit and the tree OK does.
      {"Tab, Tab, Enter presses the focused Cancel", [&](TInstallDlg*) { Keys({tab, tab, enter}); },
       TInstallDlg::mrCancel},
      {"Tab, Tab, keypad Enter presses the focused Cancel", [&](TInstallDlg*) { Keys({tab, tab, keypadEnter}); },
       TInstallDlg::mrCancel},
      {"Tab, Enter presses the focused OK", [&](TInstallDlg*) { Keys({tab, enter}); }, TInstallDlg::mrOk},
      {"keypad Enter in the edit presses OK", [&](TInstallDlg*) { Keys({keypadEnter}); }, TInstallDlg::mrOk},
      {"Enter in the tree presses OK", [&](TInstallDlg*) { Keys({tab, tab, tab, enter}); }, TInstallDlg::mrOk},
      {"keypad Enter in the tree presses OK", [&](TInstallDlg*) { Keys({tab, tab, tab, keypadEnter}); },
       TInstallDlg::mrOk},
      {"Cancel, then back to the edit: Enter presses OK", [&](TInstallDlg*) {
         // Two steps back from Cancel end in the edit. Having passed over Cancel must not leave it
         // as the button that Enter presses.
         Keys({tab, tab, {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Backtab, Qt::ShiftModifier}, enter});
       }, TInstallDlg::mrOk},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    TInstallDlg dlg(nullptr);
    ScriptedMessageBoxes boxes;
    // Needed because the rescue below ends the loop with reject(), which gives mrCancel: a Cancel
    // row whose keys did nothing would otherwise pass.
    bool leftOpen = false;
    // Queued before ShowModal(), which blocks until the dialog closes; the timer fires inside its
    // event loop. The captured locals outlive the call because ShowModal() returns first.
    QTimer::singleShot(0, [&] {
      // Without an active window focusWidget() is null and Keys() would have no target.
      QApplication::setActiveWindow(&dlg);
      EXPECT_EQ(QApplication::focusWidget(), &Edit1(dlg)) << "the edit has the focus at first";
      row.act(&dlg);
      // Keys that do nothing leave the dialog open: end the loop, and say so.
      QTimer::singleShot(0, &dlg, [&] {
        if (dlg.isVisible()) leftOpen = true, dlg.reject();
      });
    });
    EXPECT_EQ(dlg.ShowModal(), row.result);
    EXPECT_FALSE(leftOpen) << "the dialog stayed open";
    // The edit still holds "C:\", an existing folder, so even the OK rows ask nothing.
    EXPECT_TRUE(boxes.calls().empty());
  }
}

// The underlined letters of the labels move the focus to their control and type
// nothing anywhere.
TEST_F(InstallDlgTest, AltLettersMoveTheFocus) {
  struct Row {
    const char* name;
    const char* from;  // the widget that has the focus before
    Qt::Key key;
    const char* to;
  } rows[] = {
      {"Alt+P from Cancel", "Button2", Qt::Key_P, "Edit1"},
      {"Alt+D from the edit", "Edit1", Qt::Key_D, "DirTree"},
      {"Alt+D from OK", "Button1", Qt::Key_D, "DirTree"},
      {"Alt+P from the tree", "DirTree", Qt::Key_P, "Edit1"},
  };
  // In each row `from` differs from `to`, so a letter that does nothing cannot pass.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TInstallDlg dlg(nullptr);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    Child(&dlg, row.from).setFocus();
    // The key goes to the focused widget, not to the label, so a letter not taken as a shortcut
    // would be typed there; the text check below would catch that in the edit.
    QTest::keyClick(QApplication::focusWidget(), row.key, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), &Child(&dlg, row.to));
    EXPECT_EQ(Edit1(dlg).text(), "C:\\") << "the path was edited";
    EXPECT_TRUE(dlg.isVisible());
  }
}

}  // namespace
