#pragma once
// The extraction half of the install run: the run's own state, the member loop and
// the library's two callbacks. A run ends in one outcome, and one function turns
// that outcome into the message the player reads.
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "cdmenu/archive/unrararchive.h"
#include "cdmenu/install/extractprogress.h"

class TProcessDlg;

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

// How a run ended.
enum class ExtractEnd {
  ArchiveNotFound,  // no file at the archive path
  OpenFailed,       // the library could not open it (`code`)
  Extracted,        // every member unpacked
  Failed,           // unpacking a member or reading a header failed (`code`)
  HeaderBroken,     // a member header is broken
  CutShort,         // the archive ended early: its end is missing
  VolumeMissing,    // a further volume was missing (the volume callback said so)
  Cancelled,        // the player pressed Cancel
  OwnerGone,        // the window the run belongs to went during the run
};

struct ExtractOutcome {
  ExtractEnd end;
  int code = 0;  // the library's result for OpenFailed and Failed
  bool operator==(const ExtractOutcome&) const = default;
};

// The message box that ends a run with `outcome`: the failure's text, "Files
// extracted sucessfully", or nothing where the reason was given already (a missing
// volume, Cancel) or nobody is left to tell.
void ShowOutcome(QWidget* owner, const ExtractOutcome& outcome, const std::string& archivePath);

// One running extraction and its own state: the current member's size and how
// much of it is unpacked, what shows the progress, whether a volume went missing.
// The library's callbacks reach it as the adapter's listener. The menu window
// stays live during the run, so the owner and the progress dialog are held
// through guards and looked at again after each message pump.
class ExtractRun : public unrar::Listener {
public:
  explicit ExtractRun(QWidget* owner, Pacer pacer = Pacer(RefreshInterval()));

  // The window the run's messages belong to; null once it has gone.
  QWidget* Owner() const { return owner_; }
  // True once the owner the run was given has gone.
  bool OwnerGone() const { return hadOwner_ && owner_.isNull(); }
  // What shows the progress; null once the progress dialog has gone.
  ExtractProgress* View() const;
  // The progress dialog shows the run.
  void SetDialog(TProcessDlg* dialog);
  // Something else stands in for the progress dialog.
  void SetView(ExtractProgress* view);

  // The current member: its unpacked size in bytes, and the percentage of it
  // unpacked so far.
  std::int64_t CurrentUnpSize() const { return currentUnpSize_; }
  double ProgressPercent() const { return progressPercent_; }
  // True once the library asked for a volume that is missing.
  bool VolumeMissing() const { return volumeMissing_; }

  bool ChangeVolume(const char* volumePath, int mode) override;
  bool ProcessData(const unsigned char* block, std::size_t size) override;

  // Starts a member: percentage back to 0, the member's size noted.
  void StartMember(std::uint64_t unpackedSize);
  // Adds a block of unpacked bytes to the member's percentage.
  void AddBlock(std::int64_t size);
  // Notes that the library asked for a volume that is missing.
  void NoteVolumeMissing() { volumeMissing_ = true; }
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
  // How many message pumps the run has made. Window messages are handled only
  // there, so what the user or a nested handler changes changes only then.
  std::uint64_t Pumps() const { return pumps_; }
  // True once the user asked to stop, or the progress dialog has gone.
  bool StopRequested() const;

private:
  QPointer<QWidget> owner_;
  bool hadOwner_;
  QPointer<TProcessDlg> processDlg_;
  bool usesDialog_ = false;
  ExtractProgress* view_ = nullptr;
  Pacer pacer_;
  double progressPercent_ = 0;
  std::int64_t currentUnpSize_ = 0;
  bool volumeMissing_ = false;
  std::uint64_t pumps_ = 0;
  std::optional<std::string> member_, volume_;
};

// The run's answer when the library asks for a further volume: mode 0 when it
// cannot find it (the user is told, the run stops), else when it has opened it.
// Nonzero: go on.
int ChangeVolCallback(ExtractRun& run, const char* volumePath, int mode);
// The run's answer to each block of unpacked bytes: advances the member's
// percentage, refreshes as the pace allows, and returns 0 once Cancel was clicked
// (nonzero: go on).
int ProcessDataCallback(ExtractRun& run, const unsigned char* block, std::int64_t size);

// Steps after the directory dialog: checks and opens the archive (a Windows path),
// unpacks every member into the folder that `targetFolder` gives (read anew for
// each member) with the progress dialog, shows the message the outcome calls for
// while the dialog is still there, and returns the outcome.
ExtractOutcome ExtractArchive(QWidget* owner, const std::string& archivePath,
                              const std::function<std::string()>& targetFolder);
// The same with `view` standing in for the progress dialog and `pacer` setting
// the pace of the refreshes.
ExtractOutcome ExtractArchive(QWidget* owner, const std::string& archivePath,
                              const std::function<std::string()>& targetFolder, ExtractProgress& view,
                              Pacer pacer);
