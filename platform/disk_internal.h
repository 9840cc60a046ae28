#pragma once
// What GetDiskFreeSpace takes from each system (not part of the platform's interface).
#include <optional>
#include <string_view>

#include "platform/disk.h"

namespace platform {

// GetDiskFreeSpace as the system measures it, without the test seam (disk.h).
std::optional<DiskFreeSpace> MeasureDiskFreeSpace(std::string_view rootPath);

} // namespace platform
