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
using testing_support::Button;

class RunInstallTest : public ArchiveDiscTest {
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
};

TEST_F(RunInstallTest, CancelledDialogDoesNothing) {
  Copy({"stored.rar"});
  TIniFile ini = Ini("stored.rar");
  AnswerDialog([](TInstallDlg* dlg) { Button(dlg, "Button2").click(); });
  RunInstall(nullptr, "D:\\", ini);
  EXPECT_EQ(dialogs, 1);
  EXPECT_THAT(boxes.calls(), IsEmpty());
  EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(RunInstallTest, WithoutRarKeyNothingIsFound) {
  TIniFile ini = Ini(nullptr);
  AnswerDialog([](TInstallDlg* dlg) { Button(dlg, "Button1").click(); });
  RunInstall(nullptr, "D:\\", ini);
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(testing_support::kArchiveNotFound));
}

// The archive path is the program folder the caller gives followed by Rar (here a
// folder other than the one Install.Ini lies in, so that the test tells which one
// is used). A second Install click during a run is the menu window's to refuse:
// the fault runs through the menu test that.
TEST_F(RunInstallTest, InstallsIntoChosenFolder) {
  fs::create_directories(disc / "SETUP");
  fs::copy_file(DataDir() / "rar" / "stored.rar", disc / "SETUP" / "stored.rar");
  fs::path archive = disc / "SETUP" / "stored.rar";
  TIniFile ini = Ini("stored.rar");
  AnswerDialog([](TInstallDlg* dlg) {
    EXPECT_EQ(dlg->Folder(), "C:\\");
    Button(dlg, "Button1").click();
  });
  RunInstall(nullptr, "D:\\SETUP\\", ini);
  EXPECT_EQ(dialogs, 1) << "a second dialog came up";
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(testing_support::kInstallSuccess));
  EXPECT_EQ(TreeOf(target), TreeOf(UnrarReference(archive, scratch.path())));
}

}  // namespace
}  // namespace install_test
