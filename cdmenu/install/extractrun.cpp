#include "cdmenu/install/extractrun.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "cdmenu/install/processdlg.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

namespace {

using namespace std::chrono_literals;

std::chrono::milliseconds refreshInterval = 33ms;

void ShowError(QWidget* owner, const std::string& text) {
  platform::MessageBox(owner, text, "Error", platform::MB_OK | platform::MB_ICONERROR);
}

// The library speaks host paths; the user sees Windows paths where the drive map
// covers them.
std::string UserPath(const std::string& hostPath) {
  std::string windows = platform::WindowsPath(hostPath);
  return windows.empty() ? hostPath : windows;
}

bool FileExistsNotFolder(const std::string& windowsPath) {
  std::uint32_t attributes = platform::GetFileAttributes(windowsPath);
  return attributes != platform::INVALID_FILE_ATTRIBUTES &&
         (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The texts the message table gives results of unpacking a member.
const char* TableExtractText(int code) {
  switch (code) {
  case unrar::BadData: return "CRC error";
  case unrar::BadArchive: return "Bad volume";
  case unrar::UnknownFormat: return "Unknown archive format";
  case unrar::OpenError: return "Volume open error";
  case unrar::CreateError: return "File create error";
  case unrar::CloseError: return "File close error";
  case unrar::ReadError: return "Read error";
  case unrar::WriteError: return "Write error";
  default: return nullptr;
  }
}

// The text for any failure code: the table's, else one for the codes the table
// leaves unsaid, so that a run that withholds success always says why.
std::string FailureText(int code) {
  if (const char* text = TableExtractText(code)) return text;
  switch (code) {
  case unrar::NoMemory: return "Not enough memory";
  case unrar::SmallBuffer: return "Buffer too small";
  case unrar::Unknown: return "Unknown error";
  case unrar::MissingPassword: return "Archive is encrypted; a password is needed";
  case unrar::UnresolvedReference: return "A file reference in the archive cannot be resolved";
  case unrar::BadPassword: return "Archive is encrypted; its password is not known";
  case unrar::LargeDictionary: return "Archive needs a dictionary larger than allowed";
  default: return "Unknown error (" + std::to_string(code) + ")";
  }
}

bool IsFailure(int code) { return code != unrar::Success && code != unrar::EndArchive; }

// Shows `text` in an error box once the dialog shows where the run stands.
void Say(InstallRun& run, const std::string& text) {
  run.Refresh();
  ShowError(run.Owner(), text);
}

// The percentage shown: rounded to the nearest, halves to the even neighbour, on
// the bar's scale.
int ShownPercent(double percent) { return static_cast<int>(std::clamp(std::nearbyint(percent), 0.0, 100.0)); }

}  // namespace

void ShowOpenError(QWidget* owner, int code, const std::string& archivePath) {
  switch (code) {
  case unrar::Success:
  case unrar::EndArchive: break;
  case unrar::NoMemory: ShowError(owner, "Not enough memory"); break;
  case unrar::BadData: ShowError(owner, "Archive " + archivePath + " has header broken"); break;
  case unrar::BadArchive: ShowError(owner, archivePath + " is not RAR archive"); break;
  case unrar::OpenError: ShowError(owner, "Cannot open " + archivePath); break;
  default: ShowError(owner, FailureText(code)); break;
  }
}

void ShowExtractError(QWidget* owner, int code) {
  if (IsFailure(code)) ShowError(owner, FailureText(code));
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

InstallRun::InstallRun(QWidget* owner, InstallProgress& progress, Pacer pacer)
    : owner_(owner), hadOwner_(owner != nullptr), progress_(progress), pacer_(std::move(pacer)) {}

InstallProgress* InstallRun::Fields() const {
  return hadOwner_ && owner_.isNull() ? nullptr : &progress_;
}

ExtractProgress* InstallRun::View() const { return usesDialog_ ? dialog_.data() : view_; }

void InstallRun::SetDialog(TProcessDlg* dialog) {
  dialog_ = dialog;
  usesDialog_ = true;
  if (InstallProgress* fields = Fields()) fields->ProcessDlg = dialog;
}

void InstallRun::SetView(ExtractProgress* view) {
  dialog_ = nullptr;
  usesDialog_ = false;
  view_ = view;
}

void InstallRun::StartMember(std::uint64_t unpackedSize) {
  if (InstallProgress* fields = Fields()) {
    fields->ProgressPercent = 0;
    fields->CurrentUnpSize = static_cast<std::int64_t>(
        std::min<std::uint64_t>(unpackedSize, std::numeric_limits<std::int64_t>::max()));
  }
}

void InstallRun::NoteMember(const std::string& member) { member_ = member; }

void InstallRun::NoteVolume(const std::string& volume) { volume_ = volume; }

void InstallRun::Refresh() {
  if (ExtractProgress* view = View()) {
    // Until a member is read the dialog keeps its design captions.
    if (volume_) view->ShowVolume(*volume_);
    if (member_) view->ShowMember(*member_);
    if (InstallProgress* fields = Fields()) view->SetPercent(ShownPercent(fields->ProgressPercent));
  }
  QApplication::processEvents();
  pacer_.Refreshed();
}

void InstallRun::Pace() {
  if (pacer_.Due()) Refresh();
}

bool InstallRun::StopRequested() const {
  // The dialog only goes away with the menu window; nothing is left to report to then.
  ExtractProgress* view = View();
  return view == nullptr || view->CancelRequested();
}

bool InstallRun::ChangeVolume(const char* volumePath, int mode) {
  return ChangeVolCallback(*this, volumePath, mode) != 0;
}

bool InstallRun::ProcessData(const unsigned char* block, std::size_t size) {
  return ProcessDataCallback(*this, block, static_cast<std::int64_t>(size)) != 0;
}

int ChangeVolCallback(InstallRun& run, const char* volumePath, int mode) {
  std::string path = UserPath(volumePath ? volumePath : "");
  if (mode == unrar::VolumeAsk) {
    Say(run, "Can't find file " + path + ".\rProcess stopped...");
    run.VolumeMissing = true;
    return 0;
  }
  // A volume switch always shows.
  run.NoteVolume(BareFileName(path));
  run.Refresh();
  return 1;
}

int ProcessDataCallback(InstallRun& run, const unsigned char* /*block*/, std::int64_t size) {
  if (InstallProgress* fields = run.Fields(); fields && fields->CurrentUnpSize != 0)
    fields->ProgressPercent += static_cast<double>(size) / static_cast<double>(fields->CurrentUnpSize) * 100;
  run.Pace();
  return run.StopRequested() ? 0 : 1;
}

namespace {

// The run with `view` showing it (the progress dialog unless a test stands in).
bool Extract(QWidget* owner, InstallProgress& progress, const std::string& archivePath,
             const std::function<std::string()>& targetFolder, ExtractProgress* view, Pacer pacer) {
  if (!FileExistsNotFolder(archivePath)) {
    ShowError(owner, "Can't find file to extract.\rProcess stopped...");
    return false;
  }
  int openResult = 0;
  std::unique_ptr<unrar::Archive> archive =
      unrar::Archive::OpenForExtraction(platform::HostPath(archivePath), openResult);
  if (!archive) {
    ShowOpenError(owner, openResult, archivePath);
    return false;
  }

  InstallRun run(owner, progress, std::move(pacer));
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

  bool extractFailed = false;
  std::string volumePath, volumeName;   // the last volume seen, and its name as shown
  std::string folderText, hostFolder;   // the last folder text read, and its host path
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
    if (std::string text = targetFolder(); text != folderText || hostFolder.empty()) {
      folderText = text;
      hostFolder = platform::HostPath(text);
    }
    // The chosen folder's drive is gone: never let the library fall back to the
    // current directory.
    int result = hostFolder.empty() ? unrar::CreateError : archive->Extract(hostFolder);
    InstallProgress* fields = run.Fields();
    std::int64_t size = fields ? fields->CurrentUnpSize : static_cast<std::int64_t>(header.unpackedSize);
    if (result != 0 && size != 0) {
      // After Cancel the library stops with a code of its own: the table's texts
      // still show, the others would name no failure.
      if (!run.StopRequested() || TableExtractText(result)) Say(run, FailureText(result));
      extractFailed = true;
      break;
    }
    headerResult = archive->ReadHeader(header);
    run.StartMember(headerResult == 0 ? header.unpackedSize : 0);
  }

  // From here on the menu window may have gone during a message pump.
  run.Refresh();
  const bool stopped = run.StopRequested();
  // A reason already given: the missing volume's message, or the user's Cancel.
  const bool explained = run.VolumeMissing || stopped || run.Fields() == nullptr;
  bool endFailed = false;
  if (headerResult == unrar::BadData) {
    Say(run, "File header broken");
  } else if (!extractFailed && IsFailure(headerResult) && !explained) {
    Say(run, FailureText(headerResult));
  } else if (!extractFailed && headerResult == unrar::EndArchive && !explained && archive->EndsCutShort()) {
    // The library reports the end of a volume that lost its end; members may be missing.
    endFailed = true;
    Say(run, "Unexpected end of archive");
  }
  archive->SetListener(nullptr);
  archive.reset();

  const bool ownerGone = run.Fields() == nullptr;
  if (!extractFailed && headerResult == unrar::EndArchive && !endFailed && !run.VolumeMissing &&
      !run.StopRequested() && !ownerGone)
    platform::MessageBox(run.Owner(), "Files extracted sucessfully", "Install",
                         platform::MB_OK | platform::MB_ICONINFORMATION);

  if (dialog) {
    dialog->close();
    delete dialog.data();
  }
  run.SetDialog(nullptr);
  return true;
}

}  // namespace

bool ExtractArchive(QWidget* owner, InstallProgress& progress, const std::string& archivePath,
                    const std::function<std::string()>& targetFolder) {
  return Extract(owner, progress, archivePath, targetFolder, nullptr, Pacer(RefreshInterval()));
}

bool ExtractArchive(QWidget* owner, InstallProgress& progress, const std::string& archivePath,
                    const std::function<std::string()>& targetFolder, ExtractProgress& view, Pacer pacer) {
  return Extract(owner, progress, archivePath, targetFolder, &view, std::move(pacer));
}
