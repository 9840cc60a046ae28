// A close request on the menu window from outside (the window manager's close: Alt+F4,
// the title bar's menu, the task bar) during an install acts as Quit does then: the
// run and its closing message finish with the menu in view, then the window closes.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "cdmenu/install/installdlg.h"
#include "cdmenu/install/processdlg.h"
#include "menufixture.h"
#include "support/widgets.h"

using namespace testing_support;

namespace {

TEST_F(MenuTest, CloseRequestDuringAnInstallWaitsForTheRunAndItsMessages) {
  fs::copy_file(DataDir() / "rar" / "game.rar", disc / "GAME.RAR");
  WriteIni("[Config]\nRar=GAME.RAR\n");
  TMainForm& f = Open();
  struct Box { std::string text; bool menuVisible; };
  std::vector<Box> boxes;
  platform::MessageBoxHook previous = platform::SetMessageBoxHook([&](const platform::MessageBoxCall& call) {
    boxes.push_back({call.text, f.isVisible()});
    return platform::IDOK;
  });
  bool requested = false, menuStayed = false, progressStayed = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* dlg = qobject_cast<TInstallDlg*>(QApplication::activeModalWidget()); dlg && dlg->isVisible()) {
      testing_support::Button(dlg, "Button1").click();  // OK on C:\ .
      return;
    }
    if (TProcessDlg* progress = Window<TProcessDlg>(); !requested && progress && progress->isVisible()) {
      requested = true;
      f.windowHandle()->close();  // as the window manager asks
      menuStayed = f.isVisible();
      progressStayed = Window<TProcessDlg>() == progress && progress->isVisible();
    }
  });
  poll.start(0);
  QTest::mouseClick(Button("InstallButton"), Qt::LeftButton);
  poll.stop();
  platform::SetMessageBoxHook(previous);

  ASSERT_TRUE(requested) << "the run showed no progress dialog";
  EXPECT_TRUE(menuStayed) << "the menu went during the run";
  EXPECT_TRUE(progressStayed) << "the progress dialog went during the run";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Files extracted sucessfully");
  EXPECT_TRUE(boxes[0].menuVisible) << "the closing message came after the menu had gone";
  EXPECT_TRUE(fs::exists(prefix.path() / "drives" / "c" / "DATA" / "LEVELS.DAT")) << "the run did not finish";
  EXPECT_FALSE(f.isVisible()) << "the close request was forgotten";
  EXPECT_EQ(Window<TProcessDlg>(), nullptr) << "the progress dialog outlived the run";
}

} // namespace
