#pragma once
// The extraction half of the install run: opening the archive, the member loop,
// the library's two callbacks and the message tables.
#include <QPointer>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "cdmenu/install/extractprogress.h"
#include "cdmenu/install/runinstall.h"
#include "cdmenu/archive/unrararchive.h"

class QWidget;

// Shows the message for a result of opening the archive (nothing for 0).
void ShowOpenError(QWidget* owner, int code, const std::string& archivePath);
// Shows the message for a result of unpacking a member (nothing for 0).
void ShowExtractError(QWidget* owner, int code);

// The name after the last "\", ":" (or "/" of a host path that has no drive).
std::string BareFileName(const std::string& path);

// Decides when the run shows its progress and lets the program answer: at most
// once per interval of a monotonic clock, so the cost of painting and of the
// message pump stays bounded however small the members and blocks are.
class Pacer {
public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  explicit Pacer(std::chrono::milliseconds interval, Clock clock = std::chrono::steady_clock::now);
  // True when the interval has passed since the last refresh (or none was made).
  bool Due() const;
  // Notes a refresh made now.
  void Refreshed();

private:
  std::chrono::milliseconds interval_;
  Clock clock_;
  std::chrono::steady_clock::time_point last_;
  bool refreshed_ = false;
};

// The interval of the runs' refreshes: about 30 a second. Zero refreshes at every
// member and data block (tests that act at a given member or block use it).
std::chrono::milliseconds RefreshInterval();
void SetRefreshInterval(std::chrono::milliseconds interval);

// The state of one running extraction. The library's callbacks reach it through
// their user data. The menu window stays live during the run, so everything of
// it is held through guards and looked at again after each message pump.
class InstallRun : public unrar::Listener {
public:
  InstallRun(QWidget* owner, InstallProgress& progress, Pacer pacer = Pacer(RefreshInterval()));

  // The menu window's progress fields; null once the window is gone.
  InstallProgress* Fields() const;
  QWidget* Owner() const { return owner_; }
  // What shows the progress; null once the progress dialog has gone.
  ExtractProgress* View() const;
  // The progress dialog shows the run (and is the menu window's ProcessDlg).
  void SetDialog(TProcessDlg* dialog);
  // Something else stands in for the progress dialog.
  void SetView(ExtractProgress* view);

  // Set when the library asked for a volume that is missing.
  bool VolumeMissing = false;

  bool ChangeVolume(const char* volumePath, int mode) override;
  bool ProcessData(const unsigned char* block, std::size_t size) override;

  // Starts a member: percentage back to 0, the member's size noted.
  void StartMember(std::uint64_t unpackedSize);
  // Note the member (with its folders) and the volume's name; both show at the
  // next refresh.
  void NoteMember(const std::string& member);
  void NoteVolume(const std::string& volume);
  // Shows the volume, the member and its percentage, then processes all pending
  // window messages. Made at a volume switch, before any message box, and as the
  // pace allows.
  void Refresh();
  // Refresh() when the pace allows one.
  void Pace();
  // True once the user asked to stop, or the progress dialog has gone.
  bool StopRequested() const;

private:
  QPointer<QWidget> owner_;
  bool hadOwner_;
  InstallProgress& progress_;
  QPointer<TProcessDlg> dialog_;
  bool usesDialog_ = false;
  ExtractProgress* view_ = nullptr;
  Pacer pacer_;
  std::optional<std::string> member_, volume_;
};

// Called by the library for each further volume: mode 0 when it cannot find it
// (the user is told, the run stops), else when it has opened it. Nonzero: go on.
int ChangeVolCallback(InstallRun& run, const char* volumePath, int mode);
// Called by the library for each block of unpacked bytes: advances the member's
// percentage, refreshes as the pace allows, and returns 0 once Cancel was
// clicked (nonzero: go on).
int ProcessDataCallback(InstallRun& run, const unsigned char* block, std::int64_t size);

// Steps after the directory dialog: checks and opens the archive (a Windows path),
// unpacks every member into the folder that `targetFolder` gives (read anew for
// each member) with the progress dialog, and reports the outcome. Returns false
// when it stopped with an error before extracting.
bool ExtractArchive(QWidget* owner, InstallProgress& progress, const std::string& archivePath,
                    const std::function<std::string()>& targetFolder);
// The same with `view` standing in for the progress dialog and `pacer` setting
// the pace of the refreshes.
bool ExtractArchive(QWidget* owner, InstallProgress& progress, const std::string& archivePath,
                    const std::function<std::string()>& targetFolder, ExtractProgress& view, Pacer pacer);
