#include "dxcheck/launcher.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <vector>

#include "dxcheck/dsetup/dsetup.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace dxcheck {
namespace {

constexpr char kCaption[] = "Velkaro";
constexpr char kNotInstalledText[] =
    "DirectX finns inte installerat på denna dator.\n\n"
    "Du behöver DirectX 5 för att kunna köra detta spel.\n\n"
    "Vill du installera DirectX 5?\n";
constexpr char kOlderVersionText[] =
    "Den version av DirectX som är installerad på denna dator är äldre än versionen på "
    "CD-skivan. Du behöver DirectX 5 för att kunna köra detta spel.\n\n"
    "DirectX-versionen på denna dator är %d.%d.%d.%d\n"
    "DirectX-versionen på CD-skivan är %d.%d.%d.%d\n\n"
    "Vill du installera den nyare versionen?\n";
constexpr char kLowSpaceCaption[] = "Install Error!";
constexpr char kLowSpaceText[] =
    "Du har för lite utrymme kvar på C: för att kunna installera DirectX.\n"
    "Du behöver minst %d Kb för att installera DirectX. Du har %d Kb kvar.\n\n"
    "DirectX behövs för att köra detta spel. Frigör mer hårddiskutrymme\n"
    "till DirectX och kör programmet igen.";
constexpr char kInstallFailedCaption[] = "Installationsfel!";
constexpr char kInstallFailedText[] = "DirectX-installationen misslyckades.";
constexpr char kRestartCaption[] = "Starta om?";
constexpr char kRestartText[] =
    "För att spelet ska fungera måste du starta om datorn. Vill du starta om datorn nu?";

// Folder of the DirectX setup files and of the game, below the current directory.
constexpr char kDataFolder[] = "Data";
constexpr char kGameName[] = "Durmask.exe";
constexpr unsigned SW_SHOWNORMAL = 1;

[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (size > 0) {
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    out.assign(buffer.data(), static_cast<std::size_t>(size));
  }
  va_end(again);
  return out;
}

int High(std::uint32_t value) { return static_cast<int>(value >> 16); }
int Low(std::uint32_t value) { return static_cast<int>(value & 0xFFFF); }

// Offers the installation; true when the user said Yes.
bool AskToInstall(std::uint32_t version, std::uint32_t revision) {
  return platform::MessageBox(nullptr, QuestionText(version, revision), kCaption, platform::MB_YESNO) ==
         platform::IDYES;
}

bool EnoughRoomOnC() {
  std::uint64_t freeBytes = FreeBytes(platform::GetDiskFreeSpace("C:\\"));
  if (freeBytes >= kNeededBytes) return true;
  platform::MessageBox(nullptr, LowSpaceText(freeBytes), kLowSpaceCaption, platform::MB_OK);
  return false;
}

// Installs DirectX; true when the game may be started afterwards. A failed
// installation is reported and the game is tried all the same; a successful one
// needs a restart, so the game is never started after it.
bool Install(const SetupLibrary& setup) {
  int result = setup.install(nullptr, kDataFolder, kInstallFlags);
  if (result != DSETUPERR_SUCCESS && result != DSETUPERR_SUCCESS_RESTART) {
    platform::MessageBox(nullptr, kInstallFailedText, kInstallFailedCaption, platform::MB_OK);
    return true;
  }
  if (platform::MessageBox(nullptr, kRestartText, kRestartCaption, platform::MB_YESNO) == platform::IDYES)
    platform::ExitWindowsEx(platform::EWX_REBOOT, 0);
  return false;
}

// Starts the game from "Data" below the current directory, or from the current
// directory itself when there is no "Data"; the game gets that folder as its own
// current directory. Nothing waits for it, and a failed start is not reported.
void StartGame() {
  platform::SetCurrentDirectory(kDataFolder);
  std::string game = platform::GetCurrentDirectory();
  if (game.empty() || game.back() != '\\') game += '\\';  // a drive root ends in one already
  game += kGameName;
  platform::WinExec("\"" + game + "\"", SW_SHOWNORMAL);
}

} // namespace

SetupLibrary LinkedSetupLibrary() {
  return {DirectXSetupGetVersion, DirectXSetupA};
}

bool IsOlderThanDisc(std::uint32_t version, std::uint32_t revision) {
  return version < kDiscVersion || (version == kDiscVersion && revision < kDiscRevision);
}

std::string QuestionText(std::uint32_t version, std::uint32_t revision) {
  if (version == 0) return kNotInstalledText;
  return Format(kOlderVersionText, High(version), Low(version), High(revision), Low(revision),
                High(kDiscVersion), Low(kDiscVersion), High(kDiscRevision), Low(kDiscRevision));
}

std::string LowSpaceText(std::uint64_t freeBytes) {
  return Format(kLowSpaceText, static_cast<int>(kNeededBytes / 1024),
                static_cast<int>(std::min<std::uint64_t>(freeBytes / 1024, std::numeric_limits<int>::max())));
}

std::uint64_t FreeBytes(const std::optional<platform::DiskFreeSpace>& space) {
  if (!space) return 0;
  std::uint64_t clusterBytes = std::uint64_t{space->sectorsPerCluster} * space->bytesPerSector;
  std::uint64_t bytes = 0;
  if (__builtin_mul_overflow(clusterBytes, std::uint64_t{space->freeClusters}, &bytes))
    return std::numeric_limits<std::uint64_t>::max();
  return bytes;
}

void Run(const SetupLibrary& setup) {
  // A failed query may leave its outputs as they were: they start as "not installed".
  std::uint32_t version = 0, revision = 0;
  if (!setup.getVersion(&version, &revision)) version = revision = 0;

  if (IsOlderThanDisc(version, revision)) {
    if (!AskToInstall(version, revision)) return;
    if (!EnoughRoomOnC()) return;
    if (!Install(setup)) return;
  }
  StartGame();
}

} // namespace dxcheck
