// Memory figures from the process's working set (GetProcessMemoryInfo). Windows
// keeps the peak for the process's life: it cannot be lowered.
#include "platform/memory.h"

#include "platform/windows_internal.h"
#include <psapi.h>

namespace platform {
namespace {

std::optional<PROCESS_MEMORY_COUNTERS> Counters() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return std::nullopt;
  return counters;
}

} // namespace

std::optional<std::uint64_t> ResidentBytes() {
  auto counters = Counters();
  if (!counters) return std::nullopt;
  return counters->WorkingSetSize;
}

std::optional<std::uint64_t> PeakResidentBytes() {
  auto counters = Counters();
  if (!counters) return std::nullopt;
  return counters->PeakWorkingSetSize;
}

bool ResetPeakResident() { return false; }

} // namespace platform
