#pragma once
// The tables namereading.cpp reads names with, made by scripts/make-name-reading-table
// from word lists (namereading_table.cpp).
namespace unrar::reading {

// Symbols: 0 stands for anything that is not a letter, 1 to 26 for a to z, the
// rest for the other letters the two code pages hold, in their small form.
constexpr int kSymbolCount = 68;
extern const char32_t kSymbols[kSymbolCount];

// What a byte from 0x80 on stands for in a code page.
enum Kind : unsigned char {
  kUnassigned,  // nothing (five bytes of Windows-1252)
  kSmall,       // a small letter (or one without case)
  kCapital,     // a capital letter
  kSign,        // a sign people write in names: € £ ° ½ ’ – ...
  kQuote,       // ’, also an apostrophe between letters
  kMiddleDot,   // ·, also a letter joint between letters (Catalan l·l)
  kOther,       // box drawing, controls and signs nobody writes in a name
};
struct ByteClass {
  unsigned char kind;    // Kind
  unsigned char symbol;  // for letters: its symbol
};
// [0] Windows-1252, [1] code page 850; byte 0x80 + index.
extern const ByteClass kHighBytes[2][128];

// kCost[a][b]: how unlikely symbol b is right after symbol a in Western European
// words, as -ln P(b | a) in eighths of a nat (at most 255).
extern const unsigned char kCost[kSymbolCount][kSymbolCount];

}  // namespace unrar::reading
