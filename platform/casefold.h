#pragma once
// Letter case as Windows ignores it. ASCII folding for the names the programs
// themselves compare (sections, keys, drive letters, program names); full Unicode
// case folding for names that come from the file system or an archive.
#include <string>
#include <string_view>

namespace platform {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// True when every byte of the text is ASCII.
bool IsAscii(std::string_view text);

// Only A-Z and a-z change; every other byte (UTF-8 sequences too) stays.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Unicode case folding of UTF-8 text, as the host folds names ("Äpple" and "äPPLE"
// fold alike): full case folding on Linux (ICU), the system's upper-case mapping
// on Windows, as its file systems compare names (there "ß" stays apart from "SS").
// Text that is not valid UTF-8 comes back unchanged, so it matches only itself.
std::string FoldCase(std::string_view utf8);
// True when the two texts are equal once folded.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

} // namespace platform
