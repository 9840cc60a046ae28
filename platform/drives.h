#pragma once
// Drives as Wine keeps them: the prefix folder ($WINEPREFIX, else ~/.wine) holds
// dosdevices/ with symlinks "c:", "d:", ... to each drive's host folder, and the
// types of the drives in system.reg (key Software\Wine\Drives, "d:"="cdrom");
// a drive not listed there is fixed. Without a prefix, C: is the home folder,
// Z: is "/", and mounted removable, optical and network file systems take the
// next free letters from D: with those types.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// GetDriveTypeA results.
enum DriveType : unsigned {
  DRIVE_UNKNOWN = 0,
  DRIVE_NO_ROOT_DIR = 1,
  DRIVE_REMOVABLE = 2,
  DRIVE_FIXED = 3,
  DRIVE_REMOTE = 4,
  DRIVE_CDROM = 5,
  DRIVE_RAMDISK = 6,
};

// GetLogicalDrives: bit 0 is A:, bit 25 is Z:. A drive whose folder is missing
// (a removable drive without a medium) is still listed.
std::uint32_t GetLogicalDrives();

// GetDriveTypeA for a root such as "C:\" (or "C:", any case).
unsigned GetDriveType(std::string_view root);

// Host folder of a drive letter (any case); empty when the drive is not mapped.
std::string DriveHostFolder(char letter);

// Volume label of a drive: the first line of the file ".windows-label" in the
// drive's host folder, as Wine keeps it; empty when there is none.
std::string VolumeLabel(char letter);

// The Wine prefix folder ($WINEPREFIX, else ~/.wine); empty when it does not exist.
std::string WinePrefixFolder();

// The drive map is read once and kept; this drops it, so the next call reads the
// prefix again (tests that build a prefix call it; so does a changed $WINEPREFIX).
void ReloadDriveMap();

} // namespace platform
