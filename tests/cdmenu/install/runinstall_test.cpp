// The whole install run: directory dialog, Install.Ini, extraction.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "cdmenu/config/inifile.h"
#include "cdmenu/install/installdlg.h"
#include "cdmenu/install/processdlg.h"
#include "cdmenu/install/runinstall.h"
#include "installfixture.h"
#include "platform/paths.h"

namespace install_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RunInstallTest : public DiscFixture {
protected:
  // Writes Install.Ini on the disc with a Rar key naming `archive` on the disc.
  TIniFile Ini(const char* archive) {
    std::string ini = "[Config]\r\n";
    if (archive) ini += std::string("Rar=") + archive + "\r\n";
    std::ofstream(disc / "Install.Ini") << ini;
    return TIniFile("D:\\Install.Ini");
  }
  // Answers the directory dialog once it is up in its modal loop (events may be
  // pumped before that, while the tree reads the drives).
  void AnswerDialog(std::function<void(TInstallDlg*)> act) {
    answer = std::move(act);
    QObject::connect(&poll, &QTimer::timeout, [this] {
      auto* dlg = qobject_cast<TInstallDlg*>(QApplication::activeModalWidget());
      if (!dlg || !answer) return;
      auto act = std::move(answer);
      answer = nullptr;
      act(dlg);
    });
    poll.start(10);
  }
  QTimer poll;
  std::function<void(TInstallDlg*)> answer;
  InstallProgress progress;
};

TEST_F(RunInstallTest, CancelledDialogDoesNothing) {
  Copy({"stored.rar"});
  TIniFile ini = Ini("stored.rar");
  AnswerDialog([](TInstallDlg* dlg) { dlg->Button2->click(); });
  EXPECT_TRUE(RunInstall(nullptr, progress, ini));
  EXPECT_THAT(boxes.calls(), IsEmpty());
  EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(RunInstallTest, WithoutRarKeyNothingIsFound) {
  TIniFile ini = Ini(nullptr);
  AnswerDialog([](TInstallDlg* dlg) { dlg->Button1->click(); });
  EXPECT_FALSE(RunInstall(nullptr, progress, ini));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre("Can't find file to extract.\rProcess stopped..."));
}

TEST_F(RunInstallTest, InstallsIntoChosenFolderAndRefusesASecondRun) {
  fs::path archive = Copy({"stored.rar"});
  TIniFile ini = Ini("stored.rar");
  AnswerDialog([](TInstallDlg* dlg) {
    EXPECT_EQ(dlg->Edit1->text(), "C:\\");
    dlg->Button1->click();
  });
  // A second Install click arriving while the first run pumps messages.
  int nested = 0;
  QTimer second;
  QObject::connect(&second, &QTimer::timeout, [&] {
    if (!progress.ProcessDlg || nested > 0) return;
    ++nested;
    InstallProgress other;
    EXPECT_TRUE(RunInstall(nullptr, other, ini));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a second dialog came up";
  });
  second.start(0);
  EXPECT_TRUE(RunInstall(nullptr, progress, ini));
  second.stop();
  EXPECT_EQ(nested, 1);
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre("Files extracted sucessfully"));
  EXPECT_EQ(TreeOf(target), TreeOf(UnrarReference(archive, scratch.path())));
}

}  // namespace
}  // namespace install_test
