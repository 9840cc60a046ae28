// Case folding: ASCII by hand, everything else through ICU.
#include "platform/casefold.h"

#include <algorithm>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "platform/text_encoding.h"

namespace platform {
namespace {

bool IsAscii(std::string_view text) {
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
  // pass as ASCII. Empty text counts as ASCII.
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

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
  // The size test has to come first, because std::equal takes the length of b on trust.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string FoldCase(std::string_view utf8) {
  if (IsAscii(utf8)) return AsciiLower(utf8);
  // ICU would replace bad bytes with U+FFFD, so two different broken names could fold alike.
  if (!IsValidUtf8(utf8)) return std::string(utf8);
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  std::string folded;
  text.foldCase(U_FOLD_CASE_DEFAULT).toUTF8String(folded);
  return folded;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Both must be ASCII: the Kelvin sign U+212A folds to a plain k, so an ASCII text can equal a
  // non-ASCII one.
  if (IsAscii(a) && IsAscii(b)) return EqualsIgnoringAsciiCase(a, b);
  return FoldCase(a) == FoldCase(b);
}

} // namespace platform
