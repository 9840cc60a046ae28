#pragma once
// The install run: the directory dialog, then the archive named by key Rar of
// section Config unpacked into the chosen folder with a progress dialog.
#include <QPointer>
#include <cstdint>

class QWidget;
class TIniFile;
class TProcessDlg;

// State of the running extraction, kept by the menu window for the run's callbacks.
struct InstallProgress {
  double ProgressPercent = 0;
  std::int64_t CurrentUnpSize = 0;
  QPointer<TProcessDlg> ProcessDlg;
};

// Runs one install with `owner` as the dialogs' owner. Returns false when it stopped
// with an error message before the extraction started (the click handling then ends),
// true otherwise.
bool RunInstall(QWidget* owner, InstallProgress& progress, TIniFile& ini);
