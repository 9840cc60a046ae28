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

namespace {

namespace fs = std::filesystem;
using testing_support::ScriptedMessageBoxes;
using platform::IDNO;
using platform::IDYES;

class InstallDlgTest : public ::testing::Test {
protected:
  InstallDlgTest() { c = prefix.addDrive('C', std::string("hd")); }
  testing_support::TempPrefix prefix;
  fs::path c;
};

TEST_F(InstallDlgTest, FormOpensOnDriveC) {
  TInstallDlg dlg(nullptr);
  EXPECT_EQ(dlg.windowTitle(), "Choose Directory");
  EXPECT_EQ(dlg.size(), QSize(250, 266));
  EXPECT_EQ(dlg.Edit1->text(), "C:\\");
  EXPECT_EQ(dlg.Edit1->geometry(), QRect(18, 50, 222, 21));
  EXPECT_EQ(dlg.DirTree->geometry(), QRect(16, 94, 140, 159));
  EXPECT_EQ(dlg.Label1->text(), "Please choose the directory for installation.");
  EXPECT_EQ(dlg.Label2->buddy(), dlg.Edit1);
  EXPECT_TRUE(dlg.Button1->isDefault());
  EXPECT_EQ(dlg.Button1->text(), "OK");
  EXPECT_EQ(dlg.Button2->text(), "Cancel");
  // Tab order: Edit1, OK, Cancel, tree.
  EXPECT_EQ(dlg.Edit1->nextInFocusChain(), dlg.Button1);
  EXPECT_EQ(dlg.Button1->nextInFocusChain(), dlg.Button2);
  EXPECT_EQ(dlg.Button2->nextInFocusChain(), dlg.DirTree);
}

TEST_F(InstallDlgTest, OkRules) {
  fs::create_directories(c / "GAMES");
  std::ofstream(c / "FILE.TXT") << "x";
  const std::string question = " doesn't exist. Create It ?";
  struct Row {
    const char* name;
    std::string path;
    std::vector<int> answers;
    std::vector<std::string> texts;  // boxes shown, in order
    bool closes;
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
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    TInstallDlg dlg(nullptr);
    dlg.show();
    dlg.Edit1->setText(QString::fromStdString(row.path));
    ScriptedMessageBoxes boxes;
    for (int a : row.answers) boxes.answer(a);
    dlg.Button1->click();
    std::vector<std::string> texts;
    for (auto& call : boxes.calls()) texts.push_back(call.text);
    EXPECT_EQ(texts, row.texts);
    if (!boxes.calls().empty()) {
      EXPECT_EQ(boxes.calls()[0].caption, "Directory");
      EXPECT_EQ(boxes.calls()[0].flags, platform::MB_YESNO | platform::MB_ICONQUESTION);
    }
    if (boxes.calls().size() > 1) {
      EXPECT_EQ(boxes.calls()[1].caption, "Error");
      EXPECT_EQ(boxes.calls()[1].flags, platform::MB_OK | platform::MB_ICONERROR);
    }
    EXPECT_EQ(dlg.isVisible(), !row.closes);
    if (row.closes) {
      EXPECT_EQ(dlg.result(), TInstallDlg::mrOk);
    }
    EXPECT_EQ(dlg.Edit1->text().toStdString(), row.path) << "the edit keeps the path";
    if (row.created) {
      EXPECT_TRUE(fs::is_directory(c / row.created));
    }
  }
  EXPECT_FALSE(fs::exists(c / "OTHER"));
  EXPECT_FALSE(fs::exists(c / "X"));
}

TEST_F(InstallDlgTest, TreeSelectionReplacesTypedText) {
  fs::create_directories(c / "GAMES");
  TInstallDlg dlg(nullptr);
  dlg.show();
  dlg.Edit1->setText("C:\\TYPED");
  dlg.DirTree->SetDirectory("C:\\GAMES\\");
  EXPECT_EQ(dlg.Edit1->text(), "C:\\GAMES\\");
}

TEST(InstallDlgNoDriveC, StartsEmptyAndNoSelectionGivesQuestionMark) {
  testing_support::TempPrefix prefix;
  prefix.addDrive('D', std::string("hd"));
  TInstallDlg dlg(nullptr);
  EXPECT_EQ(dlg.Edit1->text(), "");
  dlg.show();
  dlg.DirTreeChange(dlg.DirTree, nullptr);
  EXPECT_EQ(dlg.Edit1->text(), "?");
  ScriptedMessageBoxes boxes;
  boxes.answer(IDYES);
  dlg.Button1->click();
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[0].text, "Directory ? doesn't exist. Create It ?");
  EXPECT_EQ(boxes.calls()[1].text, "Directory creation failed...");
  EXPECT_TRUE(dlg.isVisible());
}

TEST_F(InstallDlgTest, KeysOfTheModalLoop) {
  struct Row {
    const char* name;
    std::function<void(TInstallDlg*)> act;
    int result;
  } rows[] = {
      {"Enter presses OK", [](TInstallDlg* d) { QTest::keyClick(d->Edit1, Qt::Key_Return); }, TInstallDlg::mrOk},
      {"Escape cancels", [](TInstallDlg* d) { QTest::keyClick(d->Edit1, Qt::Key_Escape); }, TInstallDlg::mrCancel},
      {"close box cancels", [](TInstallDlg* d) { d->close(); }, TInstallDlg::mrCancel},
      {"Cancel button", [](TInstallDlg* d) { d->Button2->click(); }, TInstallDlg::mrCancel},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    TInstallDlg dlg(nullptr);
    ScriptedMessageBoxes boxes;
    QTimer::singleShot(0, [&] {
      dlg.activateWindow();
      row.act(&dlg);
    });
    EXPECT_EQ(dlg.ShowModal(), row.result);
    EXPECT_TRUE(boxes.calls().empty());
  }
}

TEST_F(InstallDlgTest, AltPFocusesTheEdit) {
  TInstallDlg dlg(nullptr);
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  dlg.Button2->setFocus();
  QTest::keyClick(&dlg, Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(dlg.Edit1->hasFocus());
}

}  // namespace
