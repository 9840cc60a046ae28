#include "cdmenu/archive/rarformat.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace unrar {
namespace {

using Bytes = std::span<const unsigned char>;

// The library looks this far into a file for the signature (an SFX module before it).
constexpr std::uint64_t kSfxLimit = 0x200000;
// What the check reads: the start of a volume (its signature, main header and
// first block, where an SFX module does not push them further), and its end,
// which holds the end-of-archive block (of 7 to 20 bytes in RAR 3.x-4.x, about 8
// in RAR 5).
constexpr std::size_t kHead = 4096;
constexpr std::size_t kTail = 256;

constexpr std::string_view kRar4Signature("Rar!\x1a\x07\x00", 7);
constexpr std::string_view kRar5Signature("Rar!\x1a\x07\x01\x00", 8);

// Where the checks read: the bytes of a volume in memory, or a file, of which
// only the few parts the checks ask for are read.
class Source {
public:
  virtual ~Source() = default;
  virtual std::uint64_t Size() const = 0;
  // Up to `count` bytes from `offset`; fewer only at the end. None when the
  // bytes are there but cannot be read: a check then cannot tell.
  virtual std::optional<Bytes> Read(std::uint64_t offset, std::size_t count) = 0;
};

class MemorySource : public Source {
public:
  explicit MemorySource(Bytes bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::optional<Bytes> Read(std::uint64_t offset, std::size_t count) override {
    if (offset >= bytes_.size()) return Bytes{};
    return bytes_.subspan(offset, std::min<std::uint64_t>(count, bytes_.size() - offset));
  }

private:
  Bytes bytes_;
};

class FileSource : public Source {
public:
  FileSource(const platform::FileHandle& file, std::uint64_t size) : file_(file), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  std::optional<Bytes> Read(std::uint64_t offset, std::size_t count) override {
    if (offset >= size_) return Bytes{};
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - offset));
    // Each read keeps its bytes for the source's life (a check makes a few).
    std::vector<unsigned char>& buffer = buffers_.emplace_back(want);
    // A sector that cannot be read is no end of the volume.
    if (platform::ReadFileAt(file_, offset, buffer.data(), want) != want) return std::nullopt;
    return Bytes(buffer.data(), want);
  }

private:
  const platform::FileHandle& file_;
  std::uint64_t size_;
  std::deque<std::vector<unsigned char>> buffers_;
};

std::uint32_t Le(Bytes b, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | b[at + static_cast<std::size_t>(i)];
  return value;
}

// A RAR 5 variable-length integer at `at`, advancing it; none when it runs past
// the bytes or beyond 64 bits.
std::optional<std::uint64_t> Vint(Bytes b, std::size_t& at) {
  std::uint64_t value = 0;
  for (int shift = 0; at < b.size() && shift < 64; shift += 7) {
    unsigned char byte = b[at++];
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return value;
  }
  return std::nullopt;
}

// The CRC-32 both formats guard their headers with (RAR 3.x-4.x keep its low 16 bits).
std::uint32_t Crc32(Bytes b) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : b) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

enum class Format { Rar4, Rar5 };

// Where the end-of-archive block that starts at `at` of `b` ends, when one with
// a valid CRC starts there. RAR 5: CRC32, header size, type 5, flags (no data
// area), archive flags. RAR 3.x-4.x: CRC16, type 0x7B, flags, header size, and
// optional fields within that size.
std::optional<std::size_t> EndBlockAt(Format format, Bytes b, std::size_t at) {
  if (format == Format::Rar4) {
    constexpr unsigned kEnd = 0x7B;
    if (b.size() - at < 7 || b[at + 2] != kEnd) return std::nullopt;
    const std::size_t end = at + Le(b, at + 5, 2);
    if (end < at + 7 || end > b.size()) return std::nullopt;
    if ((Crc32(b.subspan(at + 2, end - at - 2)) & 0xFFFF) != Le(b, at, 2)) return std::nullopt;
    return end;
  }
  constexpr std::uint64_t kEnd = 5, kHasData = 0x0002;
  std::size_t p = at + 4;
  if (p >= b.size()) return std::nullopt;
  auto size = Vint(b, p);
  if (!size || *size > b.size() - p) return std::nullopt;
  const std::size_t end = p + static_cast<std::size_t>(*size);
  Bytes header = b.first(end);
  auto type = Vint(header, p);
  auto flags = Vint(header, p);
  if (!type || !flags || *type != kEnd || (*flags & kHasData)) return std::nullopt;
  if (Crc32(b.subspan(at + 4, end - at - 4)) != Le(b, at, 4)) return std::nullopt;
  return end;
}

