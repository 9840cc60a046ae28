// dxcheck: no window of its own, only message boxes; once it runs it always ends
// with exit code 0.
#include <QApplication>

#include "dxcheck/launcher.h"
#include "platform/locale.h"
#include "startup/commandline.h"
#include "startup/toolkit.h"

namespace {

constexpr startup::ProgramInfo kProgram{
    "dxcheck",
    "Starts the game of a disc. When the installed DirectX is older than the disc's\n"
    "(DirectX 5), it first offers to install DirectX from the disc's Data folder.\n"
    "The game is Data/Durmask.exe below the current folder.\n"
    "\n"
    "DISC-FOLDER is the folder of the disc, the one that holds its Install.Ini;\n"
    "dxcheck then works as if it had been started from there. Without it, the\n"
    "current folder.\n"
    "\n"
    "Exit status: 0 once the check has run, 1 when no window can be opened (no\n"
    "display), 2 when the command line or the disc folder cannot be used.\n"};

} // namespace

int main(int argc, char** argv) {
  if (auto text = startup::HelpOrVersion(kProgram, startup::Arguments(argc, argv)))
    return startup::Finish(stdout, *text, 0);
  platform::UseUtf8CharacterLocale();
  startup::DiscFolder disc = startup::EnterDiscFolder(kProgram, startup::Arguments(argc, argv));
  auto app = startup::StartToolkit(kProgram, disc.error, argc, argv);
  if (!app) return startup::kUsageError;
  try {
    dxcheck::Run(dxcheck::LinkedSetupLibrary());
  } catch (...) {
    // Nothing is reported and the exit code stays 0, whatever went wrong.
  }
  return 0;
}
