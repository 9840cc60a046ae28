#include "cdmenu/install/extractrun.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

#include "cdmenu/install/processdlg.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

namespace {

void ShowError(QWidget* owner, const std::string& text) {
  platform::MessageBox(owner, text, "Error", platform::MB_OK | platform::MB_ICONERROR);
}

void PumpMessages() { QApplication::processEvents(); }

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

// The name below the install folder that the library writes a member under: it
// keeps what follows the last "/../", then drops a leading "//server/share/" and
// leading runs of dots and slashes ("../", "./", "/"); a lone ".." is nothing.
std::string NameAsWritten(const std::string& stored) {
  std::size_t climb = stored.rfind("/../");
  std::size_t from = climb == std::string::npos ? 0 : climb + 4;
  for (;;) {
    std::size_t start = from;
    if (stored.compare(start, 2, "//") == 0) {
      int slashes = 0;
      for (std::size_t t = start + 2; t < stored.size(); ++t)
        if (stored[t] == '/' && ++slashes == 2) {
          start = t + 1;
          break;
        }
    }
    for (std::size_t t = start; t < stored.size() && (stored[t] == '/' || stored[t] == '.'); ++t)
      if (stored[t] == '/') start = t + 1;
    if (start == from) break;
    from = start;
  }
  std::string name = stored.substr(from);
  return name == ".." ? std::string() : name;
}

// The library follows symbolic links that stand where a member, or a folder on its
// way, is to be written, which would put the member outside the install folder or
// overwrite a link's target there. Such links are removed first, so the member
// lands as a plain file (and its folders as plain folders) in their place. The
// path is the one the library writes to, after it has shortened a climbing or
// rooted name.
void RemoveLinksOnMemberPath(const std::string& hostFolder, const unrar::Header& header) {
  std::filesystem::path path(hostFolder);
  std::error_code error;
  for (const auto& part : std::filesystem::path(NameAsWritten(header.memberName)).relative_path()) {
    if (part.empty() || part == ".") continue;
    if (part == "..") return;
    path /= part;
    auto status = std::filesystem::symlink_status(path, error);
    if (error || status.type() == std::filesystem::file_type::not_found) return;
    if (std::filesystem::is_symlink(status)) std::filesystem::remove(path, error);
  }
}

// QProgressBar paints at once on every visible change; the paint is left to the
// next message pump instead, together with the labels', so a run of many small
// members does not paint the bar twice for each.
void SetBarPosition(QProgressBar* bar, int position) {
  if (!bar || bar->value() == position) return;
  bar->setUpdatesEnabled(false);
  bar->setValue(position);
  bar->setUpdatesEnabled(true);
}

void SetLabel(QLabel* label, const std::string& text) {
  if (label) label->setText(QString::fromStdString(text));
}

}  // namespace

void ShowOpenError(QWidget* owner, int code, const std::string& archivePath) {
  switch (code) {
  case unrar::NoMemory: ShowError(owner, "Not enough memory"); break;
  case unrar::BadData: ShowError(owner, "Archive " + archivePath + " has header broken"); break;
  case unrar::BadArchive: ShowError(owner, archivePath + " is not RAR archive"); break;
  case unrar::OpenError: ShowError(owner, "Cannot open " + archivePath); break;
  default: break;
  }
}

void ShowExtractError(QWidget* owner, int code) {
  const char* text = nullptr;
  switch (code) {
  case unrar::BadData: text = "CRC error"; break;
  case unrar::BadArchive: text = "Bad volume"; break;
  case unrar::UnknownFormat: text = "Unknown archive format"; break;
  case unrar::OpenError: text = "Volume open error"; break;
  case unrar::CreateError: text = "File create error"; break;
  case unrar::CloseError: text = "File close error"; break;
  case unrar::ReadError: text = "Read error"; break;
  case unrar::WriteError: text = "Write error"; break;
  default: break;
  }
  if (text) ShowError(owner, text);
}

