#pragma once
// Text as Windows discs hold it: Windows-1252 bytes, or UTF-8 where a file is
// written so. Internally all text is UTF-8.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// UTF-8 text of a file's bytes: UTF-8 when the whole is valid UTF-8 (a leading
// byte-order mark dropped), else Windows-1252.
std::string DecodeWindowsText(std::span<const char> bytes);

// Windows-1252 bytes to UTF-8; the five unassigned codes become the C1 controls
// of the same value, as Windows' own conversion does.
std::string Cp1252ToUtf8(std::string_view bytes);

// Number of characters (code points) of UTF-8 text.
std::size_t CharacterCount(std::string_view utf8);

// The first `count` characters of UTF-8 text.
std::string TruncateCharacters(std::string_view utf8, std::size_t count);

} // namespace platform
