#pragma once
// UTF-8 <-> UTF-16 for the Windows sources, which call the wide (W) functions: the
// programs speak UTF-8, Windows speaks UTF-16 (not part of the platform's interface).
#include <string>
#include <string_view>

namespace platform {

// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::wstring Wide(std::string_view utf8);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view wide);

} // namespace platform
