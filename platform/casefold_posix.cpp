// Full Unicode case folding through ICU.
#include "platform/casefold.h"

#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "platform/text_encoding.h"

namespace platform {

// Folds UTF-8 by way of ICU's UTF-16 string, with pure ASCII lowered directly.
std::string FoldCase(std::string_view utf8) {
  if (IsAscii(utf8)) return AsciiLower(utf8);
  // ICU would turn bad bytes into U+FFFD, and different broken names could then match.
  if (!IsValidUtf8(utf8)) return std::string(utf8);
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  std::string folded;
  text.foldCase(U_FOLD_CASE_DEFAULT).toUTF8String(folded);
  return folded;
}

} // namespace platform
