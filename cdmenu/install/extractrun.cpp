#include "cdmenu/install/extractrun.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "cdmenu/archive/resulttexts.h"
#include "cdmenu/install/processdlg.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

namespace {

using namespace std::chrono_literals;

std::chrono::milliseconds refreshInterval = 33ms;

void ShowError(QWidget* owner, const std::string& text) {
  if (!text.empty()) platform::MessageBox(owner, text, "Error", platform::MB_OK | platform::MB_ICONERROR);
}

// The library speaks host paths; the user sees Windows paths where the drive map
// covers them.
std::string UserPath(const std::string& hostPath) {
  std::string windows = platform::WindowsPath(hostPath);
  return windows.empty() ? hostPath : windows;
}

// The percentage shown: rounded to the nearest, halves to the even neighbour, on
// the bar's scale.
int ShownPercent(double percent) { return static_cast<int>(std::clamp(std::nearbyint(percent), 0.0, 100.0)); }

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
  case ExtractEnd::OwnerGone: break;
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

ExtractRun::ExtractRun(QWidget* owner, Pacer pacer)
    : owner_(owner), hadOwner_(owner != nullptr), pacer_(std::move(pacer)) {}

ExtractProgress* ExtractRun::View() const { return usesDialog_ ? processDlg_.data() : view_; }

void ExtractRun::SetDialog(TProcessDlg* dialog) {
  processDlg_ = dialog;
  usesDialog_ = true;
}

void ExtractRun::SetView(ExtractProgress* view) {
  processDlg_ = nullptr;
  usesDialog_ = false;
  view_ = view;
}

void ExtractRun::StartMember(std::uint64_t unpackedSize) {
  progressPercent_ = 0;
  currentUnpSize_ = static_cast<std::int64_t>(
      std::min<std::uint64_t>(unpackedSize, std::numeric_limits<std::int64_t>::max()));
}

void ExtractRun::AddBlock(std::int64_t size) {
  if (currentUnpSize_ != 0)
    progressPercent_ += static_cast<double>(size) / static_cast<double>(currentUnpSize_) * 100;
}

void ExtractRun::NoteMember(const std::string& member) { member_ = member; }

void ExtractRun::NoteVolume(const std::string& volume) { volume_ = volume; }

void ExtractRun::Refresh() {
  if (ExtractProgress* view = View()) {
    // Until a member is read the dialog keeps its design captions.
    if (volume_) view->ShowVolume(*volume_);
    if (member_) view->ShowMember(*member_);
    view->SetPercent(ShownPercent(progressPercent_));
  }
  QApplication::processEvents();
  ++pumps_;
  pacer_.Refreshed();
}

void ExtractRun::Pace() {
  if (pacer_.Due()) Refresh();
}

bool ExtractRun::StopRequested() const {
  // The dialog only goes away with the menu window; nothing is left to report to then.
  ExtractProgress* view = View();
  return view == nullptr || view->CancelRequested();
}

bool ExtractRun::ChangeVolume(const char* volumePath, int mode) {
  return ChangeVolCallback(*this, volumePath, mode) != 0;
}

bool ExtractRun::ProcessData(const unsigned char* block, std::size_t size) {
  return ProcessDataCallback(*this, block, static_cast<std::int64_t>(size)) != 0;
}

int ChangeVolCallback(ExtractRun& run, const char* volumePath, int mode) {
  std::string path = UserPath(volumePath ? volumePath : "");
  if (mode == unrar::VolumeAsk) {
    // Shown in the middle of the run, once the dialog shows where the run stands.
    run.Refresh();
    ShowError(run.Owner(), "Can't find file " + path + ".\rProcess stopped...");
    run.NoteVolumeMissing();
    return 0;
  }
  // A volume switch always shows.
  run.NoteVolume(BareFileName(path));
  run.Refresh();
  return 1;
}

int ProcessDataCallback(ExtractRun& run, const unsigned char* /*block*/, std::int64_t size) {
  run.AddBlock(size);
  run.Pace();
  return run.StopRequested() ? 0 : 1;
}

namespace {

// The member loop, from the first header read: unpacks every member the archive's
// headers name and returns how the run ended. The archive is still open when it
// returns (how its last volume ends is asked of it).
ExtractOutcome UnpackMembers(unrar::Archive& archive, ExtractRun& run, unrar::Header& header, int headerResult,
                             const std::function<std::string()>& targetFolder) {
  std::string volumePath, volumeName;   // the last volume seen, and its name as shown
  std::string folderText, hostFolder;   // the last folder text read, and its host path
  // The edit changes only in a message pump: it is read again after each one.
  std::optional<std::uint64_t> folderReadAt;
  while (headerResult == 0) {
    if (header.volumePath != volumePath) {
      volumePath = header.volumePath;
      volumeName = BareFileName(UserPath(volumePath));
    }
    run.NoteVolume(volumeName);
    run.NoteMember(header.memberName);
    run.Pace();
    // The dialog goes only with the menu window: the program is ending, stop here.
    if (!run.View()) break;
    if (folderReadAt != run.Pumps() || hostFolder.empty()) {
      folderReadAt = run.Pumps();
      if (std::string text = targetFolder(); text != folderText || hostFolder.empty()) {
        folderText = text;
        hostFolder = platform::HostPath(text);
      }
    }
    // The chosen folder's drive is gone: never let the library fall back to the
    // current directory.
    int result = hostFolder.empty() ? unrar::CreateError : archive.Extract(hostFolder);
    // A failure on an empty member (a folder entry, an empty file) is passed over.
    if (result != 0 && run.CurrentUnpSize() != 0) {
      // After Cancel the library stops with a code of its own: the table's texts
      // still show, the others would name no failure.
      const bool cancelled = run.StopRequested() && !unrar::ExtractTableHasText(result);
      run.Refresh();
      return cancelled ? ExtractOutcome{ExtractEnd::Cancelled} : ExtractOutcome{ExtractEnd::Failed, result};
    }
    headerResult = archive.ReadHeader(header);
    run.StartMember(headerResult == 0 ? header.unpackedSize : 0);
  }

  // From here on the menu window may have gone during a message pump.
  run.Refresh();
  if (headerResult == unrar::BadData) return {ExtractEnd::HeaderBroken};
  // A reason already given: the missing volume's message, or the user's Cancel.
  if (run.VolumeMissing()) return {ExtractEnd::VolumeMissing};
  if (run.OwnerGone()) return {ExtractEnd::OwnerGone};
  if (run.StopRequested()) return {ExtractEnd::Cancelled};
  if (headerResult != unrar::EndArchive) return {ExtractEnd::Failed, headerResult};
  // The library reports the end of a volume that lost its end; members may be missing.
  if (archive.EndsCutShort()) return {ExtractEnd::CutShort};
  return {ExtractEnd::Extracted};
}

// The run with `view` showing it (the progress dialog unless a test stands in).
ExtractOutcome Extract(QWidget* owner, const std::string& archivePath,
                       const std::function<std::string()>& targetFolder, ExtractProgress* view, Pacer pacer) {
  ExtractOutcome outcome{ExtractEnd::ArchiveNotFound};
  if (!platform::FileExists(archivePath)) {
    ShowOutcome(owner, outcome, archivePath);
    return outcome;
  }
  int openResult = 0;
  std::unique_ptr<unrar::Archive> archive =
      unrar::Archive::OpenForExtraction(platform::HostPath(archivePath), openResult);
  if (!archive) {
    outcome = {ExtractEnd::OpenFailed, openResult};
    ShowOutcome(owner, outcome, archivePath);
    return outcome;
  }

  ExtractRun run(owner, std::move(pacer));
  archive->SetListener(&run);
  unrar::Header header;
  int headerResult = archive->ReadHeader(header);
  run.StartMember(header.unpackedSize);

  QPointer<TProcessDlg> dialog;
  if (view) {
    run.SetView(view);
  } else {
    dialog = new TProcessDlg(owner);
    run.SetDialog(dialog);
    dialog->show();
  }
  outcome = UnpackMembers(*archive, run, header, headerResult, targetFolder);
  archive->SetListener(nullptr);
  archive.reset();

  // The message comes while the progress dialog is still there.
  ShowOutcome(run.Owner(), outcome, archivePath);
  if (dialog) {
    dialog->close();
    delete dialog.data();
  }
  return outcome;
}

}  // namespace

ExtractOutcome ExtractArchive(QWidget* owner, const std::string& archivePath,
                              const std::function<std::string()>& targetFolder) {
  return Extract(owner, archivePath, targetFolder, nullptr, Pacer(RefreshInterval()));
}

ExtractOutcome ExtractArchive(QWidget* owner, const std::string& archivePath,
                              const std::function<std::string()>& targetFolder, ExtractProgress& view,
                              Pacer pacer) {
  return Extract(owner, archivePath, targetFolder, &view, std::move(pacer));
}
