#pragma once
// The extraction half of the install run: opening the archive, the member loop,
// the library's two callbacks and the message tables.
#include <QPointer>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "cdmenu/install/runinstall.h"
#include "cdmenu/install/unrararchive.h"

class QWidget;

// Shows the message for a result of opening the archive, or nothing.
void ShowOpenError(QWidget* owner, int code, const std::string& archivePath);
// Shows the message for a result of unpacking a member, or nothing.
void ShowExtractError(QWidget* owner, int code);

// The name after the last "\", ":" (or "/" of a host path that has no drive).
std::string BareFileName(const std::string& path);

// The state of one running extraction. The library's callbacks reach it through
// their user data. The menu window stays live during the run, so everything of
// it is held through guards and looked at again after each message pump.
class InstallRun : public unrar::Listener {
public:
  InstallRun(QWidget* owner, InstallProgress& progress);

  // The menu window's progress fields; null once the window is gone.
  InstallProgress* Fields() const;
  TProcessDlg* Dialog() const { return dialog_; }
  void SetDialog(TProcessDlg* dialog);
  QWidget* Owner() const { return owner_; }

  // Set when the library asked for a volume that is missing.
  bool VolumeMissing = false;

  bool ChangeVolume(const char* volumePath, int mode) override;
  bool ProcessData(const unsigned char* block, std::size_t size) override;

  // Starts a member: percentage back to 0, the member's size noted.
  void StartMember(std::uint64_t unpackedSize);

private:
  QPointer<QWidget> owner_;
  bool hadOwner_;
  InstallProgress& progress_;
  QPointer<TProcessDlg> dialog_;
};

// Called by the library for each further volume: mode 0 when it cannot find it
// (the user is told, the run stops), else when it has opened it. Nonzero: go on.
int ChangeVolCallback(InstallRun& run, const char* volumePath, int mode);
// Called by the library for each block of unpacked bytes: advances the bar, pumps
// messages, and returns 0 once Cancel was clicked (nonzero: go on).
int ProcessDataCallback(InstallRun& run, const unsigned char* block, std::int64_t size);

// Steps after the directory dialog: checks and opens the archive (a Windows path),
// unpacks every member into the folder that `targetFolder` gives (read anew for
// each member) with the progress dialog, and reports the outcome. Returns false
// when it stopped with an error before extracting.
bool ExtractArchive(QWidget* owner, InstallProgress& progress, const std::string& archivePath,
                    const std::function<std::string()>& targetFolder);
