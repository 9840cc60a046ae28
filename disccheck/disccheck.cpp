#include "disccheck/disccheck.h"

#include <QApplication>
#include <QEnterEvent>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <memory>
#include <optional>

#include "cdmenu/config/buttons.h"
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
#include "disccheck/layoutcheck.h"
#include "platform/cursor.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/casefold.h"

namespace disccheck {

namespace fs = std::filesystem;

bool IsButtonName(const std::string& name) { return FindMenuButton(name) != nullptr; }

namespace {

// The window as the player sees it, with the pointer over a button if asked,
// drawn as the disc's cursor where the disc has one.
std::string SavePreview(TMainForm& form, const CheckOptions& options) {
  std::optional<QPoint> pointer;
  for (const MenuButton& button : MenuButtons(form)) {
    if (options.hover.empty() || !platform::EqualsIgnoringAsciiCase(options.hover, button.section)) continue;
    HoverButton(*button.panel);
    pointer = HoverPoint(*button.panel);
  }
  QPixmap shot = form.grab();
  const QCursor* cursor = QApplication::overrideCursor();
  if (pointer && cursor && platform::ApplicationCursorShowing()) {
    QPainter painter(&shot);
    painter.drawPixmap(*pointer - cursor->hotSpot(), cursor->pixmap());
  }
  if (!shot.save(QString::fromStdString(options.previewPath), "PNG"))
    return "cannot save the preview as " + options.previewPath;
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
  if (!options.previewPath.empty()) error = SavePreview(form, options);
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

} // namespace

CheckResult CheckDisc(const fs::path& path, const CheckOptions& options) {
  CheckResult result;
  std::error_code error;
  // An image is unpacked into a folder of its own for the length of the check.
  std::unique_ptr<DiscImage> image;
  fs::path folder = path;
  if (fs::is_regular_file(path, error)) {
    image = std::make_unique<DiscImage>(path, options.progress);
    if (!image->Ready()) {
      result.error = image->Error();
      return result;
    }
    folder = image->Folder();
  } else if (!fs::is_directory(path, error)) {
    result.error = path.string() + " is neither a folder nor an ISO 9660 image";
    return result;
  }
  DiscDrive drive(folder);
  if (!drive.Ready()) {
    result.error = drive.Error();
    return result;
  }
  Disc disc{drive.Folder(), "Install.Ini", nullptr, image && image->PlainNames()};
  FindingList findings;
  if (image) findings.Add(ImageNotes(path, *image));

  DiscFile ini = LocateOnDisc(disc, "Install.Ini");
  platform::ProfileScan scan;
  std::optional<IniIndex> index;
  if (!ini.isFile) {
    findings.Add({Area::InstallIni, Severity::Error, "no-install-ini", "Install.Ini", 0, "", "", "",
                               "not on the disc: the menu shows four white buttons on a white window, and "
                               "Install cannot find an archive"});
  } else {
    disc.iniName = ini.onDisc;
    if (ini.onDisc != "Install.Ini")
      findings.Add({Area::InstallIni, Severity::Note, "file-case", ini.onDisc, 0, "", "", "",
                    "the menu asks for \"Install.Ini\" and finds this file, as Windows does, because letter case "
                    "is ignored"});
    // Read as the menu's profile reader reads it: unreadable is empty.
    std::vector<char> bytes = platform::ReadWholeFile(ini.windowsPath).value_or(std::vector<char>());
    scan = platform::ScanProfile(bytes);
    index.emplace(scan);
    disc.ini = &*index;
    findings.Add(CheckInstallIni(bytes, scan, disc.iniName));
  }
  findings.Add(CheckWindow(disc, options, result.error));
  findings.Add(CheckArchive(disc, options.progress));
  findings.Add(CheckLauncher(disc));
  result.findings = ReportOrder(findings.Take());
  return result;
}

} // namespace disccheck