// RAR 3.x-4.x: whether the volume's writer ended it with an end-of-archive block,
// from the first block after the main header: a file that needs RAR 2.9 to unpack
// or a service block comes from RAR 3.0 or later, which always wrote one; RAR
// 1.5-2.x wrote none. Cut when the volume ends before that block does (a volume
// always holds one).
enum class Writer { Rar3, Rar2, Unknown, Cut };
Writer Rar4Writer(Source& source, Bytes head, std::uint64_t main) {
  constexpr unsigned kMain = 0x73, kFile = 0x74, kService = 0x7A, kEnd = 0x7B;
  constexpr unsigned kEncryptedHeaders = 0x0080;
  constexpr unsigned kFirstRar3Version = 29;
  constexpr std::size_t kBlockStart = 32;  // the fields read of a block
  // The start of the block at `at`: from the bytes read already where they hold it.
  auto blockAt = [&](std::uint64_t at) -> std::optional<Bytes> {
    if (at + kBlockStart <= head.size()) return head.subspan(static_cast<std::size_t>(at), kBlockStart);
    return source.Read(at, kBlockStart);
  };
  std::optional<Bytes> b = blockAt(main);
  if (!b) return Writer::Unknown;
  if (b->size() < 7) return Writer::Cut;
  const std::size_t mainSize = Le(*b, 5, 2);
  if ((*b)[2] != kMain || mainSize < 7) return Writer::Unknown;
  if (Le(*b, 3, 2) & kEncryptedHeaders) return Writer::Unknown;
  b = blockAt(main + mainSize);
  if (!b) return Writer::Unknown;
  if (b->size() < 7) return Writer::Cut;
  const unsigned type = (*b)[2];
  if (type == kService || type == kEnd) return Writer::Rar3;
  if (type != kFile) return Writer::Unknown;
  if (b->size() < 25) return Writer::Cut;
  return (*b)[24] >= kFirstRar3Version ? Writer::Rar3 : Writer::Rar2;
}

// The start of a volume as far as the first `needle` in it: a few KiB, read
// further only while it is not found (an SFX module before it), as far as the
// library searches. None when a read fails; `at` is npos when it is not there.
struct VolumeStart {
  Bytes bytes;
  std::string_view head;  // the same bytes
  std::size_t at = std::string_view::npos;
};
std::optional<VolumeStart> ReadToSignature(Source& source, std::string_view needle) {
  VolumeStart start;
  for (std::size_t length : {kHead, std::size_t{0x10000}, static_cast<std::size_t>(kSfxLimit + kRar5Signature.size())}) {
    if (length != kHead && source.Size() <= start.head.size()) break;
    std::optional<Bytes> read = source.Read(0, length);
    if (!read) return std::nullopt;
    start.bytes = *read;
    start.head = std::string_view(reinterpret_cast<const char*>(read->data()), read->size());
    start.at = start.head.find(needle);
    if (start.at != std::string_view::npos) break;
  }
  return start;
}

