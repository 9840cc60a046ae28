/*
 * Stores a section as "name=value" strings and converts single values to integers, text or
 * colours. The typed readers fetch their text through TStringList::Value, which gives an empty
 * string for a missing key. The parsers refuse empty text, so missing, empty and malformed values
 * end at the same fallback.
 */
#include "cdmenu/config/values.h"

#include <array>
#include <utility>

#include "platform/casefold.h"

namespace {

// Names of keys and colours are equal when they are equal once the ASCII letters
// are folded (no other character is folded).
bool SameName(std::string_view a, std::string_view b) { return platform::EqualsIgnoringAsciiCase(a, b); }

// Without a "=", find gives npos and the whole entry counts as the name. The result views the
// entry and must not outlive a change to it.
std::string_view NameOf(const std::string& entry) {
  return std::string_view(entry).substr(0, entry.find('='));
}

constexpr std::array<std::pair<std::string_view, TColor>, 16> kColorNames{{
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},  {"clPurple", 0x800080}, {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},  {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},  {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

} // namespace

void TStringList::Set(std::string_view name, std::string_view value) {
  std::string entry = std::string(name) + "=" + std::string(value);
  for (auto& e : entries_)
    if (SameName(NameOf(e), name)) {
      e = std::move(entry);
      return;
    }
  entries_.push_back(std::move(entry));
}

void TStringList::Remove(std::string_view name) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (SameName(NameOf(*it), name)) {
      // The erase invalidates the loop's iterator, so the function has to leave here.
      entries_.erase(it);
      return;
    }
}

std::string TStringList::Value(std::string_view name) const {
  for (const auto& e : entries_)
    if (SameName(NameOf(e), name)) {
      // Only the first "=" separates: "Caption=a=b" gives "a=b".
      auto eq = e.find('=');
      return eq == std::string::npos ? std::string() : e.substr(eq + 1);
    }
  return {};
}

std::optional<std::int32_t> ParseIntValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // The "$" must come before any sign: "-$10" fails below, where "$" is not a decimal digit.
  if (i < text.size() && text[i] == '$') {
    ++i;
    if (i == text.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
      int d = HexDigit(text[i]);
      if (d < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(d);
      // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
      if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    // Values from $80000000 up turn negative: "$FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));  // all 32 bits
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Refuses empty text, blanks alone and a lone sign.
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // The limit is one above the largest int32 because the sign is not applied yet: "-2147483648"
    // must pass. The check after the negation then refuses the same digits without a minus.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::int32_t GetIntValue(const TStringList& list, std::string_view key, std::int32_t fallback) {
  return ParseIntValue(list.Value(key)).value_or(fallback);
}

std::string GetStrValue(const TStringList& list, std::string_view key, std::string_view fallback) {
  std::string value = list.Value(key);
  return value.empty() ? std::string(fallback) : value;
}

std::span<const std::pair<std::string_view, TColor>> ColorNames() { return kColorNames; }

std::optional<TColor> ColorNameToValue(std::string_view name) {
  for (const auto& [known, value] : kColorNames)
    if (SameName(known, name)) return value;
  return std::nullopt;
}

// Only colour names count here; a number such as "$0000FF" gives the fallback.
TColor GetColorValue(const TStringList& list, std::string_view key, TColor fallback) {
  return ColorNameToValue(list.Value(key)).value_or(fallback);
}
