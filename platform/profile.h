#pragma once
// Profile (.ini) reading with the behaviour of GetPrivateProfileStringA.
//
// Sections and keys are compared without regard to letter case; blanks around
// names and values are dropped; ";" starts a comment line; one pair of matching
// quotes around a value is removed; lines without "=" are ignored; of two equal
// keys in a section the first wins, and so does the first of two equal sections.
// Text is UTF-16 when the file starts with a UTF-16 byte-order mark (either byte
// order), else Windows-1252 (as Windows discs are written) unless the whole file
// is valid UTF-8, with or without a byte-order mark; results are UTF-8. Nothing is
// cached: each read opens the file anew.
#include <cstddef>
#include <memory>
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

// The whole of a file's text as the readers above decode it, as UTF-8: UTF-16 with
// its byte-order mark, UTF-8 when the bytes all are (a mark dropped), else
// Windows-1252. For showing a text file of the disc as the menu reads its own.
std::string DecodeProfileText(std::span<const char> bytes);

// Both at once from one reading: each key that fits into the key-list buffer with
// its value, exactly as ProfileKeys and then ProfileString for each key give them.
std::vector<std::pair<std::string, std::string>> ProfileSection(std::span<const char> bytes,
                                                               std::string_view section,
                                                               std::size_t keyBufferSize = 8192,
                                                               std::size_t valueBufferSize = 1024);

// Everything the readers above make of a file, line by line, for tools that report
// on it: which encoding was taken, every section and key with its line, which of
// two equal keys or sections counts, whether a key fits into the section's key
// list, and the lines the readers pass over. The rules are the readers' own.
enum class ProfileEncoding { Windows1252, Utf8, Utf8WithMark, Utf16LE, Utf16BE };

struct ProfileScanEntry {
  int line = 0;
  std::string_view key;    // as written, in the scan's text (see ProfileScan::Decode)
  std::string_view value;  // as written, blanks and one pair of quotes removed, not cut
  int firstLine = 0;       // a repeated key: the line of the first one, which counts
  bool inKeyList = false;  // seen by the section's key list (first of equal keys only)
};

struct ProfileScanSection {
  int line = 0;
  std::string_view name;
  int firstLine = 0;  // a repeated section: the line of the first one; this one is ignored
  std::vector<ProfileScanEntry> entries;
};

class ProfileScan {
public:
  ProfileEncoding encoding = ProfileEncoding::Windows1252;
  // For Windows-1252 text: the line where the bytes stop being UTF-8 and how many
  // characters of two or more bytes of UTF-8 came before it.
  int notUtf8Line = 0;
  std::size_t utf8CharactersBefore = 0;
  // Lines the readers pass over that are neither blank nor comments: text without
  // "=" and keys before the first section.
  std::vector<int> strayLines;
  std::vector<ProfileScanSection> sections;

  // A name or value of the scan as UTF-8.
  std::string Decode(std::string_view written) const;
  // The value as the readers give it: decoded and cut to the value buffer.
  std::string Value(const ProfileScanEntry& entry) const;
  // Length of a written value in characters.
  std::size_t Characters(std::string_view written) const;
  std::size_t ValueBufferSize() const { return valueBufferSize_; }

private:
  friend ProfileScan ScanProfile(std::span<const char>, std::size_t, std::size_t);
  // The file's text as parsed (UTF-16 already turned into UTF-8); held apart so the
  // names and values that point into it survive moves and copies of the scan.
  std::shared_ptr<const std::string> text_;
  bool utf8_ = false;
  std::size_t valueBufferSize_ = 1024;
};

ProfileScan ScanProfile(std::span<const char> bytes, std::size_t keyBufferSize = 8192,
                        std::size_t valueBufferSize = 1024);

// The same, reading the file named by a Windows path at each call.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, std::string_view windowsFile,
                                    std::size_t bufferSize = 1024);
std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(
    std::string_view section, std::string_view windowsFile, std::size_t keyBufferSize = 8192,
    std::size_t valueBufferSize = 1024);

} // namespace platform
