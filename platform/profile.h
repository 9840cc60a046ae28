#pragma once
// Profile (.ini) reading with the behaviour of GetPrivateProfileStringA.
//
// Sections and keys are compared without regard to letter case; blanks around
// names and values are dropped; ";" starts a comment line; one pair of matching
// quotes around a value is removed; lines without "=" are ignored; of two equal
// keys in a section the first wins. Text is Windows-1252 (as Windows discs are
// written) unless the whole file is valid UTF-8, with or without a byte-order
// mark; results are UTF-8. Nothing is cached: each read opens the file anew.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The value of one key, cut to bufferSize - 1 characters as the Windows buffer
// would cut it; `fallback` when the file, section or key is missing.
std::string ProfileString(std::span<const char> bytes, std::string_view section,
                          std::string_view key, std::string_view fallback,
                          std::size_t bufferSize = 1024);

// The key names of a section in file order (first spelling of each), as many as
// fit into a buffer of bufferSize bytes with a NUL after each name and one more
// after the last; empty when the section is missing or has no keys.
std::vector<std::string> ProfileKeys(std::span<const char> bytes, std::string_view section,
                                     std::size_t bufferSize = 8192);

// Both at once from one reading: each key that fits into the key-list buffer with
// its value, exactly as ProfileKeys and then ProfileString for each key give them.
std::vector<std::pair<std::string, std::string>> ProfileSection(std::span<const char> bytes,
                                                               std::string_view section,
                                                               std::size_t keyBufferSize = 8192,
                                                               std::size_t valueBufferSize = 1024);

// The same, reading the file named by a Windows path at each call.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, std::string_view windowsFile,
                                    std::size_t bufferSize = 1024);
std::vector<std::string> GetPrivateProfileKeys(std::string_view section,
                                               std::string_view windowsFile,
                                               std::size_t bufferSize = 8192);
std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(
    std::string_view section, std::string_view windowsFile, std::size_t keyBufferSize = 8192,
    std::size_t valueBufferSize = 1024);

} // namespace platform
