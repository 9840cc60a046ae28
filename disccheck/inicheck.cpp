/*
 * Reports what is wrong in an Install.Ini and looks up the values the menu takes from it, both
 * from one ProfileScan made beforehand. CheckInstallIni deals with the file as a whole, then hands
 * each section to CheckSection, which hands each key that counts to CheckValue; a base finding is
 * copied on the way down and filled in further. IniIndex applies the same rules on which section
 * and key count, but answers lookups instead of reporting. The table behind InstallIniKeys decides
 * which names are known, how a value is judged and which default a message names.
 */
#include "disccheck/inicheck.h"

#include <algorithm>
#include <vector>

#include "cdmenu/config/keys.h"
#include "cdmenu/config/values.h"
#include "cdmenu/design/qtvalues.h"
#include "disccheck/nearmiss.h"
#include "platform/casefold.h"
#include "platform/text_encoding.h"

namespace disccheck {

using platform::ProfileScanEntry;
using platform::ProfileScanSection;

using platform::AsciiLower;

// Names are compared as written: the menu asks for ASCII names, which decoding
// leaves as they are.
IniIndex::IniIndex(const platform::ProfileScan& scan) : scan_(scan) {
  // The index keeps a reference to the scan and pointers to its sections and entries, so the scan
  // must outlive the index and stay unchanged.
  for (const auto& section : scan.sections) {
    // A firstLine other than 0 marks a repeat and gives the line of the one that counts.
    if (section.firstLine != 0 || !IsIniSection(section.name)) continue;
    // Keys of both maps are folded to lower case here and in each lookup; folding on one side only
    // would make names written in capitals impossible to find.
    KnownSection& known = sections_[AsciiLower(section.name)];
    known.section = &section;
    for (const auto& entry : section.entries)
      if (entry.firstLine == 0 && FindIniKey(section.name, entry.key)) known.keys.emplace(AsciiLower(entry.key), &entry);
  }
}

const IniIndex::KnownSection* IniIndex::Find(std::string_view section) const {
  auto found = sections_.find(AsciiLower(section));
  return found == sections_.end() ? nullptr : &found->second;
}

const ProfileScanSection* IniIndex::Section(std::string_view name) const {
  const KnownSection* known = Find(name);
  return known ? known->section : nullptr;
}

const ProfileScanEntry* IniIndex::Used(std::string_view section, std::string_view key) const {
  const KnownSection* known = Find(section);
  if (!known) return nullptr;
  auto found = known->keys.find(AsciiLower(key));
  if (found == known->keys.end()) return nullptr;
  // A key read directly counts wherever it stands in its section. One read through the list must
  // also have fitted into that list, or it is treated as absent.
  return ReadOf(section) == IniRead::Direct || found->second->inKeyList ? found->second : nullptr;
}

std::string IniIndex::Value(std::string_view section, std::string_view key) const {
  // An empty result means either no such key or a key with an empty value; Used tells the two
  // apart.
  const ProfileScanEntry* entry = Used(section, key);
  return entry ? scan_.Value(*entry) : std::string();
}

int IniIndex::Line(std::string_view section, std::string_view key) const {
  const KnownSection* known = Find(section);
  if (!known) return 0;
  // This search does not ask whether the key list holds the key, so a finding can point at a line
  // the menu passes over. Without a key, the header's line is the answer.
  auto found = key.empty() ? known->keys.end() : known->keys.find(AsciiLower(key));
  return found != known->keys.end() ? found->second->line : known->section->line;
}

namespace {

const char* EncodingText(platform::ProfileEncoding encoding) {
  switch (encoding) {
  case platform::ProfileEncoding::Windows1252: return "Windows-1252 text";
  case platform::ProfileEncoding::Utf8: return "UTF-8 text";
  case platform::ProfileEncoding::Utf8WithMark: return "UTF-8 text with a byte-order mark";
  case platform::ProfileEncoding::Utf16LE: return "UTF-16 text (little-endian, with a byte-order mark)";
  case platform::ProfileEncoding::Utf16BE: return "UTF-16 text (big-endian, with a byte-order mark)";
  }
  return "";
}

std::vector<std::string_view> KnownSections() {
  std::vector<std::string_view> names;
  // The table has one row per key, so a section's name comes up repeatedly; it is kept once, in
  // table order.
  for (const IniKey& key : InstallIniKeys())
    if (std::find(names.begin(), names.end(), key.section) == names.end()) names.push_back(key.section);
  return names;
}

std::vector<std::string_view> KeysOf(std::string_view section) {
  std::vector<std::string_view> names;
  for (const IniKey& key : InstallIniKeys())
    if (platform::EqualsIgnoringAsciiCase(key.section, section)) names.push_back(key.key);
  return names;
}

std::vector<std::string_view> ColourNames() {
  std::vector<std::string_view> names;
  for (const auto& [name, value] : ColorNames()) names.push_back(name);
  return names;
}

// What the menu does when the key falls back to its default.
std::string DefaultText(const IniKey& key) {
  // The special cases come before the general ones. A file name is tested before the empty
  // fallback, so that a missing file is not described as an empty text.
  if (key.key == "MouseColor") return "the button keeps its colour under the pointer";
  if (key.key == "MouseFontColor") return "the caption keeps its colour under the pointer";
  if (key.type == IniType::FileName) return "the same as no key";
  if (key.fallback.empty()) return "the menu uses an empty text";
  if (key.type == IniType::FontStyle)
    return key.fallback == "10" ? "the menu uses the default 10 (bold)" : "the menu uses the default 0 (regular)";
  return "the menu uses the default " + std::string(key.fallback);
}

// Why text is not an integer as GetIntValue reads it.
std::string NotAnInteger(const std::string& text) {
  // Called once ParseIntValue has refused the text, so a well-formed number can only have failed
  // by its size: "2147483648" is out of range and "$1FFFFFFFF" has more than 32 bits. A sign alone
  // leaves no digits and ends as "not an integer".
  std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
  bool digits = i < text.size() && std::all_of(text.begin() + static_cast<long>(i), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
  bool hex = text.size() > 1 && text[0] == '$' && std::all_of(text.begin() + 1, text.end(), [](char c) {
    // Setting bit 0x20 folds "A" to "F" onto "a" to "f", so one range serves both cases.
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
  });
  if (digits) return "out of range (-2147483648 to 2147483647)";
  if (hex) return "more than 32 bits";
  if ((text[0] == '+' || text[0] == '-') && text.size() > 1 && text[1] == '$') return "no sign may stand before \"$\"";
  return "not an integer";
}

// A character that does not show in an editor, or shows as a blank the reader
// does not drop, at `at` of the UTF-8 text: its name, and its length in bytes.
struct Invisible {
  const char* name;
  const char* code;
  std::string_view utf8;
};
constexpr Invisible kInvisibles[] = {
    {"no-break space", "U+00A0", "\xC2\xA0"},       {"soft hyphen", "U+00AD", "\xC2\xAD"},
    {"zero-width space", "U+200B", "\xE2\x80\x8B"}, {"left-to-right mark", "U+200E", "\xE2\x80\x8E"},
    {"right-to-left mark", "U+200F", "\xE2\x80\x8F"}, {"figure space", "U+2007", "\xE2\x80\x87"},
    {"narrow no-break space", "U+202F", "\xE2\x80\xAF"}, {"word joiner", "U+2060", "\xE2\x81\xA0"},
    {"ideographic space", "U+3000", "\xE3\x80\x80"}, {"byte-order mark", "U+FEFF", "\xEF\xBB\xBF"},
};

// " (a no-break space, U+00A0, follows "clRed": remove it)" for the first such
// character in a value; empty when there is none.
std::string InvisibleHint(const std::string& value) {
  // Positions are the outer loop, so the hint names the character that comes first in the value,
  // not the one that comes first in the table.
  for (std::size_t at = 0; at < value.size(); ++at) {
    for (const Invisible& invisible : kInvisibles) {
      if (value.compare(at, invisible.utf8.size(), invisible.utf8) != 0) continue;
      std::string before = value.substr(0, at), after = value.substr(at + invisible.utf8.size());
      std::string where = !before.empty() ? "follows " + QuotedValue(before) : "comes before " + QuotedValue(after);
      // With nothing on either side there is no text to quote as a landmark, so this replaces the
      // wording chosen above.
      if (before.empty() && after.empty()) where = "is the whole value";
      return std::string(" (a ") + invisible.name + ", " + invisible.code + ", " + where + ": remove it)";
    }
  }
  return {};
}

// "#800080", a colour or number as the web writes it: its digits, else empty.
std::string HashHex(const std::string& value) {
  // A lone "#" is refused. The number of digits is left open: "#FF" gives "FF", and a caller that
  // needs a full colour checks for six.
  if (value.size() < 2 || value[0] != '#') return {};
  bool hex = std::all_of(value.begin() + 1, value.end(), [](char c) {
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
  });
  return hex ? value.substr(1) : std::string();
}

// Findings about the value the menu takes for a known key.
void CheckValue(const IniKey& key, const std::string& value, Finding base, FindingList& out) {
  // Works on a copy of base, so one finding's severity, rule and message do not leak into the
  // next.
  auto add = [&](Severity severity, const char* rule, std::string message) {
    Finding f = base;
    f.severity = severity;
    f.rule = rule;
    f.message = std::move(message);
    out.Add(std::move(f));
  };
  // Handled before the switch, so the cases below can count on at least one character.
  if (value.empty()) {
    bool meant = key.type == IniType::Text && key.fallback.empty();  // an empty label is its default
    if (!meant) add(Severity::Warning, "empty-value", "empty value: " + DefaultText(key));
    return;
  }
  switch (key.type) {
  case IniType::Integer:
  case IniType::FontStyle: {
    auto number = ParseIntValue(value);
    if (!number) {
      std::string hint = InvisibleHint(value);
      // Takes the place of the hint about invisible characters: "#1F" leads to "did you mean $1F".
      // The two cannot both apply, since HashHex accepts nothing but hex digits after the "#".
      if (std::string hex = HashHex(value); !hex.empty())
        hint = " (hexadecimal is written with \"$\": did you mean $" + hex + "?)";
      add(Severity::Warning, "not-an-integer",
          NotAnInteger(value) + " (" + QuotedValue(value) + ")" + hint + ": " + DefaultText(key));
      return;
    }
    // Only the low eight bits choose the style: 266 is 0x10A and gives 10, bold, while 256 gives 0
    // and passes as regular. The unsigned cast comes first so that negative numbers are masked the
    // same way: -1 gives 255 and is reported.
    unsigned code = static_cast<std::uint32_t>(*number) & 0xFF;
    if (key.type == IniType::FontStyle && code != 0 && code != 1 && code != 10 && code != 11)
      add(Severity::Warning, "no-style", value + " sets no style (its low eight bits are " + std::to_string(code) +
                                 "; 1 is italic, 10 bold, 11 bold italic): the text stays regular");
    return;
  }
  case IniType::Colour: {
    // An accepted name needs no finding; everything below only looks for the most helpful hint.
    if (ColorNameToValue(value)) return;
    std::string hint;
    auto names = ColourNames();
    // The hints go from the most certain to the least: web notation, an invisible character, a
    // number, then a similar name. The first that fits wins. Six hex digits always fit stoul, so
    // it cannot throw here.
    if (std::string hex = HashHex(value); hex.size() == 6) {
      // #RRGGBB: red first, where a colour value keeps it in the low byte.
      TColor rgb = static_cast<TColor>(std::stoul(hex, nullptr, 16));
      // Swaps the outer bytes and keeps the middle one: #FF0000 becomes 0x0000FF, which can then
      // be compared with the values of the named colours.
      TColor colour = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
      for (const auto& [name, named] : ColorNames())
        if (named == colour) hint = std::string(name);
      hint = " (a colour as the web writes it; only the sixteen names are accepted" +
             (hint.empty() ? std::string(")") : ": did you mean " + hint + "?)");
    } else if (std::string invisible = InvisibleHint(value); !invisible.empty()) {
      hint = invisible;
    } else if (auto number = ParseIntValue(value)) {
      // A number is never accepted as a colour, but when it equals a named colour's value that
      // name is suggested, so 255 leads to the name that stands for 255.
      for (const auto& [name, colour] : ColorNames())
        if (colour == static_cast<TColor>(*number)) hint = std::string(name);
      hint = hint.empty() ? " (numbers are not accepted)" : " (numbers are not accepted; did you mean " + hint + "?)";
    } else {
      std::string near = NearMiss(value, names);
      // Tried only when NearMiss found nothing, so a close spelling goes before a missing prefix.
      for (const auto& [name, colour] : ColorNames())
        if (near.empty() && platform::EqualsIgnoringAsciiCase(name, "cl" + value)) near = std::string(name);  // "Red" for clRed
      if (!near.empty()) hint = " (did you mean " + near + "?)";
    }
    add(Severity::Warning, "not-a-colour", "not one of the sixteen colours: " + QuotedValue(value) + hint + "; " + DefaultText(key));
    return;
  }
  case IniType::FontName:
    // Both lengths are in UTF-16 units. Comparing with the byte length of value would report
    // accented names that were not cut at all.
    if (TypefaceName(value).size() < QString::fromStdString(value).size())
      add(Severity::Warning, "typeface-cut", "typeface name longer than 31 characters: the menu asks for " +
                                 Quoted(TypefaceName(value).toStdString()));
    return;
  case IniType::Text:
  // There is nothing in the value itself to refuse here; whether a named file exists is for
  // CheckFiles.
  case IniType::FileName: return;
  }
}

void CheckSection(const platform::ProfileScan& scan, const ProfileScanSection& section, const std::string& fileName,
                  FindingList& out) {
  std::string name = scan.Decode(section.name);
  // The copies made below inherit the warning severity, the file and the section, and point at the
  // header until a key sets its own line.
  Finding base{Area::InstallIni, Severity::Warning, "", fileName, section.line, name, "", "", ""};
  auto add = [&](Finding f) { out.Add(std::move(f)); };
  // Tested before repetition, so an unknown section is reported as unknown each time it appears.
  // Its keys are not looked at, as no table row could match them.
  if (!IsIniSection(name)) {
    Finding f = base;
    std::string near = NearMiss(name, KnownSections());
    f.rule = "unknown-section";
    f.message = "unknown section" + (near.empty() ? std::string() : " (did you mean " + near + "?)");
    add(std::move(f));
    return;
  }
  // The keys of a repeated section are counted in its one finding and not checked, since their
  // values have no effect.
  if (section.firstLine != 0) {
    Finding f = base;
    std::size_t keys = section.entries.size();
    f.rule = "repeated-section";
    f.message = "repeated section: the one at line " + std::to_string(section.firstLine) + " counts; " +
                (keys == 0 ? std::string("this one is ignored")
                           : "this one and its " + std::to_string(keys) + (keys == 1 ? " key" : " keys") + " are ignored");
    add(std::move(f));
    return;
  }
  const bool list = ReadOf(name) == IniRead::SectionList;
  const std::vector<std::string_view> keys = KeysOf(name);
  // The tests run from "has no name" to "has a doubtful value", and each but the length test ends
  // the key's turn. A key the menu ignores therefore gets one finding and no complaint about its
  // value.
  for (const auto& entry : section.entries) {
    Finding f = base;
    f.line = entry.line;
    f.key = scan.Decode(entry.key);
    if (f.key.empty()) {
      f.rule = "nameless-key";
      f.message = "a key without a name: ignored";
      add(std::move(f));
      continue;
    }
    const IniKey* known = FindIniKey(name, f.key);
    if (!known) {
      std::string near = NearMiss(f.key, keys);
      std::string elsewhere;
      // Looks for the same name under another section and keeps the first in table order. The
      // message uses it only when this section has no similar name.
      for (const IniKey& other : InstallIniKeys())
        if (elsewhere.empty() && platform::EqualsIgnoringAsciiCase(other.key, f.key)) elsewhere = std::string(other.section);
      f.rule = "unknown-key";
      f.message = "unknown key" + (!near.empty()        ? " (did you mean " + near + "?)"
                                   : !elsewhere.empty() ? " (it belongs in [" + elsewhere + "])"
                                                        : std::string());
      add(std::move(f));
      continue;
    }
    // Comes after the unknown-key test, so an unknown name written twice is called unknown both
    // times.
    if (entry.firstLine != 0) {
      f.rule = "repeated-key";
      f.message = "repeated key: the one at line " + std::to_string(entry.firstLine) + " counts";
      add(std::move(f));
      continue;
    }
    if (list && !entry.inKeyList) {
      f.rule = "past-key-list";
      f.message = "past the 8192-byte key list of its section: the menu does not see it; " + DefaultText(*known);
      add(std::move(f));
      continue;
    }
    std::size_t characters = scan.Characters(entry.value);
    // One place of the buffer is not available for text: a buffer of 256 keeps 255 characters, so
    // 255 pass and 256 are reported.
    std::size_t keep = scan.ValueBufferSize() - 1;
    if (characters > keep) {
      // A copy, because f goes on to CheckValue as the base of further findings; a cut value can
      // also be a bad one.
      Finding cut = f;
      cut.rule = "value-cut";
      cut.message = "value of " + std::to_string(characters) + " characters: the menu reads only the first " +
                    std::to_string(keep);
      add(std::move(cut));
    }
    // Takes the value from scan.Value, as IniIndex::Value does, so the text judged here is the
    // same one a lookup returns.
    CheckValue(*known, scan.Value(entry), f, out);
  }
}

} // namespace

// With a mark the answer is no, as the profile reader then recognises the encoding by itself.
bool LooksLikeUtf16WithoutMark(std::span<const char> bytes) {
  if (platform::Utf16ByteOrderMark(std::string_view(bytes.data(), bytes.size())) != platform::Utf16Order::None)
    return false;
  // The first few thousand characters tell.
  std::size_t pairs = std::min<std::size_t>(bytes.size() / 2, 4096);
  // A single pair is too little to judge by, and an empty file must not pass: with no pairs, both
  // "most" and "few" would hold.
  if (pairs < 2) return false;
  std::size_t zeroEven = 0, zeroOdd = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    zeroEven += bytes[2 * i] == 0;
    zeroOdd += bytes[2 * i + 1] == 0;
  }
  // Nine tenths and one tenth in whole numbers: of 100 pairs, at least 90 must have a zero on one
  // side and at most 10 on the other. Some characters outside Latin are thus tolerated, while a
  // file of nothing but zeros fails because both sides are full of them.
  auto most = [&](std::size_t n) { return n * 10 >= pairs * 9; };
  auto few = [&](std::size_t n) { return n * 10 <= pairs; };
  return (most(zeroOdd) && few(zeroEven)) || (most(zeroEven) && few(zeroOdd));
}

std::vector<Finding> CheckInstallIni(std::span<const char> bytes, const platform::ProfileScan& scan,
                                     const std::string& fileName) {
  FindingList out;
  // Stops here, since the reader took the bytes for another encoding and findings drawn from its
  // scan would only bury the real cause.
  if (LooksLikeUtf16WithoutMark(bytes)) {
    out.Add({Area::InstallIni, Severity::Error, "utf16-without-mark", fileName, 0, "", "", "",
             "UTF-16 without a byte-order mark: the menu reads nothing from it; save it with a BOM, or as ANSI or "
             "UTF-8"});
    return out.Take();
  }
  out.Add({Area::InstallIni, Severity::Note, "encoding", fileName, 0, "", "", "", EncodingText(scan.encoding)});
  // The line comes from the scan: the first that is not UTF-8, which made the reader fall back to
  // Windows-1252 for the whole file.
  if (scan.encoding == platform::ProfileEncoding::Windows1252 && scan.utf8CharactersBefore > 0)
    out.Add({Area::InstallIni, Severity::Warning, "mixed-encoding", fileName, scan.notUtf8Line, "", "", "",
                   "not UTF-8 from this line on, though " + std::to_string(scan.utf8CharactersBefore) +
                       " UTF-8 characters come before it: the whole file is read as Windows-1252, so each of "
                       "those shows as two or more other characters"});
  int firstSection = scan.sections.empty() ? 0 : scan.sections.front().line;
  for (int line : scan.strayLines)
    out.Add({Area::InstallIni, Severity::Warning, "stray-line", fileName, line, "", "", "",
                   firstSection == 0 || line < firstSection ? "before the first section: ignored"
                                                            : "neither a section, a key nor a comment: ignored"});
  for (const auto& section : scan.sections) CheckSection(scan, section, fileName, out);
  return out.Take(true);
}

} // namespace disccheck
