#include "cdmenu/menu/discchoice.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>

#include "cdmenu/config/inifile.h"
#include "cdmenu/config/values.h"
#include "platform/discs.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

namespace cdmenu {
namespace {

// How the list shows a mounted disc: its host folder ("/media/player/DURMASK").
QString ShownFolder(const std::string& windowsFolder) {
  QString folder = QDir::toNativeSeparators(QString::fromStdString(platform::HostPath(windowsFolder)));
  while (folder.size() > 1 && folder.endsWith(QDir::separator()) && !folder.endsWith(QStringLiteral(":\\")))
    folder.chop(1);
  return folder;
}

// A mounted disc in the list: the game's name its Install.Ini gives the bar, read
// as the menu reads it, beside its folder; the folder alone when it names none.
QString ShownDisc(const std::string& windowsFolder) {
  TStringList list;
  TIniFile(windowsFolder + "Install.Ini").ReadSectionValues("GameName", list);
  const QString game = QString::fromStdString(GetStrValue(list, "Caption", "")).trimmed();
  const QString folder = ShownFolder(windowsFolder);
  return game.isEmpty() ? folder : game + QStringLiteral("  (") + folder + QStringLiteral(")");
}

std::optional<std::string> ChooseMounted(const startup::ProgramInfo& program,
                                         const std::vector<std::string>& mounted) {
  QStringList items;
  for (const std::string& folder : mounted) items << ShownDisc(folder);
  QInputDialog dialog;
  dialog.setObjectName(QStringLiteral("DiscList"));
  dialog.setWindowTitle(QString::fromStdString(platform::ApplicationTitle()));
  dialog.setLabelText(QStringLiteral("Several game discs are inserted. Open the menu of:"));
  dialog.setComboBoxItems(items);
  dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const auto chosen = static_cast<std::size_t>(items.indexOf(dialog.textValue()));
  if (chosen >= mounted.size()) return std::nullopt;
  startup::DiscFolder disc = startup::EnterMountedDisc(program, mounted[chosen]);
  if (!disc.error.empty()) {
    platform::ShowStandardErrorBox(startup::RefusalBoxText(program, disc.error));
    return std::nullopt;
  }
  return disc.windowsFolder;
}

// The chooser opens where the desktop mounts discs (/media/$USER), else at home.
QString ChooserStart() {
  const std::vector<std::string> places = platform::DiscMountPlaces();
  return places.empty() ? QDir::homePath() : ShownFolder(places.front());
}

std::optional<std::string> ChooseFolder(const startup::ProgramInfo& program) {
  QString start = ChooserStart();
  for (;;) {
    QString folder = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Choose the folder of a game disc"),
                                                       start);
    if (folder.isEmpty()) return std::nullopt;
    startup::DiscFolder disc = startup::EnterHostFolder(program, QDir::toNativeSeparators(folder).toStdString());
    if (disc.error.empty()) return disc.windowsFolder;
    platform::ShowStandardErrorBox(startup::RefusalBoxText(program, disc.error));
    start = folder;
  }
}

} // namespace

std::optional<std::string> ChooseDisc(const startup::ProgramInfo& program, const std::vector<std::string>& mounted) {
  return mounted.empty() ? ChooseFolder(program) : ChooseMounted(program, mounted);
}

} // namespace cdmenu
