#pragma once
// The section value list and the typed readers over it. Nothing here reports an
// error: a missing or malformed value gives the caller's default.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A colour as the configuration gives it: 0x00BBGGRR, red in the low byte.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

// Entries "name=value" in the order they were added.
class TStringList {
public:
  // Sets the entry of that name (compared without regard to case) where it stands,
  // or appends one.
  void Set(std::string_view name, std::string_view value);
  void Remove(std::string_view name);
  // The text after the first "=" of the first entry whose name matches; empty when
  // there is none.
  std::string Value(std::string_view name) const;
  void Clear() { entries_.clear(); }
  const std::vector<std::string>& Entries() const { return entries_; }

private:
  std::vector<std::string> entries_;
};

// Decimal with an optional sign, or "$" and hexadecimal using all 32 bits; leading
// blanks skipped, nothing after the digits.
std::int32_t GetIntValue(const TStringList& list, std::string_view key, std::int32_t fallback);
std::string GetStrValue(const TStringList& list, std::string_view key, std::string_view fallback);
TColor GetColorValue(const TStringList& list, std::string_view key, TColor fallback);
// The sixteen colour names in the order they are searched, with their values.
std::span<const std::pair<std::string_view, TColor>> ColorNames();
// One of the 16 names, compared with ASCII letters folded.
std::optional<TColor> ColorNameToValue(std::string_view name);

// Parses an integer as GetIntValue does.
std::optional<std::int32_t> ParseIntValue(std::string_view text);
