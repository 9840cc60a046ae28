#include "dxcheck/dsetup/registry.h"

#include <charconv>

namespace dsetup {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Reads an escaped text from `line` starting at `pos` up to the unescaped
// character `end`; pos is left just after it. Nothing when `end` never comes.
// Wine escapes backslashes and quotes with a backslash; other escapes are rare
// in the names we look for, so "\c" simply stands for c.
std::optional<std::string> ReadEscaped(std::string_view line, std::size_t& pos, char end) {
  std::string out;
  while (pos < line.size()) {
    char c = line[pos++];
    if (c == end) return out;
    if (c == '\\' && pos < line.size()) c = line[pos++];
    out += c;
  }
  return std::nullopt;
}

std::string_view NextLine(std::string_view text, std::size_t& pos) {
  std::size_t end = text.find('\n', pos);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(pos, end - pos);
  pos = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

} // namespace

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
    if (ec != std::errc() || fields[i] > 0xFFFF) return std::nullopt;
    p = next;
  }
  if (p != end) return std::nullopt;
  return DirectXVersion{fields[0] << 16 | fields[1], fields[2] << 16 | fields[3]};
}

std::optional<std::string> FindRegistryString(std::string_view text, std::string_view keyName,
                                              std::string_view valueName) {
  bool inKey = false;
  for (std::size_t pos = 0; pos < text.size();) {
    std::string_view line = NextLine(text, pos);
    if (line.empty()) continue;
    if (line[0] == '[') {
      std::size_t at = 1;
      auto name = ReadEscaped(line, at, ']');
      inKey = name && EqualsIgnoringCase(*name, keyName);
      continue;
    }
    if (!inKey || line[0] != '"') continue;  // comments, options, continued hex data
    std::size_t at = 1;
    auto name = ReadEscaped(line, at, '"');
    if (!name || !EqualsIgnoringCase(*name, valueName)) continue;
    if (at + 1 >= line.size() || line[at] != '=' || line[at + 1] != '"')
      return std::nullopt;  // the value is there but is no plain string
    at += 2;
    return ReadEscaped(line, at, '"');
  }
  return std::nullopt;
}

std::optional<DirectXVersion> DirectXVersionFromRegistry(std::string_view systemReg) {
  auto text = FindRegistryString(systemReg, "Software\\Microsoft\\DirectX", "Version");
  if (!text) return std::nullopt;
  return ParseVersionText(*text);
}

} // namespace dsetup
