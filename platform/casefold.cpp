// Case folding: ASCII by hand; the folding of other letters is the host's
// (casefold_posix.cpp, casefold_win.cpp).
#include "platform/casefold.h"

#include <algorithm>

namespace platform {

// Folds and compares text by case, working byte by byte on ASCII; EqualsIgnoringCase goes to the
// host's FoldCase only when either text holds a byte of 0x80 or more.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Both texts must be ASCII for the short way: under ICU's folding the three-byte Kelvin sign
  // equals a plain "k".
  if (IsAscii(a) && IsAscii(b)) return EqualsIgnoringAsciiCase(a, b);
  return FoldCase(a) == FoldCase(b);
}

} // namespace platform
