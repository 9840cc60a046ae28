/*
 * Parses dotted version text strictly from left to right into two packed 32-bit numbers.
 */
#include "dxcheck/dsetup/version.h"

#include <charconv>

namespace dsetup {

std::optional<DirectXVersion> ParseVersionText(std::string_view text) {
  std::uint32_t fields[4];
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p == end || *p != '.') return std::nullopt;
      ++p;
    }
    if (p == end || *p < '0' || *p > '9') return std::nullopt;  // no sign, no blank
    auto [next, ec] = std::from_chars(p, end, fields[i]);
    // A field of 70000 fits 32 bits but would corrupt the packed number below.
    if (ec != std::errc() || fields[i] > 0xFFFF) return std::nullopt;
    p = next;
  }
  if (p != end) return std::nullopt;
  // "4.09.00.0904" gives 0x00040009 and 904; leading zeros stay decimal.
  return DirectXVersion{fields[0] << 16 | fields[1], fields[2] << 16 | fields[3]};
}

} // namespace dsetup
