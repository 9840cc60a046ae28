// Profile (.ini) reading: the parser works on a buffer; the file readers open the
// file anew at each call.
#include "platform/profile.h"

#include <fstream>
#include <iterator>

#include "platform/paths.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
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
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (auto nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      if (inSection) return true;  // the section ended
      auto close = line.find(']');
      std::string_view name = Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
      inSection = !seen && EqualIgnoringCase(name, section);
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

} // namespace

std::string ProfileString(std::span<const char> bytes, std::string_view section, std::string_view key,
                          std::string_view fallback, std::size_t bufferSize) {
  std::string text = DecodeWindowsText(bytes);
  std::string result(fallback);
  VisitSection(text, section, [&](std::string_view k, std::string_view v) {
    if (!EqualIgnoringCase(k, key)) return true;
    result = std::string(v);
    return false;
  });
  return TruncateCharacters(result, bufferSize ? bufferSize - 1 : 0);
}

std::vector<std::string> ProfileKeys(std::span<const char> bytes, std::string_view section,
                                     std::size_t bufferSize) {
  std::string text = DecodeWindowsText(bytes);
  std::vector<std::string> keys;
  std::size_t used = 1;  // the NUL that ends the list
  VisitSection(text, section, [&](std::string_view k, std::string_view) {
    for (const auto& known : keys)
      if (EqualIgnoringCase(known, k)) return true;
    if (k.empty()) return true;  // an empty name would end the list early
    std::size_t length = CharacterCount(k);  // one byte a character in the ANSI buffer
    if (used + length + 1 > bufferSize) return false;  // no room: the rest is not seen
    used += length + 1;
    keys.emplace_back(k);
    return true;
  });
  return keys;
}

std::vector<std::pair<std::string, std::string>> ProfileSection(std::span<const char> bytes,
                                                               std::string_view section,
                                                               std::size_t keyBufferSize,
                                                               std::size_t valueBufferSize) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::string text = DecodeWindowsText(bytes);
  std::size_t used = 1;
  bool full = false;
  VisitSection(text, section, [&](std::string_view k, std::string_view v) {
    if (k.empty()) return true;
    for (const auto& known : entries)
      if (EqualIgnoringCase(known.first, k)) return true;
    std::size_t length = CharacterCount(k);
    if (full || used + length + 1 > keyBufferSize) {
      full = true;
      return false;
    }
    used += length + 1;
    entries.emplace_back(std::string(k), TruncateCharacters(v, valueBufferSize ? valueBufferSize - 1 : 0));
    return true;
  });
  return entries;
}

namespace {
std::vector<char> ReadWhole(std::string_view windowsFile) {
  std::string host = HostPath(windowsFile);
  if (host.empty()) return {};
  std::ifstream in(host, std::ios::binary);
  if (!in) return {};
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
