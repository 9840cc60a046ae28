/*
 * Scores a byte string as read in each of two code pages and picks the reading that costs less.
 * NameLikeness walks the bytes once with a window of three classified characters, charging a kCost
 * entry for each step between symbols and penalties for misplaced signs and capitals, so a score
 * is never above zero. LikelyCodePage compares the two scores and leans to code page 850.
 */
#include "cdmenu/archive/namereading.h"

#include <algorithm>

#include "cdmenu/archive/namereading_table.h"

namespace unrar {
namespace {

using namespace reading;

// Penalties in eighths of a nat (scripts/make-name-reading-table uses the same).
constexpr int kCapitalAfterSmall = 48;
constexpr int kSignAlone = 48, kSignBesideLetter = 104, kSignInsideWord = 112;
constexpr int kQuoteInsideWord = 64, kMiddleDotInsideWord = 16;
constexpr int kOtherSign = 160;
// How much better Windows-1252 must read to be chosen.
constexpr int kMargin = 16;

struct Character {
  unsigned char kind;    // Kind; an ASCII byte that is no letter counts as kSign but costs nothing
  unsigned char symbol;  // 0 for all but letters
  bool high;
};

Character Classify(unsigned char byte, platform::CodePage page) {
  if (byte >= 0x80) {
    const ByteClass& c = kHighBytes[page == platform::CodePage::Oem850 ? 1 : 0][byte - 0x80];
    return {c.kind, c.symbol, true};
  }
  if (byte >= 'a' && byte <= 'z') return {kSmall, static_cast<unsigned char>(byte - 'a' + 1), false};
  if (byte >= 'A' && byte <= 'Z') return {kCapital, static_cast<unsigned char>(byte - 'A' + 1), false};
  return {kSign, 0, false};
}

bool IsLetter(const Character& c) { return c.kind == kSmall || c.kind == kCapital; }

}  // namespace

int NameLikeness(std::string_view stored, platform::CodePage page) {
  int score = 0;
  int previous = 0;  // the symbol before: words start and end at a boundary
  Character before{kSign, 0, false};
  Character current = stored.empty() ? before : Classify(static_cast<unsigned char>(stored[0]), page);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const Character after =
        i + 1 < stored.size() ? Classify(static_cast<unsigned char>(stored[i + 1]), page) : Character{kSign, 0, false};
    if (IsLetter(current)) {
      // A word pays for its start, each pair and its end: "ab" costs kCost[0][1] + kCost[1][2] +
      // kCost[2][0].
      score -= kCost[previous][current.symbol];
      previous = current.symbol;
      // Symbols carry no case, so only the kinds show this: "aB" pays 48 more, "AB" and "Ab" do
      // not.
      if (current.kind == kCapital && before.kind == kSmall) score -= kCapitalAfterSmall;
    } else {
      // Charged once, at the first non-letter after a word; further signs find `previous` at 0.
      if (previous != 0) score -= kCost[previous][0];
      previous = 0;
      if (current.high) {
        const bool inside = IsLetter(before) && IsLetter(after), beside = IsLetter(before) || IsLetter(after);
        switch (current.kind) {
        case kOther:
        case kUnassigned: score -= kOtherSign; break;
        case kQuote: score -= inside ? kQuoteInsideWord : beside ? kSignBesideLetter : kSignAlone; break;
        case kMiddleDot: score -= inside ? kMiddleDotInsideWord : beside ? kSignBesideLetter : kSignAlone; break;
        default: score -= inside ? kSignInsideWord : beside ? kSignBesideLetter : kSignAlone; break;
        }
      }
    }
    before = current;
    current = after;
  }
  // A name that ends in a letter met no non-letter to close its last word.
  if (previous != 0) score -= kCost[previous][0];
  return score;
}

platform::CodePage LikelyCodePage(std::string_view stored) {
  const bool ansiAssignsAll = std::none_of(stored.begin(), stored.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x80 && kHighBytes[0][static_cast<unsigned char>(c) - 0x80].kind == kUnassigned;
  });
  // The margin must be exceeded: -100 against -116 stays with 850, -99 against -116 gives
  // Windows-1252. Pure ASCII scores the same in both and gives 850.
  if (ansiAssignsAll && NameLikeness(stored, platform::CodePage::Windows1252) >
                            NameLikeness(stored, platform::CodePage::Oem850) + kMargin)
    return platform::CodePage::Windows1252;
  return platform::CodePage::Oem850;
}

}  // namespace unrar
