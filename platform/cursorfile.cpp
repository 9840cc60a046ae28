/*
 * Turns the bytes of a cursor file into frames and a list of timed steps that index them.
 * ParseCursorFile looks at the signature: RIFF files go through ParseAni, which hands each
 * embedded icon chunk to ParseIconFile, and other input goes to ParseIconFile directly. A static
 * cursor becomes one frame with one step, so users of the result need no special case. In a
 * returned CursorData every step's frame is a valid index.
 */
#include "platform/cursorfile.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Bounds that keep a hostile file from asking for absurd amounts of work.
constexpr std::uint32_t kMaxFrames = 1024;
constexpr std::uint32_t kMaxSteps = 4096;

// Little-endian: bytes 34 12 give 0x1234. Neither this nor U32 checks bounds, so callers must have
// proved that the bytes exist.
std::uint16_t U16(std::span<const char> b, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

std::uint32_t U32(std::span<const char> b, size_t at) {
  return static_cast<std::uint32_t>(U16(b, at)) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}

bool Tag(std::span<const char> b, size_t at, const char* tag) {
  return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

// One .cur or .ico image: the largest entry of the directory, with the hotspot the
// cursor directory stores in place of planes and bit count.
std::optional<CursorFrame> ParseIconFile(std::span<const char> b) {
  if (b.size() < 6 + 16 || U16(b, 0) != 0) return std::nullopt;
  std::uint16_t type = U16(b, 2), count = U16(b, 4);
  // The whole directory must be present before the loops read it: three entries need 6 + 48 = 54
  // bytes.
  if ((type != 1 && type != 2) || count == 0 || b.size() < 6 + size_t(count) * 16) return std::nullopt;
  for (std::uint16_t i = 0; i < count; ++i) {
    size_t entry = 6 + size_t(i) * 16;
    std::uint32_t size = U32(b, entry + 8), offset = U32(b, entry + 12);
    // Testing the offset first keeps the subtraction from wrapping. One bad entry rejects the
    // whole image.
    if (offset > b.size() || size > b.size() - offset || size == 0) return std::nullopt;
  }
  // Qt's reader handles the image data; it wants an icon directory, so give it one.
  QByteArray copy(b.data(), static_cast<qsizetype>(b.size()));
  // Only the copy's type field changes; the hotspots are still read from b.
  copy[2] = 1;
  copy[3] = 0;
  QImage image = QImage::fromData(copy, "ICO");
  if (image.isNull()) return std::nullopt;
  QPoint hotspot;
  if (type == 2) {
    // The entry Qt picked is the largest; take the hotspot of the entry of that size.
    for (std::uint16_t i = 0; i < count; ++i) {
      size_t entry = 6 + size_t(i) * 16;
      // A size byte of 0 stands for 256, which does not fit in a byte.
      int w = static_cast<unsigned char>(b[entry]) ? static_cast<unsigned char>(b[entry]) : 256;
      int h = static_cast<unsigned char>(b[entry + 1]) ? static_cast<unsigned char>(b[entry + 1]) : 256;
      // An entry may state double the height, so 32 by 64 also matches a 32 by 32 image.
      if (w == image.width() && (h == image.height() || h == image.height() * 2) ) {
        hotspot = QPoint(U16(b, entry + 4), U16(b, entry + 6));
        break;
      }
      // The first entry's hotspot stays as the fallback when no size matches.
      if (i == 0) hotspot = QPoint(U16(b, entry + 4), U16(b, entry + 6));
    }
  }
  // Keeps the hotspot inside the image: x = 40 in a 32 pixel wide image becomes 31.
  hotspot.setX(std::min(hotspot.x(), image.width() - 1));
  hotspot.setY(std::min(hotspot.y(), image.height() - 1));
  return CursorFrame{image, hotspot};
}

// Needs at least 12 bytes, which ParseCursorFile checks before calling.
std::optional<CursorData> ParseAni(std::span<const char> b) {
  // RIFF <size> ACON, then chunks: anih, rate, seq , LIST fram { icon ... }.
  size_t end = std::min<size_t>(b.size(), size_t(U32(b, 4)) + 8);
  std::uint32_t frameCount = 0, stepCount = 0, defaultRate = 0, flags = 0;
  bool header = false;
  std::vector<std::uint32_t> rates, sequence;
  CursorData data;
  // Walks the chunks between at and limit, calling itself through self for the frame list. False
  // rejects the whole file; unknown chunks are skipped.
  auto readChunks = [&](auto& self, size_t at, size_t limit, bool inFrames) -> bool {
    while (at + 8 <= limit) {
      std::uint32_t size = U32(b, at + 4);
      size_t body = at + 8;
      if (size > limit - body) return false;
      if (!inFrames && Tag(b, at, "anih") && size >= 36) {
        frameCount = U32(b, body + 4);
        stepCount = U32(b, body + 8);
        defaultRate = U32(b, body + 28);
        flags = U32(b, body + 32);
        header = true;
      } else if (!inFrames && (Tag(b, at, "rate") || Tag(b, at, "seq "))) {
        auto& list = Tag(b, at, "rate") ? rates : sequence;
        // Leftover bytes short of a full value are ignored: a size of 10 gives two values.
        for (size_t k = 0; k + 4 <= size && list.size() < kMaxSteps; k += 4) list.push_back(U32(b, body + k));
      } else if (!inFrames && Tag(b, at, "LIST") && size >= 4 && Tag(b, body, "fram")) {
        if (!self(self, body + 4, body + size, true)) return false;
      } else if (inFrames && Tag(b, at, "icon")) {
        if (data.frames.size() >= kMaxFrames) return false;
        auto frame = ParseIconFile(b.subspan(body, size));
        if (!frame) return false;
        data.frames.push_back(*frame);
      }
      // Chunks are padded to even length, so a 5-byte body advances by 6.
      at = body + size + (size & 1);
    }
    return true;
  };
  if (!readChunks(readChunks, 12, end, false) || !header || data.frames.empty()) return std::nullopt;
  if (!(flags & 1)) return std::nullopt;  // raw bitmap frames are not used by any real cursor
  // The header's count can drop surplus frames but never add any.
  if (frameCount && frameCount < data.frames.size()) data.frames.resize(frameCount);
  std::uint32_t steps = stepCount ? std::min(stepCount, kMaxSteps) : static_cast<std::uint32_t>(data.frames.size());
  if (!(flags & 2)) sequence.clear();
  for (std::uint32_t s = 0; s < steps; ++s) {
    std::uint32_t frame = s < sequence.size() ? sequence[s] : s;
    // A sequence shorter than the step count ends the animation early: 8 steps with 6 entries play
    // 6.
    if (!sequence.empty() && s >= sequence.size()) break;
    if (frame >= data.frames.size()) {
      // Without a sequence, running out of frames just ends the list; an explicit index out of
      // range makes the file invalid.
      if (sequence.empty()) break;
      return std::nullopt;
    }
    // Rates belong to steps, not frames, so a repeated frame can have different times. The clamp
    // turns 0 into 1 and caps a step at ten seconds.
    std::uint32_t rate = s < rates.size() ? rates[s] : defaultRate;
    data.steps.push_back({static_cast<int>(frame), static_cast<int>(std::clamp<std::uint32_t>(rate, 1, 600))});
  }
  if (data.steps.empty()) return std::nullopt;
  return data;
}

} // namespace

std::optional<CursorData> ParseCursorFile(std::span<const char> bytes) {
  if (bytes.size() >= 12 && Tag(bytes, 0, "RIFF") && Tag(bytes, 8, "ACON")) return ParseAni(bytes);
  auto frame = ParseIconFile(bytes);
  if (!frame) return std::nullopt;
  CursorData data;
  data.frames.push_back(*frame);
  // The time of 0 is never used, since the cursor timer starts only for more than one step.
  data.steps.push_back({0, 0});
  return data;
}

} // namespace platform
