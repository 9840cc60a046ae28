// Memory figures from Linux's /proc/self: VmRSS and VmHWM of "status"; writing 5
// to "clear_refs" resets VmHWM to the present size. glibc's malloc_trim hands
// freed memory back first.
#include "platform/memory.h"

#include <fstream>
#include <malloc.h>
#include <string>

namespace platform {
namespace {

std::optional<std::uint64_t> StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  std::uint64_t kilobytes = 0;
  while (status >> name) {
    if (name == field + ":" && status >> kilobytes) return kilobytes * 1024;
    std::getline(status, name);
  }
  return std::nullopt;
}

} // namespace

std::optional<std::uint64_t> ResidentBytes() { return StatusKilobytes("VmRSS"); }
std::optional<std::uint64_t> PeakResidentBytes() { return StatusKilobytes("VmHWM"); }

bool ResetPeakResident() {
  // Memory freed earlier goes back to the system first, so that what comes next
  // has to grow the process again and shows in the peak.
  malloc_trim(0);
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

} // namespace platform
