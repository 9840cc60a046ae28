// cdmenu: the disc's menu window.
#include <QApplication>

#include "cdmenu/menu/discchoice.h"
#include "cdmenu/menu/mainform.h"
#include "platform/instance.h"
#include "platform/locale.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "startup/commandline.h"
#include "startup/toolkit.h"

namespace {

// The exit statuses and the order in which a disc is looked for are promised to the user here, so
// a change to the returns in main or to that search needs the same change in this text.
constexpr startup::ProgramInfo kProgram{
    "cdmenu",
    "Shows the menu of a game disc: its picture and buttons, the texts it offers,\n"
    "and the installation of the game from its archive.\n"
    "\n"
    "DISC-FOLDER is the folder that holds the disc's Install.Ini, such as the folder\n"
    "a disc is mounted on (/media/USER/LABEL); the menu then works as if it had\n"
    "been started from there. Without it, the folder that holds cdmenu itself when\n"
    "it holds Install.Ini; else a mounted disc that holds one (a list when there\n"
    "are several, a folder chooser when there is none). One menu opens for a disc:\n"
    "started again for it, the menu that is open comes to the front.\n"
    "\n"
    "Exit status: 0 when the menu or the choice of a disc is closed, or the disc's\n"
    "menu was open already, 1 when no window can be opened (no display), 2 when the\n"
    "command line or the disc folder cannot be used.\n"};

} // namespace

int main(int argc, char** argv) {
  // Answered before the toolkit starts, so asking for help or the version opens no window.
  if (auto text = startup::HelpOrVersion(kProgram, startup::Arguments(argc, argv)))
    return startup::Finish(stdout, *text, 0);
  platform::UseUtf8CharacterLocale();
  startup::MenuDisc found = startup::FindMenuDisc(kProgram, startup::Arguments(argc, argv));
  // An error found in the disc folder is not tested here but handed to StartToolkit; a null result
  // then ends the program with the usage status.
  auto app = startup::StartToolkit(kProgram, found.disc.error, argc, argv);
  if (!app) return startup::kUsageError;
  if (found.choose) {
    // The chooser is a window, so it has to wait until the toolkit runs. Closing it without a
    // choice counts as a normal exit.
    std::optional<std::string> chosen = cdmenu::ChooseDisc(kProgram, found.mounted);
    if (!chosen) return 0;
    found.disc.windowsFolder = *chosen;
  }
  // One menu for a disc: a second start of it brings the first one to the front.
  const std::string folder = found.disc.windowsFolder.empty() ? platform::ProgramFolder() : found.disc.windowsFolder;
  // The claim is made on name and folder together, so menus for two different folders can be open
  // side by side.
  auto claim = platform::ClaimInstance(std::string(kProgram.name), folder);
  if (!claim) return 0;
  TMainForm MainForm(folder);
  // The handler holds a reference to the form, so it must not be called once MainForm is
  // destroyed, which at return happens before claim goes.
  claim->OnAnotherStart = [&MainForm] { platform::BringToFront(&MainForm); };
  MainForm.show();
  return app->exec();
}
