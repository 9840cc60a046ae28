/*
 * Converts UTF-16 and single-byte code page text to UTF-8, and measures, counts and cuts text that
 * is UTF-8 already. Both converters write their non-ASCII characters through AppendUtf8, which
 * replaces code points that UTF-8 cannot hold, so bad input yields U+FFFD instead of an error.
 * Validation is one forward scan that IsValidUtf8 compares with the full length. Counting and
 * cutting do not validate; they only tell continuation bytes from the rest. The functions share
 * nothing but constant tables, so they can be called in any order.
 */
#include "platform/text_encoding.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// The characters of 0x80..0xFF, from the code pages' published tables.
constexpr char16_t kWindows1252High[128] = {
    // 0x80..0x9F: the unassigned ones keep their value.
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    // 0xA0..0xFF: Latin-1.
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3,
    0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB,
    0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3,
    0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};
// Indexed by the byte minus 0x80, like the table above: byte 0x81 reads entry 1, 0x00FC. The
// position is the meaning, so entries must not be moved.
constexpr char16_t kOem850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  // Replaced before the length is chosen, so U+FFFD takes the three-byte branch like any other
  // character.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC splits into 2, 0x02 and 0x2C and becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Stops at the first byte of a bad or cut-off character, never inside one: 41 C3 A9 E2 82 gives 3
// valid bytes and 1 multibyte character.
Utf8Prefix MeasureUtf8(std::string_view s) {
  size_t i = 0, multibyte = 0;
  while (i < s.size()) {
    // Runs of ASCII, eight bytes at a time.
    while (i + 8 <= s.size()) {
      std::uint64_t word;
      // Copied with memcpy because the position need not be aligned for a 64-bit read.
      std::memcpy(&word, s.data() + i, 8);
      // The mask tests the top bit of all eight bytes at once, so the machine's byte order does
      // not matter. The steps below then walk to the byte that stopped the run.
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= s.size()) break;
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t length;
    std::uint32_t cp;
    // C0 and C1 could only start overlong forms, and F5 and above would pass U+10FFFF. 80 to BF
    // cannot start a character.
    if (c >= 0xC2 && c <= 0xDF) length = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) length = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) length = 4, cp = c & 0x07;
    else break;
    if (i + length > s.size()) break;
    bool continued = true;
    for (size_t k = 1; k < length && continued; ++k) {
      auto d = static_cast<unsigned char>(s[i + k]);
      continued = IsContinuation(d);
      cp = (cp << 6) | (d & 0x3F);
    }
    // The lead byte alone does not exclude these: E0 80 80 is overlong, ED A0 80 is the surrogate
    // D800 and F4 90 80 80 is 0x110000. Two-byte forms need no test, as C2 already starts at 0x80.
    if (!continued || (length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
      break;
    i += length;
    ++multibyte;
  }
  return {i, multibyte};
}

bool IsValidUtf8(std::string_view s) { return MeasureUtf8(s).validBytes == s.size(); }

// Only reports the mark and leaves it in place. Fewer than two bytes compare unequal and give
// None.
Utf16Order Utf16ByteOrderMark(std::string_view bytes) {
  if (bytes.substr(0, 2) == "\xFF\xFE") return Utf16Order::LittleEndian;
  if (bytes.substr(0, 2) == "\xFE\xFF") return Utf16Order::BigEndian;
  return Utf16Order::None;
}

std::string Utf16ToUtf8(std::string_view bytes, Utf16Order order) {
  std::string out;
  out.reserve(bytes.size() / 2 + bytes.size() / 8);
  // None is read as little-endian.
  const bool little = order != Utf16Order::BigEndian;
  // Reads two bytes, so each use must first make sure that at + 1 is inside the text.
  auto unit = [&](size_t at) -> std::uint32_t {
    auto first = static_cast<unsigned char>(bytes[at]), second = static_cast<unsigned char>(bytes[at + 1]);
    return little ? first | second << 8 : second | first << 8;
  };
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::uint32_t cp = unit(i);
    // A pair needs its second unit complete, hence i + 3. D83D DE00 gives 0x10000 + 0xF400 + 0x200
    // = 0x1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // Only the lone unit is used up; the next one is read afresh.
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

char32_t CodePageCharacter(CodePage page, unsigned char byte) {
  if (byte < 0x80) return byte;
  return (page == CodePage::Oem850 ? kOem850High : kWindows1252High)[byte - 0x80];
}

// Cannot fail, since every byte has a character: E9 in Windows-1252 becomes C3 A9.
std::string CodePageToUtf8(std::string_view bytes, CodePage page) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80)
      out += ch;
    else
      AppendUtf8(out, CodePageCharacter(page, c));
  }
  return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) { return CodePageToUtf8(bytes, CodePage::Windows1252); }

// Counts the bytes that start a character, so a combining accent counts on its own.
std::size_t CharacterCount(std::string_view utf8) {
  std::size_t n = 0;
  for (char c : utf8)
    if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
  return n;
}

std::string TruncateCharacters(std::string_view utf8, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // seen advances only on starting bytes, and the cut falls just before character number count.
    // For "aéb" and 2 the starts are 0, 1 and 3, so three bytes are kept.
    if (!IsContinuation(static_cast<unsigned char>(utf8[i])) && seen++ == count)
      return std::string(utf8.substr(0, i));
  }
  // Reached when the text has no more than count characters.
  return std::string(utf8);
}

} // namespace platform
