// cdmenu: the disc's menu window.
#include <QApplication>

#include "cdmenu/menu/mainform.h"
#include "platform/bundle.h"
#include "platform/fonts.h"
#include "platform/icon.h"
#include "platform/locale.h"
#include "platform/translations.h"
#include "startup/commandline.h"

namespace {

constexpr startup::ProgramInfo kProgram{
    "cdmenu",
    "Shows the menu of a game disc: its picture and buttons, the texts it offers,\n"
    "and the installation of the game from its archive.\n"
    "\n"
    "DISC-FOLDER is the folder that holds the disc's Install.Ini, such as the folder\n"
    "a disc is mounted on (/media/USER/LABEL); the menu then works as if it had\n"
    "been started from there. Without it, the folder that holds cdmenu itself.\n"
    "\n"
    "Exit status: 0 when the menu is closed, 2 when the command line or the disc\n"
    "folder cannot be used.\n"};

} // namespace

int main(int argc, char** argv) {
  if (auto text = startup::HelpOrVersion(kProgram, startup::Arguments(argc, argv)))
    return startup::Finish(stdout, *text, 0);
  platform::UseBundledQt();
  QApplication app(argc, argv);
  platform::LoadQtTranslations();
  platform::AddDesignFontFiles();
  platform::UseUtf8CharacterLocale();  // after Qt, which sets the locale from the environment
  platform::UseBuiltInIcon();
  startup::DiscFolder disc = startup::EnterDiscFolder(kProgram, startup::Arguments(argc, argv));
  if (!disc.error.empty()) return startup::Finish(stderr, disc.error, startup::kUsageError);
  TMainForm MainForm(disc.windowsFolder);  // without a folder: the program's own
  MainForm.show();
  return app.exec();
}
