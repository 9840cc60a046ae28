#pragma once
// Host-path file helpers the posix sources share (not part of the platform's
// interface, which speaks Windows paths only).
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The whole contents of the file at a host path; nothing when it is missing, a
// folder, or cannot be read.
std::optional<std::vector<char>> ReadWholeHostFile(const std::string& hostPath);

} // namespace platform
