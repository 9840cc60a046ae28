#pragma once
// What DiscMountFolders takes from each system (not part of the platform's interface).
#include <string>
#include <vector>

namespace platform {

// The folders in the desktop's mount places, as Windows paths (discs.h); none on
// Windows, where every disc is a drive.
std::vector<std::string> MountPlaceFolders();

// The desktop's mount places, as host paths, whether they exist or not (discs.h).
std::vector<std::string> MountPlaces();

// The system's own mount table (discs.h).
std::string SystemMountTable();

} // namespace platform
