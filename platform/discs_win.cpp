// Mounted discs on Windows: every disc is a drive, so there are no mount places and
// no mount table.
#include "platform/discs_internal.h"

namespace platform {

std::vector<std::string> MountPlaceFolders() { return {}; }
std::vector<std::string> MountPlaces() { return {}; }

std::string SystemMountTable() { return {}; }

} // namespace platform
