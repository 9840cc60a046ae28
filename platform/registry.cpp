// Wine registry files: "[Key\\Path] stamp" lines open a key, "\"name\"=\"value\""
// lines give its string values; names and values escape '\' and '"' with '\'.
#include "platform/registry.h"

#include "platform/casefold.h"

namespace platform {
namespace {

// Reads an escaped text from `line` starting at `pos` up to the unescaped
// character `end`; pos is left just after it. Nothing when `end` never comes.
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

// Calls visit(name, value) for each value line of the key: value is empty when
// the value is not a plain string. Stops when visit returns false.
template <class Visit>
void VisitKey(std::string_view text, std::string_view keyName, Visit visit) {
  bool inKey = false;
  for (std::size_t pos = 0; pos < text.size();) {
    std::string_view line = NextLine(text, pos);
    if (line.empty()) continue;
    if (line[0] == '[') {
      std::size_t at = 1;
      auto name = ReadEscaped(line, at, ']');
      inKey = name && EqualsIgnoringAsciiCase(*name, keyName);
      continue;
    }
    if (!inKey || line[0] != '"') continue;  // comments, options, continued hex data
    std::size_t at = 1;
    auto name = ReadEscaped(line, at, '"');
    if (!name) continue;
    std::optional<std::string> value;
    if (at + 1 < line.size() && line[at] == '=' && line[at + 1] == '"') {
      at += 2;
      value = ReadEscaped(line, at, '"');
    }
    if (!visit(*name, value)) return;
  }
}

} // namespace

std::optional<std::string> FindRegistryString(std::string_view text, std::string_view keyName,
                                              std::string_view valueName) {
  std::optional<std::string> found;
  VisitKey(text, keyName, [&](const std::string& name, std::optional<std::string>& value) {
    if (!EqualsIgnoringAsciiCase(name, valueName)) return true;
    found = std::move(value);
    return false;
  });
  return found;
}

std::vector<std::pair<std::string, std::string>> RegistryStrings(std::string_view text,
                                                                 std::string_view keyName) {
  std::vector<std::pair<std::string, std::string>> values;
  VisitKey(text, keyName, [&](const std::string& name, std::optional<std::string>& value) {
    if (value) values.emplace_back(name, std::move(*value));
    return true;
  });
  return values;
}

} // namespace platform
