#pragma once
// The extraction half of the install run: the member loop, the library's two
// callbacks and what the progress dialog shows. The library's calls run on a
// thread of their own, so the program repaints and answers whatever the disc
// does; each callback's effect is handed to the GUI thread, which shows it. A run
// ends in one outcome, and one function turns that outcome into the message the
// player reads.
#include <QWidget>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "cdmenu/install/extractprogress.h"

// Shows the message for a result of opening the archive (nothing for 0).
void ShowOpenError(QWidget* owner, int code, const std::string& archivePath);
// Shows the message for a result of unpacking a member (nothing for 0).
void ShowExtractError(QWidget* owner, int code);

// The name after the last "\", ":" (or "/" of a host path that has no drive).
std::string BareFileName(const std::string& path);

// Decides when the run hands its progress over to be shown: at most once per
// interval of a monotonic clock, so the cost of showing it stays bounded however
// small the members and blocks are.
class Pacer {
public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  explicit Pacer(std::chrono::milliseconds interval, Clock clock = std::chrono::steady_clock::now);
  // True when the interval has passed since the last refresh (or none was made).
  bool Due() const;
  // Notes a refresh made now.
  void Refreshed();
  // Zero: a refresh at every member and data block, each waited for.
  bool EveryBlock() const { return interval_.count() == 0; }

private:
  std::chrono::milliseconds interval_;
  Clock clock_;
  std::chrono::steady_clock::time_point last_;
  bool refreshed_ = false;
};

// The interval of the runs' refreshes: about 30 a second. Zero refreshes at every
// member and data block and lets the library go on only once the GUI has shown
// it and handled what came meanwhile (tests that act at a given member or block
// use it).
std::chrono::milliseconds RefreshInterval();
void SetRefreshInterval(std::chrono::milliseconds interval);

// The current member as the progress bar follows it: its unpacked size and the
// percentage of it unpacked so far, added up block by block.
class MemberProgress {
public:
  // Starts a member: percentage back to 0, the member's size noted.
  void StartMember(std::uint64_t unpackedSize);
  // Adds a block of unpacked bytes: size / CurrentUnpSize x 100, in that order.
  void AddBlock(std::int64_t size);
  std::int64_t CurrentUnpSize() const { return currentUnpSize_; }
  double ProgressPercent() const { return progressPercent_; }

private:
  double progressPercent_ = 0;
  std::int64_t currentUnpSize_ = 0;
};

// The percentage the bar shows: rounded to the nearest, halves to the even
// neighbour, on the bar's scale of 0 to 100.
int ShownPercent(double percent);

// How a run ended.
enum class ExtractEnd {
  ArchiveNotFound,  // no file at the archive path
  OpenFailed,       // the library could not open it (`code`)
  Extracted,        // every member unpacked, and written through to the disk
  Failed,           // unpacking a member, reading a header or writing through failed (`code`)
  HeaderBroken,     // a member header is broken
  CutShort,         // the archive ended early: its end is missing
  VolumeMissing,    // a further volume was missing (the volume callback said so)
  Cancelled,        // the player pressed Cancel
  OwnerGone,        // the window the run belongs to went during the run
  Abandoned,        // the program was asked to end while the library was stuck in
                    // a read after Cancel: the read was left to itself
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

// How long a run may still take once the program was asked to end (its owner
// closed or gone) after Cancel, or before the progress dialog came up: the
// library normally stops within a block; one stuck in a read is left to itself.
std::chrono::milliseconds AbandonGrace();

// Steps after the directory dialog: checks and opens the archive (a Windows path),
// unpacks every member into `targetFolder` (the Windows folder the player chose)
// with the progress dialog, writes what it unpacked through to the disk, shows
// the message the outcome calls for while the dialog is still there, and returns
// the outcome. Meanwhile the GUI thread runs its own message loop: the owner and
// everything else stay live. A close request to `owner` during the run (Quit)
// lets the run go on to its end, unless Cancel was pressed or the progress
// dialog is not up yet: then the run ends within AbandonGrace() (Abandoned when
// the library is still stuck).
ExtractOutcome ExtractArchive(QWidget* owner, const std::string& archivePath, const std::string& targetFolder);
// The same with `view` standing in for the progress dialog and `pacer` setting
// the pace of the refreshes (its clock is read on the library's thread).
ExtractOutcome ExtractArchive(QWidget* owner, const std::string& archivePath, const std::string& targetFolder,
                              ExtractProgress& view, Pacer pacer);
