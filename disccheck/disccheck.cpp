#include "disccheck/disccheck.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPixmap>

#include "cdmenu/config/buttons.h"
#include "cdmenu/config/values.h"
#include "cdmenu/jpeg/jpegimage.h"
#include "cdmenu/menu/colorpanel.h"
#include "cdmenu/menu/mainform.h"
#include "disccheck/boxes.h"
#include "disccheck/discdrive.h"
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

// The window as the player sees it, with the pointer over a button if asked.
std::string SavePreview(TMainForm& form, const CheckOptions& options) {
  for (const MenuButton& button : MenuButtons(form)) {
    if (options.hover.empty() || !platform::EqualsIgnoringAsciiCase(options.hover, button.section)) continue;
    QPointF inside(button.panel->width() / 2.0, button.panel->height() / 2.0);
    QEnterEvent enter(inside, button.panel->mapTo(&form, inside), button.panel->mapToGlobal(inside));
    QApplication::sendEvent(button.panel, &enter);
  }
  QPixmap shot = form.grab();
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
  std::vector<Finding> findings = CheckLayout(form, disc);
  auto* picture = form.findChild<TJPEGImage*>("BackgroundImage");
  for (Finding& f : CheckFiles(disc, *picture)) findings.push_back(std::move(f));
  if (!options.previewPath.empty()) error = SavePreview(form, options);
  form.close();
  platform::SetCursorTableEntry(1, nullptr);
  platform::SetApplicationCursor(0);
  return findings;
}

} // namespace

CheckResult CheckDisc(const fs::path& folder, const CheckOptions& options) {
  CheckResult result;
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    result.error = folder.string() + " is not a folder";
    return result;
  }
  DiscDrive drive(folder);
  if (!drive.Ready()) {
    result.error = drive.Error();
    return result;
  }
  Disc disc{drive.Folder(), "Install.Ini", nullptr};
  FindingList findings;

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
    findings.Add(CheckInstallIni(scan, disc.iniName));
  }
  findings.Add(CheckWindow(disc, options, result.error));
  findings.Add(CheckArchive(disc, options.progress));
  findings.Add(CheckLauncher(disc));
  result.findings = findings.Take();
  return result;
}

} // namespace disccheck
