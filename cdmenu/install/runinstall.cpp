#include "cdmenu/install/runinstall.h"

#include <QPointer>

#include "cdmenu/config/inifile.h"
#include "cdmenu/install/extractrun.h"
#include "cdmenu/install/installdlg.h"

void RunInstall(QWidget* owner, const std::string& programFolder, TIniFile& ini) {
  QPointer<TInstallDlg> dialog = new TInstallDlg(owner);
  struct DestroyDialog {
    QPointer<TInstallDlg>& dialog;
    ~DestroyDialog() { delete dialog.data(); }
  } destroyDialog{dialog};

  if (dialog->ShowModal() != TInstallDlg::mrOk || !dialog) return;

  const std::string archivePath = programFolder + ini.ReadString("Config", "Rar", "");
  // The chosen folder, read once: the hidden dialog's edit cannot change during the run.
  ExtractArchive(owner, archivePath, dialog->Folder());
}
