/*
 * Looks up the launcher, the Data folder, the game and the DirectX setup on a disc and turns the
 * result into findings. The lookups go from the outside in: a disc with neither launcher nor
 * folder gets one note, a disc without the folder gets one error, and both cases return at once.
 * The two files below the folder are therefore looked for only when it is there, and the closing
 * note needs both of them.
 */
#include "disccheck/launchercheck.h"

#include <filesystem>
#include <system_error>

namespace disccheck {

namespace {

// dxcheck's names: it changes into "Data" below its current folder and starts
// "Durmask.exe" there; its setup library runs "DXSETUP.EXE" from the same folder.
constexpr char kDataFolder[] = "Data";
constexpr char kGame[] = "Data\\Durmask.exe";
constexpr char kSetup[] = "Data\\DXSETUP.EXE";

} // namespace

std::vector<Finding> CheckLauncher(const Disc& disc) {
  std::vector<Finding> out;
  auto add = [&](Severity severity, const char* rule, const std::string& file, std::string message) {
    out.push_back({Area::Launcher, severity, rule, file, 0, "", "", "", std::move(message)});
  };
  DiscFile launcher = LocateOnDisc(disc, "dxcheck");
  // The second name is tried only when nothing at all is called dxcheck.
  if (!launcher.exists) launcher = LocateOnDisc(disc, "dxcheck.exe");
  DiscFile data = LocateOnDisc(disc, kDataFolder);
  if (!launcher.isFile && !data.exists) {
    add(Severity::Note, "no-launcher", "", "neither dxcheck nor a Data folder is on the disc: the launcher is not used");
    return out;
  }
  // A plain file named Data counts as no folder, since nothing can lie below it.
  if (!data.exists || data.isFile) {
    add(Severity::Error, "no-data-folder", kDataFolder,
        "no Data folder: dxcheck cannot install DirectX and finds no game to start");
    return out;
  }
  DiscFile game = LocateOnDisc(disc, kGame);
  if (!game.isFile)
    add(Severity::Error, "no-game", kGame, "not on the disc: dxcheck starts no game");
  DiscFile setup = LocateOnDisc(disc, kSetup);
  if (!setup.isFile)
    add(Severity::Warning, "no-setup", kSetup,
        "not on the disc: where DirectX is missing or old, dxcheck reports that the installation failed "
        "and starts the game without it");
  if (game.isFile && setup.isFile)
    add(Severity::Note, "launcher", "",
        "dxcheck finds the game, " + game.onDisc + ", and the DirectX setup, " + setup.onDisc + ", where it looks for "
        "them");
  return out;
}

} // namespace disccheck
