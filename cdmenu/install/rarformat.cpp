#include "cdmenu/install/rarformat.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace unrar {
namespace {

using Bytes = std::span<const unsigned char>;

// The library looks this far into a file for the signature (an SFX module before it).
constexpr std::size_t kSfxLimit = 0x200000;
constexpr std::uint64_t kRar5HeaderLimit = 0x200000;  // the format's largest header

constexpr std::string_view kRar4Signature("Rar!\x1a\x07\x00", 7);
constexpr std::string_view kRar5Signature("Rar!\x1a\x07\x01\x00", 8);

std::uint32_t Le(Bytes b, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | b[at + static_cast<std::size_t>(i)];
  return value;
}

// A RAR 5 variable-length integer at `at`, advancing it; none when it runs past
// `end` or beyond 64 bits.
std::optional<std::uint64_t> Vint(Bytes b, std::size_t& at, std::size_t end) {
  std::uint64_t value = 0;
  for (int shift = 0; at < end && shift < 64; shift += 7) {
    unsigned char byte = b[at++];
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return value;
  }
  return std::nullopt;
}

// `at` + `size` when it stays within `limit`.
std::optional<std::size_t> Advance(std::size_t at, std::uint64_t size, std::size_t limit) {
  if (size > limit - at) return std::nullopt;
  return at + static_cast<std::size_t>(size);
}

// RAR 5: every block is CRC32, header size, then the header (type, flags, optional
// extra and data sizes), then its data. The end-of-archive block (type 5) is
// always written; encrypted headers (after a type 4 block) cannot be walked.
VolumeEnd WalkRar5(Bytes b, std::size_t at) {
  constexpr std::uint64_t kEncryption = 4, kEnd = 5;
  constexpr std::uint64_t kHasExtra = 0x0001, kHasData = 0x0002;
  for (;;) {
    if (b.size() - at < 5) return VolumeEnd::Cut;
    std::size_t header = at + 4;
    auto headerSize = Vint(b, header, b.size());
    if (!headerSize) return VolumeEnd::Cut;
    if (*headerSize == 0 || *headerSize > kRar5HeaderLimit) return VolumeEnd::Unknown;
    auto headerEnd = Advance(header, *headerSize, b.size());
    if (!headerEnd) return VolumeEnd::Cut;
    auto type = Vint(b, header, *headerEnd);
    auto flags = Vint(b, header, *headerEnd);
    if (!type || !flags) return VolumeEnd::Unknown;
    std::uint64_t dataSize = 0;
    if ((*flags & kHasExtra) && !Vint(b, header, *headerEnd)) return VolumeEnd::Unknown;
    if (*flags & kHasData) {
      auto size = Vint(b, header, *headerEnd);
      if (!size) return VolumeEnd::Unknown;
      dataSize = *size;
    }
    if (*type == kEncryption) return VolumeEnd::Unknown;
    auto next = Advance(*headerEnd, dataSize, b.size());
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
VolumeEnd WalkRar4(Bytes b, std::size_t at) {
  constexpr unsigned kMain = 0x73, kFile = 0x74, kService = 0x7A, kEnd = 0x7B;
  constexpr unsigned kEncryptedHeaders = 0x0080, kLargeFile = 0x0100, kLongBlock = 0x8000;
  constexpr unsigned kFirstRar3Version = 29;
  bool files = false, rar3 = false;
  for (;;) {
    if (at == b.size()) return files && !rar3 ? VolumeEnd::Whole : VolumeEnd::Cut;
    if (b.size() - at < 7) return VolumeEnd::Cut;
    unsigned type = b[at + 2];
    unsigned flags = Le(b, at + 3, 2);
    std::size_t headerSize = Le(b, at + 5, 2);
    if (headerSize < 7) return VolumeEnd::Unknown;
    if (b.size() - at < headerSize) return VolumeEnd::Cut;
    std::uint64_t dataSize = 0;
    if (type == kFile || type == kService) {
      if (headerSize < 32) return VolumeEnd::Unknown;
      dataSize = Le(b, at + 7, 4);
      if (flags & kLargeFile) {
        if (headerSize < 36) return VolumeEnd::Unknown;
        dataSize |= static_cast<std::uint64_t>(Le(b, at + 32, 4)) << 32;
      }
      files = files || type == kFile;
      rar3 = rar3 || type == kService || (type == kFile && b[at + 24] >= kFirstRar3Version);
    } else if (flags & kLongBlock) {
      if (headerSize < 11) return VolumeEnd::Unknown;
      dataSize = Le(b, at + 7, 4);
    }
    if (type == kMain && (flags & kEncryptedHeaders)) return VolumeEnd::Unknown;
    if (type == kEnd) return VolumeEnd::Whole;
    auto next = Advance(at + headerSize, dataSize, b.size());
    if (!next) return VolumeEnd::Cut;
    at = *next;
  }
}

}  // namespace

VolumeEnd CheckVolumeEnd(Bytes volume) {
  std::string_view head(reinterpret_cast<const char*>(volume.data()),
                        std::min(volume.size(), kSfxLimit + kRar5Signature.size()));
  constexpr std::string_view kCommon("Rar!\x1a\x07");
  for (std::size_t at = head.find(kCommon); at != std::string_view::npos; at = head.find(kCommon, at + 1)) {
    std::string_view text = head.substr(at);
    if (text.starts_with(kRar5Signature)) return WalkRar5(volume, at + kRar5Signature.size());
    if (text.starts_with(kRar4Signature)) return WalkRar4(volume, at + kRar4Signature.size());
  }
  return VolumeEnd::Unknown;
}

VolumeEnd CheckVolumeEndOfFile(const std::string& hostPath) {
  QFile file(QString::fromStdString(hostPath));
  if (!file.open(QIODevice::ReadOnly)) return VolumeEnd::Unknown;
  if (file.size() == 0) return CheckVolumeEnd({});
  // Mapped, so only the pages holding headers are read.
  const uchar* bytes = file.map(0, file.size());
  if (!bytes) return VolumeEnd::Unknown;
  VolumeEnd end = CheckVolumeEnd(Bytes(bytes, static_cast<std::size_t>(file.size())));
  file.unmap(const_cast<uchar*>(bytes));
  return end;
}

}  // namespace unrar
