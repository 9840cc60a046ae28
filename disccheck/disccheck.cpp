#include "disccheck/disccheck.h"

#include <QApplication>
#include <QEnterEvent>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <memory>
#include <optional>

#include "cdmenu/config/buttons.h"
#include "cdmenu/config/keys.h"
#include "cdmenu/config/values.h"
#include "cdmenu/jpeg/jpegimage.h"
#include "cdmenu/menu/colorpanel.h"
#include "cdmenu/menu/mainform.h"
#include "disccheck/archivecheck.h"
#include "disccheck/boxes.h"
#include "disccheck/discdrive.h"
#include "disccheck/discimage.h"
#include "disccheck/filecheck.h"
#include "disccheck/inicheck.h"
#include "disccheck/launchercheck.h"
#include "disccheck/programscheck.h"
#include "disccheck/layoutcheck.h"
#include "platform/cursor.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/casefold.h"

namespace disccheck {

namespace fs = std::filesystem;

bool IsButtonName(const std::string& name) { return FindMenuButton(name) != nullptr; }

std::vector<PreviewShot> PreviewShots() {
  std::vector<PreviewShot> shots{{"", "menu.png"}};
  for (const MenuButtonRow& row : MenuButtonsTopDown())
    shots.push_back({std::string(row.section), platform::AsciiLower(std::string(row.section)) + ".png"});
  return shots;
}

namespace {

// The window as the player sees it, with the pointer over `hover` if it names a
// button (empty: over none), drawn as the disc's cursor where the disc has one.
std::string SavePreview(TMainForm& form, const std::string& hover, const std::string& path) {
  std::optional<QPoint> pointer;
  TColorPanel* hovered = nullptr;
  for (const MenuButton& button : MenuButtons(form)) {
    if (hover.empty() || !platform::EqualsIgnoringAsciiCase(hover, button.section)) continue;
    HoverButton(*button.panel);
    hovered = button.panel;
    pointer = HoverPoint(*button.panel);
  }
  QPixmap shot = form.grab();
  const QCursor* cursor = QApplication::overrideCursor();
  if (pointer && cursor && platform::ApplicationCursorShowing()) {
    QPainter painter(&shot);
    painter.drawPixmap(*pointer - cursor->hotSpot(), cursor->pixmap());
  }
  if (hovered) LeaveButton(*hovered);
  if (!shot.save(QString::fromStdString(path), "PNG")) return "cannot save the preview as " + path;
  return {};
}

// Every preview asked for: one, or the window at rest and with each button under
// the pointer.
std::string SavePreviews(TMainForm& form, const CheckOptions& options) {
  if (!options.previewPath.empty()) return SavePreview(form, options.hover, options.previewPath);
  if (options.previewFolder.empty()) return {};
  std::error_code error;
  fs::create_directories(options.previewFolder, error);
  if (error) return "cannot make the folder " + options.previewFolder + ": " + error.message();
  for (const PreviewShot& shot : PreviewShots())
    if (std::string failed = SavePreview(form, shot.hover, (fs::path(options.previewFolder) / shot.file).string());
        !failed.empty())
      return failed;
  return {};
}

// The menu window on the disc, built as the player's menu builds it. Boxes it
// would show at start are noted, not shown; the files checks say what they mean.
std::vector<Finding> CheckWindow(const Disc& disc, const CheckOptions& options, std::string& error) {
  RecordedBoxes boxes;
  TMainForm form(DiscDrive::Root());
  form.setAttribute(Qt::WA_DontShowOnScreen);
  form.show();
  std::vector<Finding> findings = CheckLayout(form, disc, options.screen);
  auto* picture = form.findChild<TJPEGImage*>("BackgroundImage");
  for (Finding& f : CheckFiles(disc, *picture, options)) findings.push_back(std::move(f));
  error = SavePreviews(form, options);
  form.close();
  platform::SetCursorTableEntry(1, nullptr);
  platform::SetApplicationCursor(0);
  return findings;
}

} // namespace

namespace {

// What the image is and how its names are read.
std::vector<Finding> ImageNotes(const fs::path& path, const DiscImage& image) {
  std::vector<Finding> out;
  const std::string name = path.filename().string();
  std::string what = "an ISO 9660 image" +
                     (image.Volume().label.empty() ? std::string() : " labelled " + image.Volume().label) + ", ";
  if (image.RockRidge())
    what += std::string("with Rock Ridge") + (image.Volume().joliet ? " and Joliet" : "") +
            " names: checked under its Rock Ridge names, as Linux shows them";
  else if (image.Volume().joliet)
    what += "with Joliet names: checked under them, as Windows and Linux show them";
  else
    what += "with plain ISO 9660 names only: checked under them, in upper case as Windows shows them (Linux shows "
            "them in lower case); the programs find their files all the same, because letter case is ignored";
  out.push_back({Area::Files, Severity::Note, "image", name, 0, "", "", "", what});
  for (const std::string& skipped : image.Skipped())
    out.push_back({Area::Files, Severity::Note, "image-entry-skipped", name, 0, "", "", skipped,
                   "a link or special file, not a file: not checked"});
  for (const std::string& outside : image.Outside())
    out.push_back({Area::Files, Severity::Warning, "image-name-outside", name, 0, "", "", outside,
                   "a name that leads out of the disc: not unpacked, not checked"});
  return out;
}

// The key of Install.Ini that names a file, by its name in any letter case
// (Image, Cursor, Icon, Diz, Nfo, Rar); null for any other name.
const IniKey* FileKey(const std::string& key) {
  for (const IniKey& known : InstallIniKeys())
    if (known.type == IniType::FileName && platform::EqualsIgnoringAsciiCase(known.key, key)) return &known;
  return nullptr;
}

// A disc opened as the checks read it: an image unpacked into a folder of its own,
// the folder mapped as drive D:, and Install.Ini read as the menu's profile reader
// reads it. Everything lives as long as this object.
class OpenedDisc {
public:
  OpenedDisc(const fs::path& path, const ProgressLine& progress) {
    std::error_code error;
    fs::path folder = path;
    if (fs::is_regular_file(path, error)) {
      image_ = std::make_unique<DiscImage>(path, progress);
      if (!image_->Ready()) {
        error_ = image_->Error();
        return;
      }
      folder = image_->Folder();
    } else if (!fs::is_directory(path, error)) {
      error_ = path.string() + " is neither a folder nor an ISO 9660 image";
      return;
    }
    drive_ = std::make_unique<DiscDrive>(folder);
    if (!drive_->Ready()) {
      error_ = drive_->Error();
      return;
    }
    disc_ = {drive_->Folder(), "Install.Ini", nullptr, image_ && image_->PlainNames()};
    ini_ = LocateOnDisc(disc_, "Install.Ini");
    if (!ini_.isFile) return;
    disc_.iniName = ini_.onDisc;
    // Unreadable is empty, as the profile reader takes it.
    bytes_ = platform::ReadWholeFile(ini_.windowsPath).value_or(std::vector<char>());
    scan_ = platform::ScanProfile(bytes_);
    index_.emplace(scan_);
    disc_.ini = &*index_;
  }
  OpenedDisc(const OpenedDisc&) = delete;
  OpenedDisc& operator=(const OpenedDisc&) = delete;

