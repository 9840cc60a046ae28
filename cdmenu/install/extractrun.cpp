#include "cdmenu/install/extractrun.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "cdmenu/archive/resulttexts.h"
#include "cdmenu/archive/unrararchive.h"
#include "cdmenu/install/processdlg.h"
#include "platform/disk.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

namespace {

using namespace std::chrono_literals;

std::chrono::milliseconds refreshInterval = 33ms;
constexpr std::chrono::milliseconds kAbandonGrace = 300ms;
// How often the GUI thread passes Cancel on to the library's thread, and looks
// whether the program is to end.
constexpr auto kPoll = 10ms;

void ShowError(QWidget* owner, const std::string& text) {
  if (!text.empty()) platform::MessageBox(owner, text, "Error", platform::MB_OK | platform::MB_ICONERROR);
}

// The library speaks host paths; the user sees Windows paths where the drive map
// covers them.
std::string UserPath(const std::string& hostPath) {
  std::string windows = platform::WindowsPath(hostPath);
  return windows.empty() ? hostPath : windows;
}

}  // namespace

void ShowOpenError(QWidget* owner, int code, const std::string& archivePath) {
  ShowError(owner, unrar::OpenResultText(code, archivePath));
}

void ShowExtractError(QWidget* owner, int code) { ShowError(owner, unrar::ExtractResultText(code)); }

void ShowOutcome(QWidget* owner, const ExtractOutcome& outcome, const std::string& archivePath) {
  switch (outcome.end) {
  case ExtractEnd::ArchiveNotFound: ShowError(owner, "Can't find file to extract.\rProcess stopped..."); break;
  case ExtractEnd::OpenFailed: ShowOpenError(owner, outcome.code, archivePath); break;
  case ExtractEnd::Extracted:
    platform::MessageBox(owner, "Files extracted sucessfully", "Install", platform::MB_OK | platform::MB_ICONINFORMATION);
    break;
  case ExtractEnd::Failed: ShowExtractError(owner, outcome.code); break;
  case ExtractEnd::HeaderBroken: ShowError(owner, "File header broken"); break;
  case ExtractEnd::CutShort: ShowError(owner, "Unexpected end of archive"); break;
  case ExtractEnd::VolumeMissing:
  case ExtractEnd::Cancelled:
  case ExtractEnd::OwnerGone:
  case ExtractEnd::Abandoned: break;
  }
}

