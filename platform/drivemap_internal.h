#pragma once
// The drive map as the posix sources share it (not part of the platform's interface).
#include <array>
#include <memory>
#include <string>

namespace platform {

struct DriveMap {
  std::string prefix;                  // empty without a Wine prefix
  std::array<std::string, 26> folders; // host folder of A: .. Z:, empty when unmapped
  std::array<unsigned, 26> types{};    // GetDriveType value of each mapped drive
};

// The map for the current $WINEPREFIX, read at first use and kept until
// ReloadDriveMap() or a change of $WINEPREFIX.
std::shared_ptr<const DriveMap> CurrentDriveMap();

} // namespace platform
