#include "cdmenu/install/runinstall.h"

#include <QLineEdit>
#include <QPointer>
#include <string>

#include "cdmenu/config/inifile.h"
#include "cdmenu/install/extractrun.h"
#include "cdmenu/install/installdlg.h"
#include "platform/paths.h"

namespace {

// The run's fields exist once: a click that arrives while a run pumps messages
// must not start another.
bool runUnderWay = false;

struct RunFlag {
  RunFlag() { runUnderWay = true; }
  ~RunFlag() { runUnderWay = false; }
};

}  // namespace

bool RunInstall(QWidget* owner, InstallProgress& progress, TIniFile& ini) {
  if (runUnderWay) return true;
  RunFlag flag;

  QPointer<TInstallDlg> dialog = new TInstallDlg(owner);
  struct DestroyDialog {
    QPointer<TInstallDlg>& dialog;
    ~DestroyDialog() { delete dialog.data(); }
  } destroyDialog{dialog};

  if (dialog->ShowModal() != TInstallDlg::mrOk || !dialog) return true;

  const std::string archivePath = platform::ProgramFolder() + ini.ReadString("Config", "Rar", "");
  // The edit is read for each member; the hidden dialog keeps it, and should the
  // dialog go with its owner the last text read stands.
  std::string folder = dialog->Edit1->text().toStdString();
  return ExtractArchive(owner, progress, archivePath, [&dialog, &folder] {
    if (dialog) folder = dialog->Edit1->text().toStdString();
    return folder;
  });
}