std::string BareFileName(const std::string& path) {
  std::size_t cut = path.find_last_of(path.find(':') == std::string::npos ? "\\:/" : "\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

Pacer::Pacer(std::chrono::milliseconds interval, Clock clock) : interval_(interval), clock_(std::move(clock)) {}

bool Pacer::Due() const { return !refreshed_ || interval_.count() == 0 || clock_() - last_ >= interval_; }

void Pacer::Refreshed() {
  refreshed_ = true;
  if (interval_.count() != 0) last_ = clock_();
}

std::chrono::milliseconds RefreshInterval() { return refreshInterval; }

void SetRefreshInterval(std::chrono::milliseconds interval) { refreshInterval = interval; }

std::chrono::milliseconds AbandonGrace() { return kAbandonGrace; }

void MemberProgress::StartMember(std::uint64_t unpackedSize) {
  progressPercent_ = 0;
  currentUnpSize_ = static_cast<std::int64_t>(
      std::min<std::uint64_t>(unpackedSize, std::numeric_limits<std::int64_t>::max()));
}

void MemberProgress::AddBlock(std::int64_t size) {
  if (currentUnpSize_ != 0)
    progressPercent_ += static_cast<double>(size) / static_cast<double>(currentUnpSize_) * 100;
}

int ShownPercent(double percent) { return static_cast<int>(std::clamp(std::nearbyint(percent), 0.0, 100.0)); }

namespace {

// What the progress dialog shows at one moment. Until the first header is read
// the dialog keeps its design captions.
struct Shown {
  std::optional<std::string> volume, member;
  double percent = 0;
};

// What both threads of a run share. The library's thread hands over what is to
// be shown and asks the GUI thread to act (a refresh waited for, the box for a
// missing volume); the GUI thread answers and passes on the player's Cancel and
// the end of the dialog. Everything but the two flags is under the mutex.
struct Shared {
  enum class Ask { None, Refresh, VolumeMissing };

  std::mutex mutex;
  std::condition_variable answered;
  // From the library's thread.
  bool opened = false;  // the first header is read: the dialog comes up
  Shown shown;
  bool showPending = false;
  Ask ask = Ask::None;
  std::string askPath;  // the missing volume, as the player reads it
  std::optional<ExtractOutcome> outcome;
  // From the GUI thread.
  bool answer = false;     // the last ask is answered (it is taken back to None)
  bool abandoned = false;  // nobody waits for the library's thread any more
  std::atomic<bool> stop{false};     // the callbacks say stop: Cancel, or the dialog went
  std::atomic<bool> endLoop{false};  // no further member: the dialog went
  std::atomic<bool> ownerGone{false};
  // Wakes the GUI thread (null once nobody listens).
  QObject* receiver = nullptr;
  std::function<void()> wake;
  bool wakePending = false;

  // Nobody waits for the library's thread any more: a wait for an answer ends,
  // and nothing is handed over.
  void Abandon() {
    std::lock_guard lock(mutex);
    abandoned = true;
    receiver = nullptr;
    answered.notify_all();
  }

  // Under the mutex: lets the GUI thread look at what changed.
  void Wake() {
    if (receiver && !wakePending) {
      wakePending = true;
      QMetaObject::invokeMethod(receiver, wake, Qt::QueuedConnection);
    }
  }
};

// The library's half of a run, on its own thread: opens the archive, unpacks
// every member, answers the library's callbacks and writes the members through to
// the disk. It never touches a widget: what is to be shown goes to Shared.
class LibraryRun final : public unrar::Listener {
public:
  LibraryRun(std::shared_ptr<Shared> shared, std::string archivePath, std::string targetFolder, Pacer pacer)
      : shared_(std::move(shared)), archivePath_(std::move(archivePath)), targetFolder_(std::move(targetFolder)),
        pacer_(std::move(pacer)) {}

  ExtractOutcome Run() {
    try {
      return Unpack();
    } catch (const std::bad_alloc&) {
      return {ExtractEnd::Failed, unrar::NoMemory};
    }
  }

  // The volume callback: mode VolumeAsk when the library cannot find the next
  // volume (the player is told, the run stops), else when it has opened it.
  bool ChangeVolCallback(const char* volumePath, int mode) override {
    std::string path = UserPath(volumePath ? volumePath : "");
    if (mode == unrar::VolumeAsk) {
      // Shown in the middle of the run, once the dialog shows where the run stands.
      Ask(Shared::Ask::VolumeMissing, path);
      volumeMissing_ = true;
      return false;
    }
    // A volume switch always shows.
    shown_.volume = BareFileName(path);
    Ask(Shared::Ask::Refresh);
    return true;
  }

  // The callback for each block of unpacked bytes: advances the member's
  // percentage, hands it over as the pace allows, and says stop once Cancel was
  // pressed.
  bool ProcessDataCallback(const unsigned char* /*block*/, std::size_t size) override {
    progress_.AddBlock(static_cast<std::int64_t>(std::min<std::size_t>(size, std::numeric_limits<std::int64_t>::max())));
    Pace();
    return !shared_->stop;
  }

private:
  ExtractOutcome Unpack() {
    if (!platform::FileExists(archivePath_)) return {ExtractEnd::ArchiveNotFound};
    int openResult = 0;
    std::unique_ptr<unrar::Archive> archive =
        unrar::Archive::OpenForExtraction(platform::HostPath(archivePath_), openResult);
    if (!archive) return {ExtractEnd::OpenFailed, openResult};
    archive->SetListener(this);
    unrar::Header header;
    int headerResult = archive->ReadHeader(header);
    progress_.StartMember(header.unpackedSize);
    {
      // The dialog comes up with the first refresh, which follows at once.
      std::lock_guard lock(shared_->mutex);
      shared_->opened = true;
    }
    ExtractOutcome outcome = UnpackMembers(*archive, header, headerResult);
    archive->SetListener(nullptr);
    archive.reset();
    if (outcome.end != ExtractEnd::Extracted) return outcome;
    // What the run wrote is on the disk before the player is told it is installed
    // (without a member it wrote nothing).
    if (!hostFolder_.empty() && !platform::FlushToDisk(hostFolder_, written_))
      return {ExtractEnd::Failed, unrar::WriteError};
    Ask(Shared::Ask::Refresh);
    return shared_->stop ? ExtractOutcome{ExtractEnd::Cancelled} : outcome;
  }

  // The member loop, from the first header read: unpacks every member the
  // archive's headers name and returns how the run ended. The archive is still
  // open when it returns (how its last volume ends is asked of it).
  ExtractOutcome UnpackMembers(unrar::Archive& archive, unrar::Header& header, int headerResult) {
    std::string volumePath;  // the last volume seen
    while (headerResult == 0) {
      if (header.volumePath != volumePath) {
        volumePath = header.volumePath;
        shown_.volume = BareFileName(UserPath(volumePath));
      }
      shown_.member = header.memberName;
      Pace();
      // The dialog goes only with the menu window: the program is ending, stop here.
      if (shared_->endLoop) break;
      // The chosen folder's drive is gone: never let the library fall back to the
      // current directory.
      if (hostFolder_.empty()) hostFolder_ = platform::HostPath(targetFolder_);
      int result = hostFolder_.empty() ? unrar::CreateError : archive.Extract(hostFolder_);
      if (result == 0 && !header.isDirectory && keepsWritten_) written_.push_back(archive.Destination());
      // A failure on an empty member (a folder entry, an empty file) is passed over.
      if (result != 0 && progress_.CurrentUnpSize() != 0) {
        // After Cancel the library stops with a code of its own: the table's texts
        // still show, the others would name no failure.
        Ask(Shared::Ask::Refresh);
        const bool cancelled = shared_->stop && !unrar::ExtractTableHasText(result);
        return cancelled ? ExtractOutcome{ExtractEnd::Cancelled} : ExtractOutcome{ExtractEnd::Failed, result};
      }
      headerResult = archive.ReadHeader(header);
      progress_.StartMember(headerResult == 0 ? header.unpackedSize : 0);
    }

    // What the GUI thread knows last: the menu window may have gone meanwhile.
    Ask(Shared::Ask::Refresh);
    if (headerResult == unrar::BadData) return {ExtractEnd::HeaderBroken};
    // A reason already given: the missing volume's message, or the user's Cancel.
    if (volumeMissing_) return {ExtractEnd::VolumeMissing};
    if (shared_->ownerGone) return {ExtractEnd::OwnerGone};
    if (shared_->stop) return {ExtractEnd::Cancelled};
    if (headerResult != unrar::EndArchive) return {ExtractEnd::Failed, headerResult};
    // The library reports the end of a volume that lost its end; members may be missing.
    if (archive.EndsCutShort()) return {ExtractEnd::CutShort};
    return {ExtractEnd::Extracted};
  }

  // Hands over what is to be shown, as the pace allows; at every member and block,
  // each waited for, when the pace is zero.
  void Pace() {
    if (!pacer_.Due()) return;
    if (pacer_.EveryBlock()) {
      Ask(Shared::Ask::Refresh);
    } else {
      std::lock_guard lock(shared_->mutex);
      Hand();
    }
    pacer_.Refreshed();
  }

  // Under the mutex: what is to be shown now.
  void Hand() {
    shared_->shown = shown_;
    shared_->shown.percent = progress_.ProgressPercent();
    shared_->showPending = true;
    shared_->Wake();
  }

  // Asks the GUI thread to show where the run stands and to act, and waits until
  // it has.
  void Ask(Shared::Ask ask, const std::string& path = {}) {
    std::unique_lock lock(shared_->mutex);
    if (shared_->abandoned) return;
    Hand();
    shared_->ask = ask;
    shared_->askPath = path;
    shared_->answer = false;
    shared_->answered.wait(lock, [this] { return shared_->answer || shared_->abandoned; });
  }

  std::shared_ptr<Shared> shared_;
  const std::string archivePath_, targetFolder_;
  std::string hostFolder_;
  Pacer pacer_;
  MemberProgress progress_;
  Shown shown_;
  bool volumeMissing_ = false;
  // The files unpacked, by host path, where the flush needs them (100,000 paths
  // would cost more than the member rules themselves).
  const bool keepsWritten_ = platform::FlushTakesFiles();
  std::vector<std::string> written_;
};

// The GUI thread's half of a run: shows what the library's thread hands over,
// asks the boxes it asks for, passes Cancel on, notes a close request to the
// owner, and waits in a message loop of its own until the run is over. The menu
// window stays live meanwhile, so the owner and the progress dialog are held
// through guards.
class GuiRun final : public QObject {
public:
  GuiRun(QWidget* owner, ExtractProgress* view, bool everyBlock, std::shared_ptr<Shared> shared)
      : owner_(owner), hadOwner_(owner != nullptr), view_(view), everyBlock_(everyBlock), shared_(std::move(shared)) {
    std::lock_guard lock(shared_->mutex);
    shared_->receiver = this;
    shared_->wake = [this] { Woken(); };
    if (owner_) owner_->installEventFilter(this);
  }
  ~GuiRun() override {
    if (owner_) owner_->removeEventFilter(this);
    shared_->Abandon();
  }

  // Runs the message loop until the library's thread is done, or left to itself.
  ExtractOutcome Wait() {
    QTimer poll;
    poll.setInterval(kPoll);
    QObject::connect(&poll, &QTimer::timeout, this, [this] { Poll(); });
    poll.start();
    Woken();
    if (!outcome_) loop_.exec();
    return *outcome_;
  }

  bool Abandoned() const { return abandoned_; }
  QWidget* Owner() const { return owner_; }

  void CloseDialog() {
    if (dialog_) {
      dialog_->close();
      delete dialog_.data();
    }
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The owner decides what its close does; the run notes that the program is to end.
    if (watched == owner_ && event->type() == QEvent::Close) closeRequested_ = true;
    return false;
  }

private:
  ExtractProgress* View() const { return view_ ? view_ : dialog_.data(); }

  // What the library's thread handed over or asks for.
  void Woken() {
    bool opened, showPending;
    Shown shown;
    Shared::Ask ask;
    std::string askPath;
    std::optional<ExtractOutcome> outcome;
    {
      std::lock_guard lock(shared_->mutex);
      shared_->wakePending = false;
      opened = shared_->opened;
      showPending = std::exchange(shared_->showPending, false);
      shown = shared_->shown;
      ask = std::exchange(shared_->ask, Shared::Ask::None);
      askPath = shared_->askPath;
      outcome = shared_->outcome;
    }
    if (opened && !shownUp_) {
      shownUp_ = true;
      if (!view_) {
        dialog_ = new TProcessDlg(owner_);
        dialog_->show();
      }
    }
    if (showPending) Show(shown);
    if (ask != Shared::Ask::None) {
      if (ask == Shared::Ask::VolumeMissing)
        ShowError(owner_, "Can't find file " + askPath + ".\rProcess stopped...");
      else if (everyBlock_)
        QApplication::processEvents();  // as between blocks of a one-thread run
      PassOn();
      std::lock_guard lock(shared_->mutex);
      shared_->answer = true;
      shared_->answered.notify_all();
    }
    if (outcome && !outcome_) {
      outcome_ = outcome;
      loop_.quit();
    }
  }

  void Show(const Shown& shown) {
    if (ExtractProgress* view = View()) {
      if (shown.volume) view->ShowVolume(*shown.volume);
      if (shown.member) view->ShowMember(*shown.member);
      view->SetPercent(ShownPercent(shown.percent));
    }
  }

  // Passes Cancel and the end of the dialog or the owner on to the library's thread.
  void PassOn() {
    ExtractProgress* view = View();
    const bool viewGone = shownUp_ && !view;
    shared_->ownerGone = hadOwner_ && !owner_;
    shared_->endLoop = viewGone;
    shared_->stop = viewGone || (view && view->CancelRequested());
  }

  // Cancel passed on; and when the program is to end while the library cannot
  // stop (stuck in a read after Cancel, or before the dialog came up), the run is
  // left to itself after a grace.
  void Poll() {
    PassOn();
    if (outcome_) return;
    const bool ending = shared_->ownerGone || (closeRequested_ && (shared_->stop || !shownUp_));
    if (!ending) {
      endingSince_.reset();
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!endingSince_) endingSince_ = now;
    if (now - *endingSince_ < AbandonGrace()) return;
    shared_->Abandon();
    shared_->stop = true;
    shared_->endLoop = true;
    abandoned_ = true;
    outcome_ = ExtractOutcome{ExtractEnd::Abandoned};
    loop_.quit();
  }

  QPointer<QWidget> owner_;
  const bool hadOwner_;
  ExtractProgress* const view_;  // a stand-in for the dialog, or null
  const bool everyBlock_;        // every refresh is waited for
  QPointer<TProcessDlg> dialog_;
  std::shared_ptr<Shared> shared_;
  QEventLoop loop_;
  bool shownUp_ = false;
  bool closeRequested_ = false;
  bool abandoned_ = false;
  std::optional<std::chrono::steady_clock::time_point> endingSince_;
  std::optional<ExtractOutcome> outcome_;
};

// The run with `view` showing it (the progress dialog unless a test stands in).
ExtractOutcome Extract(QWidget* owner, const std::string& archivePath, const std::string& targetFolder,
                       ExtractProgress* view, Pacer pacer) {
  auto shared = std::make_shared<Shared>();
  GuiRun gui(owner, view, pacer.EveryBlock(), shared);
  auto library = std::make_unique<LibraryRun>(shared, archivePath, targetFolder, std::move(pacer));
  std::thread worker([shared, library = std::move(library)]() mutable {
    ExtractOutcome outcome = library->Run();
    library.reset();
    std::lock_guard lock(shared->mutex);
    shared->outcome = outcome;
    shared->Wake();
  });
  ExtractOutcome outcome = gui.Wait();
  // A library stuck in a read is left to it: its thread ends with the read, or
  // with the program.
  if (gui.Abandoned())
    worker.detach();
  else
    worker.join();
  // The message comes while the progress dialog is still there.
  ShowOutcome(gui.Owner(), outcome, archivePath);
  gui.CloseDialog();
  return outcome;
}

}  // namespace

ExtractOutcome ExtractArchive(QWidget* owner, const std::string& archivePath, const std::string& targetFolder) {
  return Extract(owner, archivePath, targetFolder, nullptr, Pacer(RefreshInterval()));
}

ExtractOutcome ExtractArchive(QWidget* owner, const std::string& archivePath, const std::string& targetFolder,
                              ExtractProgress& view, Pacer pacer) {
  return Extract(owner, archivePath, targetFolder, &view, std::move(pacer));
}
