// Case folding as Windows file systems match names: the system's upper-case mapping
// of every letter (LCMapStringEx in the invariant locale), one letter for one.
#include "platform/casefold.h"

#include "platform/text_encoding.h"
#include "platform/wide_internal.h"
#include "platform/windows_internal.h"

namespace platform {

std::string FoldCase(std::string_view utf8) {
  if (IsAscii(utf8)) return AsciiUpper(utf8);
  if (!IsValidUtf8(utf8)) return std::string(utf8);
  std::wstring wide = Wide(utf8);
  int size = static_cast<int>(wide.size());
  std::wstring upper(wide.size(), L'\0');
  int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), size, upper.data(), size, nullptr,
                        nullptr, 0);
  if (n <= 0) return AsciiUpper(utf8);
  upper.resize(static_cast<size_t>(n));
  return Utf8(upper);
}

} // namespace platform
