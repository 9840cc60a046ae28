#pragma once
// The drive map as the posix sources share it (not part of the platform's interface).
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DriveMap {
  std::string prefix;                  // empty without a Wine prefix
  std::array<std::string, 26> folders; // host folder of A: .. Z:, empty when unmapped
  std::array<unsigned, 26> types{};    // GetDriveType value of each mapped drive
};

// A removable, optical or network file system as /proc/mounts lists it.
struct MountedMedium {
  std::string device;
  std::string folder;
  unsigned type;  // GetDriveType value
};
// The media among the mounts (the text of /proc/mounts): optical and network file
// systems anywhere, and whatever the desktop mounts under /media or /run/media.
std::vector<MountedMedium> MountedMedia(std::string_view procMounts);

// The map of a prefix folder (empty, or one without dosdevices/: none) with the
// media the mounts list.
DriveMap MakeDriveMap(const std::string& prefix, std::string_view procMounts);

// The map for the current $WINEPREFIX, read at first use and kept until
// ReloadDriveMap() or a change of $WINEPREFIX.
std::shared_ptr<const DriveMap> CurrentDriveMap();

} // namespace platform