std::string BareFileName(const std::string& path) {
  std::size_t cut = path.find_last_of(path.find(':') == std::string::npos ? "\\:/" : "\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

InstallRun::InstallRun(QWidget* owner, InstallProgress& progress)
    : owner_(owner), hadOwner_(owner != nullptr), progress_(progress) {}

InstallProgress* InstallRun::Fields() const {
  return hadOwner_ && owner_.isNull() ? nullptr : &progress_;
}

void InstallRun::SetDialog(TProcessDlg* dialog) {
  dialog_ = dialog;
  if (InstallProgress* fields = Fields()) fields->ProcessDlg = dialog;
}

void InstallRun::StartMember(std::uint64_t unpackedSize) {
  if (InstallProgress* fields = Fields()) {
    fields->ProgressPercent = 0;
    fields->CurrentUnpSize = static_cast<std::int64_t>(
        std::min<std::uint64_t>(unpackedSize, std::numeric_limits<std::int64_t>::max()));
  }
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
    ShowError(run.Owner(), "Can't find file " + path + ".\rProcess stopped...");
    run.VolumeMissing = true;
    return 0;
  }
  if (TProcessDlg* dialog = run.Dialog()) SetLabel(dialog->ArcName, BareFileName(path));
  return 1;
}

int ProcessDataCallback(InstallRun& run, const unsigned char* /*block*/, std::int64_t size) {
  if (InstallProgress* fields = run.Fields()) {
    if (fields->CurrentUnpSize != 0)
      fields->ProgressPercent += static_cast<double>(size) / static_cast<double>(fields->CurrentUnpSize) * 100;
    // Rounded to the nearest, halves to the even neighbour; kept on the bar's scale.
    double shown = std::clamp(std::nearbyint(fields->ProgressPercent), 0.0, 100.0);
    if (TProcessDlg* dialog = run.Dialog()) SetBarPosition(dialog->ProgressBar, static_cast<int>(shown));
  }
  PumpMessages();
  // The dialog only goes away with the menu window; nothing is left to report to then.
  TProcessDlg* dialog = run.Dialog();
  return dialog != nullptr && dialog->CancelTag() == 0 ? 1 : 0;
}

bool ExtractArchive(QWidget* owner, InstallProgress& progress, const std::string& archivePath,
                    const std::function<std::string()>& targetFolder) {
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

  InstallRun run(owner, progress);
  archive->SetListener(&run);
  unrar::Header header;
  int headerResult = archive->ReadHeader(header);
  run.StartMember(header.unpackedSize);

  QPointer<TProcessDlg> dialog = new TProcessDlg(owner);
  run.SetDialog(dialog);
  dialog->show();

  bool extractFailed = false;
  while (headerResult == 0) {
    if (dialog) {
      SetLabel(dialog->FileName, header.memberName);
      SetLabel(dialog->ArcName, BareFileName(UserPath(header.volumePath)));
    }
    PumpMessages();
    // The dialog goes only with the menu window: the program is ending, stop here.
    if (!dialog) break;
    std::string folder = platform::HostPath(targetFolder());
    int result;
    if (folder.empty()) {
      // The chosen folder's drive is gone: never let the library fall back to the
      // current directory.
      result = unrar::CreateError;
    } else {
      RemoveLinksOnMemberPath(folder, header);
      result = archive->Extract(folder);
    }
    InstallProgress* fields = run.Fields();
    std::int64_t size = fields ? fields->CurrentUnpSize : static_cast<std::int64_t>(header.unpackedSize);
    if (result != 0 && size != 0) {
      ShowExtractError(run.Owner(), result);
      extractFailed = true;
      break;
    }
    headerResult = archive->ReadHeader(header);
    run.StartMember(headerResult == 0 ? header.unpackedSize : 0);
    if (dialog) SetBarPosition(dialog->ProgressBar, 0);
  }

  // From here on the menu window may have gone during a message pump.
  if (headerResult == unrar::BadData) ShowError(run.Owner(), "File header broken");
  archive->SetListener(nullptr);
  archive.reset();

  bool cancelled = !dialog || dialog->CancelTag() != 0;
  // Any end of the headers but the archive's own end means members were left out.
  bool headersFailed = !extractFailed && headerResult != unrar::EndArchive;
  bool ownerGone = run.Fields() == nullptr;
  if (!extractFailed && !headersFailed && !run.VolumeMissing && !cancelled && !ownerGone)
    platform::MessageBox(run.Owner(), "Files extracted sucessfully", "Install",
                         platform::MB_OK | platform::MB_ICONINFORMATION);

  if (dialog) {
    dialog->close();
    delete dialog.data();
  }
  run.SetDialog(nullptr);
  return true;
}
