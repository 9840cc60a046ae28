#pragma once
// The process's own memory, for tools that report what an operation needed: its
// resident size and the peak of it since the last reset.
#include <cstdint>
#include <optional>

namespace platform {

// Bytes of the process in memory now, and the most since start or the last reset;
// nothing where the system does not say.
std::optional<std::uint64_t> ResidentBytes();
std::optional<std::uint64_t> PeakResidentBytes();
// Hands memory the process freed back to the system and lowers the peak to the
// present size; false where the system cannot.
bool ResetPeakResident();

} // namespace platform
