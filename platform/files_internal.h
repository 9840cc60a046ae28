#pragma once
// What each system's file service gives the shared part (not part of the
// platform's interface).
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {

// FindFolders' listing itself, on the calling thread.
std::vector<FindData> ListFolders(const std::string& windowsFolder);

} // namespace platform
