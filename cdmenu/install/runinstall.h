#pragma once
// The install run: the directory dialog, then the archive named by key Rar of
// section Config unpacked into the chosen folder with a progress dialog.
#include <QPointer>
#include <cstdint>

#include "cdmenu/install/processdlg.h"

class QWidget;
class TIniFile;

// State of the running extraction, kept by the menu window for the run's callbacks.
struct InstallProgress {
  double ProgressPercent = 0;
  std::int64_t CurrentUnpSize = 0;
  QPointer<TProcessDlg> ProcessDlg;
};

// Runs one install with `owner` as the dialogs' owner. Returns false when it stopped
// with an error message before the extraction started (the click handling then ends),
// true otherwise. While a run is under way a further call returns true at once.
bool RunInstall(QWidget* owner, InstallProgress& progress, TIniFile& ini);

// Whether a run is under way: from the directory dialog to the end of its messages.
bool InstallRunUnderWay();
