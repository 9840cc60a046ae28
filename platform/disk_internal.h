#pragma once
// The flush of what a run wrote, as each system does it (behind FlushToDisk).
#include <string>
#include <vector>

namespace platform {

bool FlushWrittenFiles(const std::string& hostFolder, const std::vector<std::string>& files);

} // namespace platform
