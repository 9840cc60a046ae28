#pragma once
// Text comparison and case mapping under the user's locale (CompareStringA,
// CharLowerBuffA) for UTF-8 texts. The user's locale is the system's, except that
// the C/POSIX locale (which would compare code points) counts as English (United
// States), as a Windows user default locale is never "C".
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr unsigned NORM_IGNORECASE = 0x00000001;
constexpr int CSTR_LESS_THAN = 1;
constexpr int CSTR_EQUAL = 2;
constexpr int CSTR_GREATER_THAN = 3;

// CompareStringA with LOCALE_USER_DEFAULT: CSTR_LESS_THAN, CSTR_EQUAL or
// CSTR_GREATER_THAN. Only NORM_IGNORECASE is honoured among the flags.
int CompareString(unsigned flags, std::string_view a, std::string_view b);

// True when the two texts compare equal ignoring case.
bool SameTextIgnoreCase(std::string_view a, std::string_view b);

// Sorts texts in CompareString order (NORM_IGNORECASE); equal texts keep their
// order. Faster than sorting with CompareString for long lists.
void SortIgnoreCase(std::vector<std::string>& texts);

// CharLowerBuffA: lower-cases a text under the user's locale.
std::string CharLower(std::string_view text);

} // namespace platform
