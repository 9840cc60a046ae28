// The registry of the Wine prefix the drive map comes from: its system.reg.
#include "platform/registry.h"

#include "platform/drives.h"
#include "platform/hostfiles_internal.h"

namespace platform {

std::optional<std::string> GetRegistryString(std::string_view keyName, std::string_view valueName) {
  std::string prefix = WinePrefixFolder();
  if (prefix.empty()) return std::nullopt;
  auto bytes = ReadWholeHostFile(prefix + "/system.reg");
  if (!bytes) return std::nullopt;
  return FindRegistryString(std::string_view(bytes->data(), bytes->size()), keyName, valueName);
}

} // namespace platform
