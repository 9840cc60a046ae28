#pragma once
// The DirectX version as the registry records it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace dsetup {

struct DirectXVersion {
  std::uint32_t version;   // major << 16 | minor
  std::uint32_t revision;  // release << 16 | build
};

// Version text as the registry keeps it, "4.09.00.0904": four decimal fields of
// 16 bits each. Anything else gives nothing.
std::optional<DirectXVersion> ParseVersionText(std::string_view text);

} // namespace dsetup
