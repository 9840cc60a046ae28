#pragma once
// The DirectX check launcher: asks which DirectX is installed, offers to install
// DirectX 5 from the disc's "Data" folder when it is older, offers the restart an
// installation needs, and starts the game from "Data".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/disk.h"

namespace dxcheck {

// DirectX 5, the version on the disc: 4.5.0.155.
constexpr std::uint32_t kDiscVersion = 0x00040005;
constexpr std::uint32_t kDiscRevision = 155;
// Room DirectX needs on C: (15 MB).
constexpr std::uint64_t kNeededBytes = 0xF00000;
// The components installed: core run time, sound drivers, display drivers.
constexpr std::uint32_t kInstallFlags = 0x10018;

// The setup library's two calls as the launcher makes them; the program uses the
// library it is linked against, tests may put their own calls in.
struct SetupLibrary {
  std::function<int(std::uint32_t* version, std::uint32_t* revision)> getVersion;
  std::function<int(void* window, const char* sourceFolder, std::uint32_t flags)> install;
};
SetupLibrary LinkedSetupLibrary();

// True when the installed DirectX is older than the disc's.
bool IsOlderThanDisc(std::uint32_t version, std::uint32_t revision);

// The question to install: "not installed" for version 0, else the older-version
// question with both versions.
std::string QuestionText(std::uint32_t version, std::uint32_t revision);
// The low-space message for the free bytes measured on C:.
std::string LowSpaceText(std::uint64_t freeBytes);
// Free bytes of a GetDiskFreeSpaceA answer; 0 when the drive could not be
// measured (so nothing is installed on a disk we know nothing about).
std::uint64_t FreeBytes(const std::optional<platform::DiskFreeSpace>& space);

// The whole launcher, from the version query to the start of the game.
void Run(const SetupLibrary& setup);

} // namespace dxcheck
