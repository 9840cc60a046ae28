#include "cdmenu/install/runinstall.h"

#include <QPointer>
#include <string>

#include "cdmenu/config/inifile.h"
#include "cdmenu/install/extractrun.h"
#include "cdmenu/install/installdlg.h"

namespace {

// The run's fields exist once: a click that arrives while a run pumps messages
// must not start another.
bool runUnderWay = false;

struct RunFlag {
  RunFlag() { runUnderWay = true; }
  ~RunFlag() { runUnderWay = false; }
};

}  // namespace

bool InstallRunUnderWay() { return runUnderWay; }

bool RunInstall(QWidget* owner, InstallProgress& progress, TIniFile& ini) {
  if (runUnderWay) return true;
  RunFlag flag;

  QPointer<TInstallDlg> dialog = new TInstallDlg(owner);
  struct DestroyDialog {
    QPointer<TInstallDlg>& dialog;
    ~DestroyDialog() { delete dialog.data(); }
  } destroyDialog{dialog};

  if (dialog->ShowModal() != TInstallDlg::mrOk || !dialog) return true;

  // The program folder is the one Install.Ini lies in.
  const std::string& iniPath = ini.FileName();
  const std::string programFolder = iniPath.substr(0, iniPath.find_last_of('\\') + 1);
  const std::string archivePath = programFolder + ini.ReadString("Config", "Rar", "");
  // The edit is read for each member; the hidden dialog keeps it, and should the
  // dialog go with its owner the last text read stands.
  std::string folder = dialog->Folder();
  return ExtractArchive(owner, progress, archivePath, [&dialog, &folder] {
    if (dialog) folder = dialog->Folder();
    return folder;
  });
}
