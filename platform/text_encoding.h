#pragma once
// Text as Windows discs hold it: Windows-1252 bytes, UTF-8 where a file is written
// so, or UTF-16 with a byte-order mark (what Notepad saves as "Unicode").
// Internally all text is UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// How far bytes are well-formed UTF-8: the length of the longest valid start, and
// how many characters of two or more bytes it holds.
struct Utf8Prefix {
  std::size_t validBytes;
  std::size_t multibyteCharacters;
};
Utf8Prefix MeasureUtf8(std::string_view bytes);

// The byte order of a leading UTF-16 byte-order mark, if the bytes start with one.
enum class Utf16Order { None, LittleEndian, BigEndian };
Utf16Order Utf16ByteOrderMark(std::string_view bytes);

// UTF-16 text (the mark already dropped) in the given byte order to UTF-8. A lone
// surrogate becomes U+FFFD; an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, Utf16Order order);

// Appends one code point as UTF-8; a surrogate or a value past U+10FFFF becomes
// U+FFFD, so the result is always well-formed.
void AppendUtf8(std::string& out, char32_t codePoint);
// The single-byte code pages Windows texts and names come in: the ANSI code page
// of Western Europe, and the OEM one of DOS there (what archivers and consoles
// write). Bytes below 0x80 are ASCII in both.
enum class CodePage { Windows1252, Oem850 };
// The character a byte stands for. Windows-1252 gives its five unassigned codes
// the C1 controls of the same value, as Windows' own conversion does.
char32_t CodePageCharacter(CodePage page, unsigned char byte);
// Bytes in the code page to UTF-8.
std::string CodePageToUtf8(std::string_view bytes, CodePage page);
// CodePageToUtf8 with Windows-1252.
std::string Cp1252ToUtf8(std::string_view bytes);

// Number of characters (code points) of UTF-8 text.
std::size_t CharacterCount(std::string_view utf8);

// The first `count` characters of UTF-8 text.
std::string TruncateCharacters(std::string_view utf8, std::size_t count);

} // namespace platform
