// The whole install run: directory dialog, Install.Ini, extraction.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTimer>

#include "cdmenu/config/inifile.h"
#include "cdmenu/install/installdlg.h"
#include "cdmenu/install/processdlg.h"
#include "cdmenu/install/runinstall.h"
#include "installfixture.h"
#include "platform/paths.h"
#include "support/installtexts.h"
#include "support/widgets.h"

namespace install_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::Child;

QPushButton& Button(TInstallDlg* dlg, const char* name) { return Child<QPushButton>(dlg, name); }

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
  // pumped before that, while the tree reads the drives), and counts the dialogs
  // that come up: any further one is cancelled at once, so a run that should not
  // have asked again returns and the count tells.
  void AnswerDialog(std::function<void(TInstallDlg*)> act) {
    answer = std::move(act);
    QObject::connect(&poll, &QTimer::timeout, [this] {
      auto* dlg = qobject_cast<TInstallDlg*>(QApplication::activeModalWidget());
      if (!dlg || !dlg->isVisible() || dlg->ModalResult() != TInstallDlg::mrNone || dlg == answered) return;
      answered = dlg;
      ++dialogs;
      if (!answer) {
        Button(dlg, "Button2").click();
        return;
      }
      auto act = std::move(answer);
      answer = nullptr;
      act(dlg);
    });
    poll.start(10);
  }
  QPointer<TInstallDlg> answered;
  int dialogs = 0;
  QTimer poll;
  std::function<void(TInstallDlg*)> answer;
  InstallProgress progress;
};

TEST_F(RunInstallTest, CancelledDialogDoesNothing) {
  Copy({"stored.rar"});
  TIniFile ini = Ini("stored.rar");
  AnswerDialog([](TInstallDlg* dlg) { Button(dlg, "Button2").click(); });
  EXPECT_TRUE(RunInstall(nullptr, progress, ini));
  EXPECT_THAT(boxes.calls(), IsEmpty());
  EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(RunInstallTest, WithoutRarKeyNothingIsFound) {
  TIniFile ini = Ini(nullptr);
  AnswerDialog([](TInstallDlg* dlg) { Button(dlg, "Button1").click(); });
  EXPECT_FALSE(RunInstall(nullptr, progress, ini));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(testing_support::kArchiveNotFound));
}

TEST_F(RunInstallTest, InstallsIntoChosenFolderAndRefusesASecondRun) {
  fs::path archive = Copy({"stored.rar"});
  TIniFile ini = Ini("stored.rar");
  AnswerDialog([](TInstallDlg* dlg) {
    EXPECT_EQ(dlg->Folder(), "C:\\");
    Button(dlg, "Button1").click();
  });
  // A second Install click arriving while the first run pumps messages.
  int nested = 0;
  QTimer second;
  QObject::connect(&second, &QTimer::timeout, [&] {
    if (!progress.ProcessDlg || nested > 0) return;
    ++nested;
    InstallProgress other;
    EXPECT_TRUE(RunInstall(nullptr, other, ini));
  });
  second.start(0);
  EXPECT_TRUE(RunInstall(nullptr, progress, ini));
  second.stop();
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(dialogs, 1) << "a second dialog came up";
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(testing_support::kInstallSuccess));
  EXPECT_EQ(TreeOf(target), TreeOf(UnrarReference(archive, scratch.path())));
}

}  // namespace
}  // namespace install_test
