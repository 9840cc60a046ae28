// Profile (.ini) reading: the parser works on a buffer; the file readers open the
// file anew at each call.
#include "platform/profile.h"

#include "platform/casefold.h"
#include "platform/files.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Visits the lines of the given section: `visit(key, value)` for each "key=value"
// line, in file order, until it returns false. Only the first section of that name
// counts: a repeated section is ignored, as keys repeated within a section are, so
// the first occurrence wins everywhere in the file.
template <class Visit>
bool VisitSection(std::string_view text, std::string_view section, Visit visit) {
  bool inSection = false, seen = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (auto nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      if (inSection) return true;  // the section ended
      auto close = line.find(']');
      std::string_view name = Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
      inSection = !seen && EqualsIgnoringAsciiCase(name, section);
      seen = seen || inSection;
      continue;
    }
    if (!inSection) continue;
    auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key = Trim(line.substr(0, equals));
    std::string_view value = Trim(line.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    if (!visit(key, value)) return true;
  }
  return seen;
}

// The file's bytes, parsed as they are: the format's syntax is ASCII, which neither
// UTF-8 nor Windows-1252 uses inside other characters, so only the names and values
// that are asked for need decoding.
struct ProfileText {
  explicit ProfileText(std::span<const char> bytes) : raw(bytes.data(), bytes.size()) {
    utf8 = IsValidUtf8(raw);
    if (utf8 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
  }
  std::string Decode(std::string_view part) const { return utf8 ? std::string(part) : Cp1252ToUtf8(part); }
  // At most `count` characters of a raw part, before decoding a long value.
  std::string_view Cut(std::string_view part, std::size_t count) const {
    if (!utf8) return part.substr(0, count);
    return part.size() <= count ? part : part.substr(0, TruncateCharacters(part.substr(0, count * 4), count).size());
  }
  std::string_view raw;
  bool utf8;
};

} // namespace

std::string ProfileString(std::span<const char> bytes, std::string_view section, std::string_view key,
                          std::string_view fallback, std::size_t bufferSize) {
  ProfileText text(bytes);
  std::string result(fallback);
  VisitSection(text.raw, section, [&](std::string_view k, std::string_view v) {
    if (!EqualsIgnoringAsciiCase(k, key)) return true;
    result = text.Decode(text.Cut(v, bufferSize ? bufferSize - 1 : 0));
    return false;
  });
  return TruncateCharacters(result, bufferSize ? bufferSize - 1 : 0);
}

std::vector<std::string> ProfileKeys(std::span<const char> bytes, std::string_view section,
                                     std::size_t bufferSize) {
  std::vector<std::string> keys;
  for (auto& entry : ProfileSection(bytes, section, bufferSize, 1)) keys.push_back(std::move(entry.first));
  return keys;
}

std::vector<std::pair<std::string, std::string>> ProfileSection(std::span<const char> bytes,
                                                               std::string_view section,
                                                               std::size_t keyBufferSize,
                                                               std::size_t valueBufferSize) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::vector<std::string_view> seen;  // raw names, to keep the first of equal keys
  ProfileText text(bytes);
  std::size_t used = 1;  // the NUL that ends the list
  VisitSection(text.raw, section, [&](std::string_view k, std::string_view v) {
    if (k.empty()) return true;  // an empty name would end the list early
    for (std::string_view known : seen)
      if (EqualsIgnoringAsciiCase(known, k)) return true;
    std::size_t length = text.utf8 ? CharacterCount(k) : k.size();  // one byte a character in the ANSI buffer
    if (used + length + 1 > keyBufferSize) return false;  // no room: the rest is not seen
    used += length + 1;
    seen.push_back(k);
    std::size_t keep = valueBufferSize ? valueBufferSize - 1 : 0;
    entries.emplace_back(text.Decode(k), TruncateCharacters(text.Decode(text.Cut(v, keep)), keep));
    return true;
  });
  return entries;
}

namespace {
// A file that cannot be read reads as empty: every key then takes its default.
std::vector<char> ReadWhole(std::string_view windowsFile) {
  return ReadWholeFile(windowsFile).value_or(std::vector<char>());
}
} // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                                    std::string_view windowsFile, std::size_t bufferSize) {
  std::vector<char> bytes = ReadWhole(windowsFile);
  return ProfileString(bytes, section, key, fallback, bufferSize);
}

std::vector<std::string> GetPrivateProfileKeys(std::string_view section, std::string_view windowsFile,
                                               std::size_t bufferSize) {
  std::vector<char> bytes = ReadWhole(windowsFile);
  return ProfileKeys(bytes, section, bufferSize);
}

std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(std::string_view section,
                                                                          std::string_view windowsFile,
                                                                          std::size_t keyBufferSize,
                                                                          std::size_t valueBufferSize) {
  std::vector<char> bytes = ReadWhole(windowsFile);
  return ProfileSection(bytes, section, keyBufferSize, valueBufferSize);
}

} // namespace platform
