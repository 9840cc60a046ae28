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
  // The edit is read for each member; the hidden dialog keeps it, and should the
  // dialog go with its owner the last text read stands.
  std::string folder = dialog->Folder();
  ExtractArchive(owner, archivePath, [&dialog, &folder] {
    if (dialog) folder = dialog->Folder();
    return folder;
  });
}