// How a volume ends, from its start and its end alone.
VolumeEnd Check(Source& source) {
  constexpr std::string_view kCommon("Rar!\x1a\x07");
  std::optional<VolumeStart> volumeStart = ReadToSignature(source, kCommon);
  if (!volumeStart) return VolumeEnd::Unknown;
  const Bytes start = volumeStart->bytes;
  const std::string_view head = volumeStart->head;
  std::size_t signature = volumeStart->at;
  std::optional<Format> format;
  std::uint64_t afterSignature = 0;
  for (; signature != std::string_view::npos && !format; signature = head.find(kCommon, signature + 1)) {
    std::string_view text = head.substr(signature);
    if (text.starts_with(kRar5Signature)) format = Format::Rar5, afterSignature = signature + kRar5Signature.size();
    else if (text.starts_with(kRar4Signature)) format = Format::Rar4, afterSignature = signature + kRar4Signature.size();
  }
  if (!format) return VolumeEnd::Unknown;

  // RAR 5 ends every volume with its end-of-archive block, which encrypted
  // headers (an encryption block first) hide.
  bool endBlockWritten = *format == Format::Rar5;
  if (*format == Format::Rar5) {
    constexpr std::uint64_t kEncryption = 4;
    Bytes first = start.subspan(std::min<std::size_t>(static_cast<std::size_t>(afterSignature), start.size()));
    std::size_t p = 4;  // after the block's CRC32: its size, then its type
    if (Vint(first, p) && Vint(first, p) == kEncryption) return VolumeEnd::Unknown;
  }
  if (*format == Format::Rar4) {
    switch (Rar4Writer(source, start, afterSignature)) {
    case Writer::Cut: return VolumeEnd::Cut;
    case Writer::Unknown: return VolumeEnd::Unknown;
    case Writer::Rar3: endBlockWritten = true; break;
    case Writer::Rar2: break;
    }
  }

  const std::uint64_t size = source.Size();
  const std::uint64_t from = std::max<std::uint64_t>(afterSignature, size > kTail ? size - kTail : 0);
  std::optional<Bytes> tail = source.Read(from, static_cast<std::size_t>(size - from));
  if (!tail) return VolumeEnd::Unknown;
  // rar pads a volume that is not the last to its size with zero bytes.
  std::size_t padding = 0;
  while (padding < tail->size() && (*tail)[tail->size() - 1 - padding] == 0) ++padding;
  bool endBlockInside = false;  // one that other bytes follow
  for (std::size_t at = tail->size(); at-- > 0;) {
    if (std::optional<std::size_t> end = EndBlockAt(*format, *tail, at)) {
      if (*end >= tail->size() - padding) return VolumeEnd::Whole;
      endBlockInside = true;
    }
  }
  // Bytes after the archive's end leave the check unable to tell; so does a
  // writer that put no end block.
  return endBlockWritten && !endBlockInside ? VolumeEnd::Cut : VolumeEnd::Unknown;
}

// RAR 5's main header (the first block) and its extra area: records of size,
// type and data; the locator (type 1) has flags, and with flag 1 the offset of
// the quick-open record.
bool MainHeaderNamesQuickOpen(Source& source) {
  constexpr std::uint64_t kMain = 1, kHasExtra = 0x0001, kLocator = 1, kQuickOpenOffset = 0x0001;
  std::optional<VolumeStart> start = ReadToSignature(source, kRar5Signature);
  if (!start || start->at == std::string_view::npos) return false;
  std::uint64_t at = start->at + kRar5Signature.size();
  std::optional<Bytes> read = source.Read(at, 4 + 3 + 0x200);  // CRC, size, and a main header of any sensible length
  if (!read) return false;
  Bytes b = *read;
  std::size_t p = 4;
  auto headerSize = Vint(b, p);
  if (!headerSize || *headerSize > b.size() - p) return false;
  const std::size_t end = p + static_cast<std::size_t>(*headerSize);
  b = b.first(end);
  auto type = Vint(b, p);
  auto flags = Vint(b, p);
  if (!type || !flags || *type != kMain || !(*flags & kHasExtra)) return false;
  auto extraSize = Vint(b, p);
  if (!extraSize || *extraSize > end - p) return false;
  std::size_t record = end - static_cast<std::size_t>(*extraSize);
  while (record < end) {
    std::size_t q = record;
    auto size = Vint(b, q);
    if (!size || *size == 0 || *size > end - q) return false;
    std::size_t next = q + static_cast<std::size_t>(*size);
    Bytes fields = b.first(next);
    auto recordType = Vint(fields, q);
    if (!recordType) return false;
    if (*recordType == kLocator) {
      auto locatorFlags = Vint(fields, q);
      return locatorFlags && (*locatorFlags & kQuickOpenOffset);
    }
    record = next;
  }
  return false;
}

}  // namespace

bool HasQuickOpenRecord(Bytes volume) {
  MemorySource source(volume);
  return MainHeaderNamesQuickOpen(source);
}

bool HasQuickOpenRecordInFile(const std::string& hostPath) {
  platform::FileHandle file = platform::OpenHostFile(hostPath);
  std::optional<std::uint64_t> size = platform::FileSize(file);
  if (!size) return false;
  FileSource source(file, *size);
  return MainHeaderNamesQuickOpen(source);
}

VolumeEnd CheckVolumeEnd(Bytes volume) {
  MemorySource source(volume);
  return Check(source);
}

VolumeEnd CheckVolumeEndOfFile(const std::string& hostPath) {
  platform::FileHandle file = platform::OpenHostFile(hostPath);
  std::optional<std::uint64_t> size = platform::FileSize(file);
  if (!size) return VolumeEnd::Unknown;
  FileSource source(file, *size);
  return Check(source);
}

}  // namespace unrar
