#pragma once
// What GetDiskFreeSpace and FlushToDisk take from each system (not part of the
// platform's interface).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

namespace platform {

// GetDiskFreeSpace as the system measures it, without the test seam (disk.h).
std::optional<DiskFreeSpace> MeasureDiskFreeSpace(std::string_view rootPath);

// FlushToDisk as the system does it, without the test seam, and whether it needs
// the files written (FlushTakesFiles).
bool FlushWrittenFiles(const std::string& hostFolder, const std::vector<std::string>& files);
bool SystemFlushTakesFiles();

} // namespace platform
