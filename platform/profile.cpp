// Profile (.ini) reading: the parser works on a buffer; the file readers open the
// file anew at each call. The readers and the scan share the line rules below.
#include "platform/profile.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/casefold.h"
#include "platform/files.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Calls visit(line, number) for each line of the text (without its line break,
// cut at a NUL, blanks around it removed), numbered from 1, until visit returns
// false. A line ends at LF, CR or CR LF.
template <class Visit>
void ForEachLine(std::string_view text, Visit visit) {
  size_t pos = 0;
  int number = 0;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++pos;
    if (auto nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
    if (!visit(Trim(line), ++number)) return;
  }
}

bool IsComment(std::string_view line) { return !line.empty() && line[0] == ';'; }
bool IsSectionHeader(std::string_view line) { return !line.empty() && line[0] == '['; }

// The name of a "[name]" line (an unclosed bracket takes the rest of the line).
std::string_view SectionName(std::string_view header) {
  auto close = header.find(']');
  return Trim(header.substr(1, close == std::string_view::npos ? header.npos : close - 1));
}

// Splits a "key=value" line; false for a line without "=". One pair of matching
// quotes around the value is removed.
bool SplitEntry(std::string_view line, std::string_view& key, std::string_view& value) {
  auto equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  key = Trim(line.substr(0, equals));
  value = Trim(line.substr(equals + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return true;
}

// Visits the lines of the given section: `visit(key, value)` for each "key=value"
// line, in file order, until it returns false. Only the first section of that name
// counts: a repeated section is ignored, as keys repeated within a section are, so
// the first occurrence wins everywhere in the file.
template <class Visit>
void VisitSection(std::string_view text, std::string_view section, Visit visit) {
  bool inSection = false, seen = false;
  ForEachLine(text, [&](std::string_view line, int) {
    if (line.empty() || IsComment(line)) return true;
    if (IsSectionHeader(line)) {
      if (inSection) return false;  // the section ended
      inSection = !seen && EqualsIgnoringAsciiCase(SectionName(line), section);
      seen = seen || inSection;
      return true;
    }
    std::string_view key, value;
    if (!inSection || !SplitEntry(line, key, value)) return true;
    return visit(key, value);
  });
}

// Decoding and cutting of the names and values asked for. The format's syntax is
// ASCII, which neither UTF-8 nor Windows-1252 uses inside other characters, so the
// file is parsed as bytes and only what is asked for is decoded.
std::string DecodePart(std::string_view part, bool utf8) { return utf8 ? std::string(part) : Cp1252ToUtf8(part); }

// Characters of a raw part: one byte a character in Windows-1252.
std::size_t CharactersOf(std::string_view part, bool utf8) { return utf8 ? CharacterCount(part) : part.size(); }

// A value as a buffer of bufferSize bytes takes it: bufferSize - 1 characters. A
// long raw value is cut before it is decoded.
std::string ValueOf(std::string_view part, std::size_t bufferSize, bool utf8) {
  std::size_t keep = bufferSize ? bufferSize - 1 : 0;
  if (!utf8) part = part.substr(0, keep);
  else if (part.size() > keep) part = part.substr(0, TruncateCharacters(part.substr(0, keep * 4), keep).size());
  return TruncateCharacters(DecodePart(part, utf8), keep);
}

// The line (from 1) that holds a byte offset of the text, by ForEachLine's rules.
int LineOf(std::string_view text, std::size_t offset) {
  int line = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
  return line;
}

// The file's text as the parser reads it: UTF-16 with its byte-order mark is
// turned into UTF-8 first; otherwise the bytes are parsed as they are, UTF-8 when
// they all are, else Windows-1252.
struct ProfileText {
  explicit ProfileText(std::span<const char> bytes) {
    std::string_view all(bytes.data(), bytes.size());
    order = Utf16ByteOrderMark(all);
    if (order != Utf16Order::None) {
      converted = Utf16ToUtf8(all.substr(2), order);
      raw = converted;
      utf8 = true;
      return;
    }
    raw = all;
    utf8 = IsValidUtf8(raw);
    mark = utf8 && raw.substr(0, 3) == "\xEF\xBB\xBF";
    if (mark) raw.remove_prefix(3);
  }
  ProfileText(const ProfileText&) = delete;
  ProfileText& operator=(const ProfileText&) = delete;

  std::string Decode(std::string_view part) const { return DecodePart(part, utf8); }
  std::string Value(std::string_view part, std::size_t bufferSize) const { return ValueOf(part, bufferSize, utf8); }
  std::size_t Characters(std::string_view part) const { return CharactersOf(part, utf8); }

  std::string converted;  // UTF-16 text as UTF-8
  std::string_view raw;
  Utf16Order order = Utf16Order::None;
  bool utf8 = false;
  bool mark = false;
};

// The key names of one section as the key-list buffer takes them, in file order:
// each name with a NUL after it and one more NUL after the last. The first name
// that does not fit fills the buffer, and no later name is taken.
class KeyList {
public:
  KeyList(std::size_t bufferSize, const ProfileText& text) : bufferSize_(bufferSize), text_(text) {}
  bool Take(std::string_view name) {
    std::size_t length = text_.Characters(name);  // one byte a character in the ANSI buffer
    if (full_ || used_ + length + 1 > bufferSize_) {
      full_ = true;
      return false;
    }
    used_ += length + 1;
    return true;
  }

private:
  std::size_t bufferSize_;
  const ProfileText& text_;
  std::size_t used_ = 1;  // the NUL that ends the list
  bool full_ = false;
};

} // namespace

std::string ProfileString(std::span<const char> bytes, std::string_view section, std::string_view key,
                          std::string_view fallback, std::size_t bufferSize) {
  ProfileText text(bytes);
  std::string result(fallback);
  VisitSection(text.raw, section, [&](std::string_view k, std::string_view v) {
    if (!EqualsIgnoringAsciiCase(k, key)) return true;
    result = text.Value(v, bufferSize);
    return false;
  });
  return TruncateCharacters(result, bufferSize ? bufferSize - 1 : 0);
}

std::vector<std::string> ProfileKeys(std::span<const char> bytes, std::string_view section,
                                     std::size_t bufferSize) {
  std::vector<std::string> keys;
  for (auto& entry : ProfileSection(bytes, section, bufferSize, 1)) keys.push_back(std::move(entry.first));
  return keys;
}

std::string DecodeProfileText(std::span<const char> bytes) {
  ProfileText text(bytes);
  return text.Decode(text.raw);
}

std::vector<std::pair<std::string, std::string>> ProfileSection(std::span<const char> bytes,
                                                               std::string_view section,
                                                               std::size_t keyBufferSize,
                                                               std::size_t valueBufferSize) {
  std::vector<std::pair<std::string, std::string>> entries;
  ProfileText text(bytes);
  std::unordered_set<std::string> seen;  // folded names, to keep the first of equal keys
  KeyList keyList(keyBufferSize, text);
  VisitSection(text.raw, section, [&](std::string_view k, std::string_view v) {
    if (k.empty()) return true;  // an empty name would end the list early
    if (!seen.insert(AsciiLower(k)).second) return true;
    if (!keyList.Take(k)) return false;  // no room: the rest is not seen
    entries.emplace_back(text.Decode(k), text.Value(v, valueBufferSize));
    return true;
  });
  return entries;
}

ProfileScan ScanProfile(std::span<const char> bytes, std::size_t keyBufferSize, std::size_t valueBufferSize) {
  ProfileText text(bytes);
  ProfileScan scan;
  scan.valueBufferSize_ = valueBufferSize;
  scan.utf8_ = text.utf8;
  if (text.order == Utf16Order::LittleEndian) scan.encoding = ProfileEncoding::Utf16LE;
  else if (text.order == Utf16Order::BigEndian) scan.encoding = ProfileEncoding::Utf16BE;
  else if (text.utf8) scan.encoding = text.mark ? ProfileEncoding::Utf8WithMark : ProfileEncoding::Utf8;
  auto owned = std::make_shared<std::string>(text.raw);
  scan.text_ = owned;
  const std::string_view all = *owned;
  if (!text.utf8) {
    Utf8Prefix prefix = MeasureUtf8(all);
    scan.notUtf8Line = LineOf(all, prefix.validBytes);
    scan.utf8CharactersBefore = prefix.multibyteCharacters;
  }

  std::unordered_map<std::string, int> sectionLines;  // folded name -> line of its first header
  std::unordered_map<std::string, int> keyLines;      // of the current section
  std::optional<KeyList> keyList;
  ProfileScanSection* current = nullptr;
  ForEachLine(all, [&](std::string_view line, int number) {
    if (line.empty() || IsComment(line)) return true;
    if (IsSectionHeader(line)) {
      ProfileScanSection& section = scan.sections.emplace_back();
      section.line = number;
      section.name = SectionName(line);
      auto [first, inserted] = sectionLines.emplace(AsciiLower(section.name), number);
      if (!inserted) section.firstLine = first->second;
      current = &section;
      keyLines.clear();
      keyList.emplace(keyBufferSize, text);
      return true;
    }
    ProfileScanEntry entry;
    if (!SplitEntry(line, entry.key, entry.value) || current == nullptr) {
      scan.strayLines.push_back(number);
      return true;
    }
    entry.line = number;
    if (!entry.key.empty()) {
      auto [first, inserted] = keyLines.emplace(AsciiLower(entry.key), number);
      if (inserted)
        entry.inKeyList = keyList->Take(entry.key);
      else
        entry.firstLine = first->second;
    }
    current->entries.push_back(entry);
    return true;
  });
  return scan;
}

std::string ProfileScan::Decode(std::string_view written) const { return DecodePart(written, utf8_); }

std::string ProfileScan::Value(const ProfileScanEntry& entry) const {
  return ValueOf(entry.value, valueBufferSize_, utf8_);
}

std::size_t ProfileScan::Characters(std::string_view written) const { return CharactersOf(written, utf8_); }

namespace {
// A file that cannot be read reads as empty: every key then takes its default.
std::vector<char> ReadWhole(std::string_view windowsFile) {
  return ReadWholeFile(windowsFile).value_or(std::vector<char>());
}
} // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                                    std::string_view windowsFile, std::size_t bufferSize) {
  std::vector<char> bytes = ReadWhole(windowsFile);
  return ProfileString(bytes, section, key, fallback, bufferSize);
}

std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(std::string_view section,
                                                                          std::string_view windowsFile,
                                                                          std::size_t keyBufferSize,
                                                                          std::size_t valueBufferSize) {
  std::vector<char> bytes = ReadWhole(windowsFile);
  return ProfileSection(bytes, section, keyBufferSize, valueBufferSize);
}

} // namespace platform
