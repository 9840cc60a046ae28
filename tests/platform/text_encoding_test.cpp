// The code pages names and texts come in, against the C library's own converters.
#include <gtest/gtest.h>
#include <iconv.h>
#include <optional>

#include "platform/text_encoding.h"

using namespace platform;

namespace {

// The character iconv gives one byte of `charset`; nothing when it assigns none.
std::optional<char32_t> IconvCharacter(const char* charset, unsigned char byte) {
  iconv_t convert = ::iconv_open("UTF-32LE", charset);
  if (convert == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[8] = {};
  char* inAt = in;
  char* outAt = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  std::size_t done = ::iconv(convert, &inAt, &inLeft, &outAt, &outLeft);
  ::iconv_close(convert);
  if (done == static_cast<std::size_t>(-1) || outLeft != 4) return std::nullopt;
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

TEST(CodePages, EveryByteAsTheCLibraryReadsIt) {
  struct Page {
    CodePage page;
    const char* charset;
  } pages[] = {{CodePage::Windows1252, "WINDOWS-1252"}, {CodePage::Oem850, "IBM850"}};
  for (const Page& page : pages) {
    ASSERT_TRUE(IconvCharacter(page.charset, 'A')) << "the C library has no " << page.charset;
    for (int byte = 0; byte <= 0xFF; ++byte) {
      auto expected = IconvCharacter(page.charset, static_cast<unsigned char>(byte));
      // Bytes the page leaves unassigned stand for the C1 control of the same value.
      EXPECT_EQ(CodePageCharacter(page.page, static_cast<unsigned char>(byte)),
                expected ? *expected : static_cast<char32_t>(byte))
          << page.charset << " byte 0x" << std::hex << byte;
      if (!expected) {
        EXPECT_TRUE(byte >= 0x80 && byte < 0xA0) << page.charset << " byte 0x" << std::hex << byte;
      }
    }
  }
}

TEST(CodePages, TextToUtf8) {
  EXPECT_EQ(CodePageToUtf8("\x8fsa\\\x84rlig \x94l \xab.txt", CodePage::Oem850), "\u00c5sa\\\u00e4rlig \u00f6l \u00bd.txt");
  EXPECT_EQ(CodePageToUtf8("Caf\xe9 \x80 \x81", CodePage::Windows1252), "Caf\u00e9 \u20ac \u0081");
  EXPECT_EQ(Cp1252ToUtf8("\x9c" "uvre"), "\u0153uvre");
  EXPECT_EQ(CodePageToUtf8("", CodePage::Oem850), "");
}

}  // namespace
