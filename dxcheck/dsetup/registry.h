#pragma once
// Reading the installed DirectX version from a Wine registry file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dsetup {

struct DirectXVersion {
  std::uint32_t version;   // major << 16 | minor
  std::uint32_t revision;  // release << 16 | build
};

// Version text as the registry keeps it, "4.09.00.0904": four decimal fields of
// 16 bits each. Anything else gives nothing.
std::optional<DirectXVersion> ParseVersionText(std::string_view text);

// The string value `valueName` of key `keyName` (relative to the file's root,
// e.g. "Software\Microsoft\DirectX"; names compared ignoring ASCII case) in the
// text of a Wine registry file such as system.reg.
std::optional<std::string> FindRegistryString(std::string_view registryText, std::string_view keyName,
                                              std::string_view valueName);

// The DirectX version recorded in the text of system.reg (key
// Software\Microsoft\DirectX, value Version).
std::optional<DirectXVersion> DirectXVersionFromRegistry(std::string_view systemReg);

} // namespace dsetup