  // Why the disc cannot be read; empty when it can.
  const std::string& Error() const { return error_; }
  const Disc& Get() const { return disc_; }
  const DiscImage* Image() const { return image_.get(); }
  const DiscFile& IniFile() const { return ini_; }
  const std::vector<char>& IniBytes() const { return bytes_; }
  const platform::ProfileScan& Scan() const { return scan_; }

private:
  std::unique_ptr<DiscImage> image_;
  std::unique_ptr<DiscDrive> drive_;
  Disc disc_;
  DiscFile ini_;
  std::vector<char> bytes_;
  platform::ProfileScan scan_;
  std::optional<IniIndex> index_;
  std::string error_;
};

} // namespace

CheckResult CheckDisc(const fs::path& path, const CheckOptions& options) {
  CheckResult result;
  OpenedDisc opened(path, options.progress);
  if (!opened.Error().empty()) {
    result.error = opened.Error();
    return result;
  }
  const Disc& disc = opened.Get();
  FindingList findings;
  if (opened.Image()) findings.Add(ImageNotes(path, *opened.Image()));

  const DiscFile& ini = opened.IniFile();
  if (!ini.isFile) {
    findings.Add({Area::InstallIni, Severity::Error, "no-install-ini", "Install.Ini", 0, "", "", "",
                  "not on the disc: the menu shows four white buttons on a white window, and Install cannot find "
                  "an archive"});
  } else {
    if (ini.onDisc != "Install.Ini")
      findings.Add({Area::InstallIni, Severity::Note, "file-case", ini.onDisc, 0, "", "", "",
                    "the menu asks for \"Install.Ini\" and finds this file, as Windows does, because letter case "
                    "is ignored"});
    findings.Add(CheckInstallIni(opened.IniBytes(), opened.Scan(), disc.iniName));
  }
  findings.Add(CheckWindow(disc, options, result.error));
  findings.Add(CheckArchive(disc, options.progress));
  findings.Add(CheckLauncher(disc));
  if (opened.Image()) findings.Add(CheckPrograms(disc));
  result.findings = ReportOrder(findings.Take());
  return result;
}

bool IsFileKey(const std::string& key) { return FileKey(key) != nullptr; }

NamedFile FindNamedFile(const fs::path& path, const std::string& key) {
  NamedFile named;
  const IniKey* known = FileKey(key);
  if (!known) {
    named.error = "no key of Install.Ini names a file by the name " + key;
    return named;
  }
  OpenedDisc opened(path, {});
  if (!opened.Error().empty()) {
    named.error = opened.Error();
    return named;
  }
  const Disc& disc = opened.Get();
  std::string value = disc.ini ? disc.ini->Value(known->section, known->key) : std::string();
  if (value.empty()) return named;
  DiscFile file = LocateOnDisc(disc, value);
  // The menu finds nothing outside its folder; a name that leaves it names nothing here.
  if (file.hostPath.empty() || file.onDisc.empty() || file.onDisc == ".." || file.onDisc.rfind("..\\", 0) == 0)
    return named;
  named.name = file.onDisc;
  named.onDisc = file.isFile;
  return named;
}

} // namespace disccheck
