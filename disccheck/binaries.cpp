/*
 * Reads a few header fields from the bytes of ELF and PE files, and matches names against shell
 * patterns. ReadElf and ReadPe wrap the span in Bytes, test a range with Has and only then take
 * numbers with Get, which makes no test of its own. ReadElf gathers the program headers first,
 * since an address in the dynamic section becomes a file offset only through the loadable
 * segments.
 */
#include "disccheck/binaries.h"

#include <cstdint>
#include <cstring>

namespace disccheck {

namespace {

// Little-endian fields, read only where the bytes hold them.
class Bytes {
public:
  explicit Bytes(std::span<const char> bytes) : bytes_(bytes) {}
  // The size is compared with what is left after `at`, because adding two values from the file
  // could wrap around. Of 100 bytes, (60, 50) fails: 50 is more than 40.
  bool Has(std::uint64_t at, std::uint64_t size) const { return at <= bytes_.size() && size <= bytes_.size() - at; }
  // Needs a Has for the same range first. Works from the highest byte down, so 3E 00 gives 62; the
  // cast keeps bytes from 0x80 up from turning negative.
  std::uint64_t Get(std::uint64_t at, int size) const {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes_[at + i]);
    return value;
  }
  // The zero-terminated text at `at`; empty when it runs past the end.
  std::string Text(std::uint64_t at) const {
    if (at >= bytes_.size()) return {};
    const char* start = bytes_.data() + at;
    const void* end = std::memchr(start, 0, bytes_.size() - at);
    return end ? std::string(start, static_cast<const char*>(end)) : std::string();
  }

private:
  std::span<const char> bytes_;
};

constexpr std::uint64_t kElfHeader = 64, kProgramHeader = 56, kDynamicEntry = 16;
constexpr std::uint32_t kLoad = 1, kDynamic = 2, kInterpreter = 3;
constexpr std::uint64_t kNull = 0, kNeeded = 1, kStringTable = 5, kSoname = 14, kRpath = 15, kRunpath = 29;

struct Segment {
  std::uint64_t type, offset, address, fileSize;
};

// Empty parts are kept: "a::b" gives three. An empty text would give one empty part, so ReadElf
// asks for a non-empty path first.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1)
    parts.push_back(text.substr(start, colon - start));
  parts.push_back(text.substr(start));
  return parts;
}

} // namespace

std::optional<ElfFile> ReadElf(std::span<const char> span) {
  Bytes b(span);
  if (!b.Has(0, kElfHeader) || std::memcmp(span.data(), "\x7f" "ELF", 4) != 0) return std::nullopt;
  ElfFile elf;
  // Class 2 (64-bit), data 1 (little-endian), machine 62 (x86-64); other files are
  // named for what they are, not read further.
  if (span[4] != 2 || span[5] != 1) return elf;
  elf.x86_64 = b.Get(18, 2) == 62;
  const std::uint64_t tableAt = b.Get(32, 8), entrySize = b.Get(54, 2), count = b.Get(56, 2);
  if (entrySize < kProgramHeader || !b.Has(tableAt, entrySize * count)) return std::nullopt;
  std::vector<Segment> segments;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t at = tableAt + i * entrySize;
    segments.push_back({b.Get(at, 4), b.Get(at + 8, 8), b.Get(at + 16, 8), b.Get(at + 32, 8)});
  }
  // Addresses in the dynamic section are where the loader maps them: back to the file.
  auto fileOffset = [&](std::uint64_t address) -> std::optional<std::uint64_t> {
    // Only bytes the file holds count: in a segment with address 0x2000, offset 0x1000 and file
    // size 0x500, 0x2100 becomes 0x1100, while 0x2500 has no place.
    for (const Segment& s : segments)
      if (s.type == kLoad && address >= s.address && address - s.address < s.fileSize)
        return s.offset + (address - s.address);
    return std::nullopt;
  };
  for (const Segment& s : segments) {
    if (s.type == kInterpreter && b.Has(s.offset, s.fileSize)) elf.interpreter = b.Text(s.offset);
    if (s.type != kDynamic) continue;
    if (!b.Has(s.offset, s.fileSize)) return std::nullopt;
    // The string table's entry may come after those that point into it, so the entries are
    // gathered first and their texts looked up once it is known.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> entries;
    std::optional<std::uint64_t> strings;
    for (std::uint64_t at = s.offset; at + kDynamicEntry <= s.offset + s.fileSize; at += kDynamicEntry) {
      std::uint64_t tag = b.Get(at, 8), value = b.Get(at + 8, 8);
      if (tag == kNull) break;
      if (tag == kStringTable) strings = fileOffset(value);
      entries.emplace_back(tag, value);
    }
    if (!strings) return std::nullopt;
    std::string rpath, runpath;
    for (const auto& [tag, value] : entries) {
      if (tag == kNeeded) elf.needed.push_back(b.Text(*strings + value));
      if (tag == kSoname) elf.soname = b.Text(*strings + value);
      if (tag == kRpath) rpath = b.Text(*strings + value);
      if (tag == kRunpath) runpath = b.Text(*strings + value);
    }
    // The loader takes DT_RPATH only when there is no DT_RUNPATH.
    std::string path = runpath.empty() ? rpath : runpath;
    if (!path.empty()) elf.runpath = Split(path);
  }
  return elf;
}

std::optional<PeFile> ReadPe(std::span<const char> span) {
  Bytes b(span);
  if (!b.Has(0, 0x40) || span[0] != 'M' || span[1] != 'Z') return std::nullopt;
  std::uint64_t header = b.Get(0x3c, 4);
  if (!b.Has(header, 24) || std::memcmp(span.data() + header, "PE\0\0", 4) != 0) return std::nullopt;
  return PeFile{b.Get(header + 4, 2) == 0x8664};
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  // Greedy with one step back to the last "*", as shells match.
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      // Lets the last star take one more character and tries the rest again. With "lib*.so" and
      // "liba.so.so" the first ".so" leaves some of the name over, so the star grows until it
      // covers "a.so".
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up, so anything but stars left in the pattern means no match: "a*b" fails on
  // "a".
  return p == pattern.size();
}

} // namespace disccheck
