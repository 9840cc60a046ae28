#include "cdmenu/archive/rarformat.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace unrar {
namespace {

using Bytes = std::span<const unsigned char>;

// The library looks this far into a file for the signature (an SFX module before it).
constexpr std::uint64_t kSfxLimit = 0x200000;
constexpr std::uint64_t kRar5HeaderLimit = 0x200000;  // the format's largest header
// Enough of a block's start for every field the walks read.
constexpr std::size_t kBlockStart = 64;

constexpr std::string_view kRar4Signature("Rar!\x1a\x07\x00", 7);
constexpr std::string_view kRar5Signature("Rar!\x1a\x07\x01\x00", 8);

// Where the walks read: the bytes of a volume in memory, or in a file, of which
// only the starts of the blocks are read.
class Source {
public:
  virtual ~Source() = default;
  virtual std::uint64_t Size() const = 0;
  // Up to `count` bytes from `offset`; fewer at the end.
  virtual Bytes Read(std::uint64_t offset, std::size_t count) = 0;
};

class MemorySource : public Source {
public:
  explicit MemorySource(Bytes bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  Bytes Read(std::uint64_t offset, std::size_t count) override {
    if (offset >= bytes_.size()) return {};
    return bytes_.subspan(offset, std::min<std::uint64_t>(count, bytes_.size() - offset));
  }

private:
  Bytes bytes_;
};

class FileSource : public Source {
public:
  explicit FileSource(QFile& file) : file_(file) {}
  std::uint64_t Size() const override { return static_cast<std::uint64_t>(file_.size()); }
  Bytes Read(std::uint64_t offset, std::size_t count) override {
    buffer_.resize(count);
    if (!file_.seek(static_cast<qint64>(offset))) return {};
    qint64 got = file_.read(reinterpret_cast<char*>(buffer_.data()), static_cast<qint64>(count));
    return Bytes(buffer_.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
  }

private:
  QFile& file_;
  std::vector<unsigned char> buffer_;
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

// `at` + `size` when it stays within `limit`.
std::optional<std::uint64_t> Advance(std::uint64_t at, std::uint64_t size, std::uint64_t limit) {
  if (at > limit || size > limit - at) return std::nullopt;
  return at + size;
}

// RAR 5: every block is CRC32, header size, then the header (type, flags, optional
// extra and data sizes), then its data. The end-of-archive block (type 5) is
// always written; encrypted headers (after a type 4 block) cannot be walked.
VolumeEnd WalkRar5(Source& source, std::uint64_t at) {
  constexpr std::uint64_t kEncryption = 4, kEnd = 5;
  constexpr std::uint64_t kHasExtra = 0x0001, kHasData = 0x0002;
  const std::uint64_t size = source.Size();
  for (;;) {
    Bytes b = source.Read(at, kBlockStart);
    if (b.size() < 5) return VolumeEnd::Cut;
    std::size_t header = 4;
    auto headerSize = Vint(b, header);
    if (!headerSize) return b.size() < kBlockStart ? VolumeEnd::Cut : VolumeEnd::Unknown;
    if (*headerSize == 0 || *headerSize > kRar5HeaderLimit) return VolumeEnd::Unknown;
    auto headerEnd = Advance(at + header, *headerSize, size);
    if (!headerEnd) return VolumeEnd::Cut;
    // The fields read lie within the header.
    b = b.first(std::min<std::size_t>(b.size(), header + static_cast<std::size_t>(*headerSize)));
    auto type = Vint(b, header);
    auto flags = Vint(b, header);
    if (!type || !flags) return VolumeEnd::Unknown;
    std::uint64_t dataSize = 0;
    if ((*flags & kHasExtra) && !Vint(b, header)) return VolumeEnd::Unknown;
    if (*flags & kHasData) {
      auto data = Vint(b, header);
      if (!data) return VolumeEnd::Unknown;
      dataSize = *data;
    }
    if (*type == kEncryption) return VolumeEnd::Unknown;
    auto next = Advance(*headerEnd, dataSize, size);
    if (!next) return VolumeEnd::Cut;
    if (*type == kEnd) return VolumeEnd::Whole;
    at = *next;
  }
}

// RAR 1.5 to 4.x: every block starts with CRC16, type, flags and header size; a
// long block adds a 32-bit data size, a file or service block its packed size
// (64 bits with a large file). RAR 3.0 and later end every volume with an
// end-of-archive block (0x7B); RAR 1.5 to 2.x wrote none, so there the last block
// ending with the bytes is the whole volume. A volume counts as of the later kind
// once it holds a file that needs RAR 2.9 to unpack or a 3.x service block, and
// as of the earlier kind only once it holds a file (no volume of it is empty).
VolumeEnd WalkRar4(Source& source, std::uint64_t at) {
  constexpr unsigned kMain = 0x73, kFile = 0x74, kService = 0x7A, kEnd = 0x7B;
  constexpr unsigned kEncryptedHeaders = 0x0080, kLargeFile = 0x0100, kLongBlock = 0x8000;
  constexpr unsigned kFirstRar3Version = 29;
  const std::uint64_t size = source.Size();
  bool files = false, rar3 = false;
  for (;;) {
    if (at == size) return files && !rar3 ? VolumeEnd::Whole : VolumeEnd::Cut;
    Bytes b = source.Read(at, kBlockStart);
    if (b.size() < 7) return VolumeEnd::Cut;
    unsigned type = b[2];
    unsigned flags = Le(b, 3, 2);
    std::size_t headerSize = Le(b, 5, 2);
    if (headerSize < 7) return VolumeEnd::Unknown;
    if (size - at < headerSize) return VolumeEnd::Cut;
    std::uint64_t dataSize = 0;
    if (type == kFile || type == kService) {
      if (headerSize < 32) return VolumeEnd::Unknown;
      dataSize = Le(b, 7, 4);
      if (flags & kLargeFile) {
        if (headerSize < 36) return VolumeEnd::Unknown;
        dataSize |= static_cast<std::uint64_t>(Le(b, 32, 4)) << 32;
      }
      files = files || type == kFile;
      rar3 = rar3 || type == kService || (type == kFile && b[24] >= kFirstRar3Version);
    } else if (flags & kLongBlock) {
      if (headerSize < 11) return VolumeEnd::Unknown;
      dataSize = Le(b, 7, 4);
    }
    if (type == kMain && (flags & kEncryptedHeaders)) return VolumeEnd::Unknown;
    if (type == kEnd) return VolumeEnd::Whole;
    auto next = Advance(at + headerSize, dataSize, size);
    if (!next) return VolumeEnd::Cut;
    at = *next;
  }
}

VolumeEnd Walk(Source& source) {
  Bytes start = source.Read(0, static_cast<std::size_t>(kSfxLimit + kRar5Signature.size()));
  std::string_view head(reinterpret_cast<const char*>(start.data()), start.size());
  constexpr std::string_view kCommon("Rar!\x1a\x07");
  for (std::size_t at = head.find(kCommon); at != std::string_view::npos; at = head.find(kCommon, at + 1)) {
    std::string_view text = head.substr(at);
    if (text.starts_with(kRar5Signature)) return WalkRar5(source, at + kRar5Signature.size());
    if (text.starts_with(kRar4Signature)) return WalkRar4(source, at + kRar4Signature.size());
  }
  return VolumeEnd::Unknown;
}

// RAR 5's main header (the first block) and its extra area: records of size,
// type and data; the locator (type 1) has flags, and with flag 1 the offset of
// the quick-open record.
bool MainHeaderNamesQuickOpen(Source& source) {
  constexpr std::uint64_t kMain = 1, kHasExtra = 0x0001, kLocator = 1, kQuickOpenOffset = 0x0001;
  Bytes start = source.Read(0, static_cast<std::size_t>(kSfxLimit + kRar5Signature.size()));
  std::string_view head(reinterpret_cast<const char*>(start.data()), start.size());
  std::size_t signature = head.find(kRar5Signature);
  if (signature == std::string_view::npos) return false;
  std::uint64_t at = signature + kRar5Signature.size();
  Bytes b = source.Read(at, 4 + 3 + 0x200);  // CRC, size, and a main header of any sensible length
  std::size_t p = 4;
  auto headerSize = Vint(b, p);
  if (!headerSize || p + *headerSize > b.size()) return false;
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
  QFile file(QString::fromStdString(hostPath));
  if (!file.open(QIODevice::ReadOnly)) return false;
  FileSource source(file);
  return MainHeaderNamesQuickOpen(source);
}

VolumeEnd CheckVolumeEnd(Bytes volume) {
  MemorySource source(volume);
  return Walk(source);
}

VolumeEnd CheckVolumeEndOfFile(const std::string& hostPath) {
  QFile file(QString::fromStdString(hostPath));
  if (!file.open(QIODevice::ReadOnly)) return VolumeEnd::Unknown;
  FileSource source(file);
  return Walk(source);
}

}  // namespace unrar
