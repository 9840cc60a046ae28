/*
 * Turns a TrueType file whose letters are bitmaps into a new TrueType file whose outlines trace
 * the pixels of one strike. Parse checks the table directory, gathers metrics, names and the
 * places of the strikes, and keeps a copy of the bytes; StrikeGlyphs decodes one strike from that
 * copy on demand, and OutlineFace joins its pixels into rectangles, writes them as contours and
 * builds the other tables around them. ChooseStrike stands apart and picks the size and multiple
 * that OutlineFace is given. Reads go through Reader, whose failure flag stays set, so a run of
 * reads can be checked once at its end.
 */
#include "platform/rasterfont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>

namespace platform {
namespace {

// Bounds that keep a hostile file from asking for absurd amounts of work.
constexpr int kMaxStrikes = 64;
constexpr int kMaxSubtables = 1024;
// The limit is on the sum over all glyphs of a strike, 4,194,304 pixels; past it StrikeGlyphs
// gives an empty list, not a partial one.
constexpr std::size_t kMaxStrikePixels = std::size_t(1) << 22;

// Big-endian reads that fail (and give 0) outside the file.
class Reader {
public:
  explicit Reader(std::span<const char> bytes) : b_(bytes) {}
  bool ok() const { return ok_; }
  // The size is compared with what is left after `at`, so that a huge offset from the file cannot
  // wrap around in an addition. A failure is remembered for the Reader's whole life, while later
  // reads inside the file still give their values.
  bool Has(std::size_t at, std::size_t size) {
    if (at <= b_.size() && size <= b_.size() - at) return true;
    ok_ = false;
    return false;
  }
  std::uint8_t U8(std::size_t at) { return Has(at, 1) ? static_cast<std::uint8_t>(b_[at]) : 0; }
  std::int8_t S8(std::size_t at) { return static_cast<std::int8_t>(U8(at)); }
  std::uint16_t U16(std::size_t at) {
    return Has(at, 2) ? static_cast<std::uint16_t>(static_cast<std::uint8_t>(b_[at]) << 8 |
                                                   static_cast<std::uint8_t>(b_[at + 1]))
                      : 0;
  }
  std::uint32_t U32(std::size_t at) { return std::uint32_t(U16(at)) << 16 | U16(at + 2); }
  std::vector<char> Copy(std::size_t at, std::size_t size) {
    if (!Has(at, size)) return {};
    return {b_.begin() + static_cast<std::ptrdiff_t>(at), b_.begin() + static_cast<std::ptrdiff_t>(at + size)};
  }

private:
  std::span<const char> b_;
  bool ok_ = true;
};

// Counted from the start of the file; Parse stores one only after checking that it lies inside the
// file.
struct Table {
  std::size_t offset = 0, length = 0;
};

// Big-endian writes into a growing table.
class Writer {
public:
  void U8(unsigned v) { out_.push_back(static_cast<char>(v & 0xFF)); }
  void U16(unsigned v) {
    U8(v >> 8);
    U8(v);
  }
  // Writes two's complement, so -2 becomes FF FE. Higher bits are dropped without notice, so the
  // caller must keep the value within 16 bits.
  void S16(int v) { U16(static_cast<unsigned>(v) & 0xFFFF); }
  void U32(std::uint32_t v) {
    U16(v >> 16);
    U16(v & 0xFFFF);
  }
  void Bytes(const std::vector<char>& bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
  void Zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }
  // The outer remainder makes a size of 8 add nothing instead of 4; a size of 5 adds 3.
  void PadTo4() { Zeros((4 - out_.size() % 4) % 4); }
  std::size_t Size() const { return out_.size(); }
  // Overwrites bytes already written, for fields known only later; all four must lie below Size().
  void PutU32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<char>(v >> (24 - 8 * i));
  }
  std::vector<char>& Data() { return out_; }

private:
  std::vector<char> out_;
};

// Adds up big-endian 32-bit words, wrapping at 32 bits. A last partial word counts as if filled
// with zeros: with length 5 the second word is the fifth byte shifted left by 24. Bytes past
// `length` are not read.
std::uint32_t Checksum(const std::vector<char>& data, std::size_t from, std::size_t length) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < (length + 3) / 4 * 4; i += 4) {
    std::uint32_t word = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      std::size_t at = from + i + j;
      word = word << 8 | (i + j < length ? static_cast<std::uint8_t>(data[at]) : 0);
    }
    sum += word;
  }
  return sum;
}

// Gives big-endian units with a zero high byte, which is UTF-16 for ASCII text only.
std::vector<char> Utf16(const std::string& ascii) {
  std::vector<char> out;
  for (char c : ascii) {
    out.push_back(0);
    out.push_back(c);
  }
  return out;
}

// Rows of pixels as rectangles: each row's runs, a run that goes on unchanged in the
// next row taken into one taller rectangle.
struct Rect {
  int x0, x1;  // columns, x1 past the last
  int r0, r1;  // rows from the top, r1 past the last
};

// `open` holds the rectangles that reach down to the row before. The loop makes one pass beyond
// the last row, where there are no runs, so that the rectangles still open move to `done`. For
// rows 110, 110, 011 the run 0-2 opens in row 0 and grows in row 1; row 2 has the run 1-3, so the
// first is finished and a second opens, which the extra pass finishes.
std::vector<Rect> Rectangles(const RasterFont::Glyph& g) {
  std::vector<Rect> done, open;
  for (int r = 0; r <= g.height; ++r) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; r < g.height && x < g.width;) {
      if (!g.pixels[std::size_t(r) * g.width + x]) {
        ++x;
        continue;
      }
      int start = x;
      while (x < g.width && g.pixels[std::size_t(r) * g.width + x]) ++x;
      runs.emplace_back(start, x);
    }
    std::vector<Rect> next;
    for (Rect& rect : open) {
      // Both ends must agree for a rectangle to grow. The matched run is erased, or it would be
      // opened a second time below.
      auto same = std::find(runs.begin(), runs.end(), std::pair{rect.x0, rect.x1});
      if (same != runs.end()) {
        rect.r1 = r + 1;
        next.push_back(rect);
        runs.erase(same);
      } else {
        done.push_back(rect);
      }
    }
    for (auto [x0, x1] : runs) next.push_back({x0, x1, r, r + 1});
    open = std::move(next);
  }
  return done;
}

// The first and the last character the Windows (3, 1) subtable of `cmap` maps; the
// OS/2 table states them for Windows, and some files state them backwards.
std::pair<unsigned, unsigned> CharacterRange(const std::vector<char>& cmap) {
  Reader in(cmap);
  const int count = in.U16(2);
  for (int i = 0; i < count && in.ok(); ++i) {
    std::size_t entry = 4 + std::size_t(i) * 8;
    if (in.U16(entry) != 3 || in.U16(entry + 2) != 1) continue;
    std::size_t sub = in.U32(entry + 4);
    // Only format 4 is read. Its end codes start at byte 14 and its start codes follow after two
    // bytes of padding: with 3 segments the ends are at 14, 16 and 18 and the starts from 22.
    if (in.U16(sub) != 4) continue;
    const std::size_t segments = in.U16(sub + 6) / 2;
    unsigned first = 0xFFFF, last = 0;
    for (std::size_t s = 0; s < segments; ++s) {
      unsigned end = in.U16(sub + 14 + 2 * s), start = in.U16(sub + 16 + 2 * segments + 2 * s);
      // A segment starting at 0xFFFF is the closing one that the format demands and maps no
      // letter; counting it would make every range end there.
      if (start > end || start == 0xFFFF) continue;
      first = std::min(first, start);
      last = std::max(last, std::min(end, 0xFFFEu));
    }
    if (in.ok() && first <= last) return {first, last};
  }
  return {0x20, 0xFF};
}

// Each set pixel also sets its right neighbour, so the row 101 becomes 1111. The bitmap gains a
// column to make room for the last one's copy, and the advance grows with it; a glyph without
// columns gains only the advance.
RasterFont::Glyph Overstruck(const RasterFont::Glyph& g) {
  if (g.width == 0) {
    RasterFont::Glyph wider = g;
    ++wider.advance;
    return wider;
  }
  RasterFont::Glyph bold = g;
  bold.width = g.width + 1;
  bold.advance = g.advance + 1;
  bold.pixels.assign(std::size_t(bold.width) * g.height, false);
  for (int r = 0; r < g.height; ++r)
    for (int x = 0; x < g.width; ++x)
      if (g.pixels[std::size_t(r) * g.width + x]) {
        bold.pixels[std::size_t(r) * bold.width + x] = true;
        bold.pixels[std::size_t(r) * bold.width + x + 1] = true;
      }
  return bold;
}

} // namespace

// Only the directory is checked as it is read. Later reads may fail and give 0, but a strike is
// kept only while in.ok() still holds, so a bad offset in an earlier table, even an optional one,
// also refuses the file.
std::optional<RasterFont> RasterFont::Parse(std::span<const char> file) {
  Reader in(file);
  std::uint32_t version = in.U32(0);
  if (version != 0x00010000 && version != 0x74727565) return std::nullopt;  // TrueType, "true"
  int tableCount = in.U16(4);
  std::map<std::string, Table> tables;
  for (int i = 0; i < tableCount; ++i) {
    std::size_t entry = 12 + std::size_t(i) * 16;
    if (!in.Has(entry, 16)) return std::nullopt;
    std::string tag(file.data() + entry, 4);
    Table t{in.U32(entry + 8), in.U32(entry + 12)};
    // From here on a table's offset and length are known to lie in the file; fields inside it are
    // checked against the end of the file, not of the table.
    if (!in.Has(t.offset, t.length)) return std::nullopt;
    // With two tables of one tag the first stays, as emplace does not replace.
    tables.emplace(tag, t);
  }
  for (const char* needed : {"cmap", "head", "maxp", "EBLC", "EBDT"})
    if (!tables.count(needed)) return std::nullopt;
  // A raster face: bitmaps and (all but) no outlines. A face with outlines and
  // bitmaps for some sizes scales by itself.
  const std::size_t glyphs = in.U16(tables["maxp"].offset + 4);
  // Up to 8 bytes of glyf per glyph still pass as no real outlines: with 200 glyphs, 1600 bytes
  // are accepted and 1601 refused.
  if (tables.count("CFF ") || tables.count("CFF2") || (tables.count("glyf") && tables["glyf"].length > 8 * glyphs))
    return std::nullopt;

  RasterFont font;
  font.glyphCount_ = static_cast<int>(glyphs);
  font.sourceUnitsPerEm_ = in.U16(tables["head"].offset + 18);
  font.cmap_ = in.Copy(tables["cmap"].offset, tables["cmap"].length);
  if (tables.count("OS/2")) font.os2_ = in.Copy(tables["OS/2"].offset, tables["OS/2"].length);
  if (tables.count("hhea") && tables.count("hmtx")) {
    // hmtx may have fewer full records than there are glyphs; the rest share the last advance.
    // With 3 records, glyph 7 reads record 2, at byte 8.
    int metrics = std::min<int>(in.U16(tables["hhea"].offset + 34), font.glyphCount_);
    std::size_t hmtx = tables["hmtx"].offset;
    for (int g = 0; g < font.glyphCount_ && metrics > 0; ++g)
      font.sourceAdvances_.push_back(in.U16(hmtx + 4 * std::size_t(std::min(g, metrics - 1))));
  }
  // The notices that travel with a face made from this one: its copyright and licence.
  if (tables.count("name")) {
    std::size_t name = tables["name"].offset;
    int count = in.U16(name + 2);
    std::size_t strings = name + in.U16(name + 4);
    for (int i = 0; i < count; ++i) {
      std::size_t rec = name + 6 + std::size_t(i) * 12;
      int platformId = in.U16(rec), encoding = in.U16(rec + 2), language = in.U16(rec + 4), id = in.U16(rec + 6);
      // Only Windows, Unicode, US English records are taken; OutlineFace writes its names under
      // these same three numbers, so the notices can go over unchanged.
      if (platformId != 3 || encoding != 1 || language != 0x409) continue;
      std::vector<char> text = in.Copy(strings + in.U16(rec + 10), in.U16(rec + 8));
      // The first family record that yields any letters wins; characters outside printable ASCII
      // are left out.
      if (id == 1 && font.family_.empty())
        for (std::size_t c = 0; c + 1 < text.size(); c += 2)
          if (text[c] == 0 && text[c + 1] >= ' ' && text[c + 1] < 127) font.family_ += text[c + 1];
      if ((id == 0 || id == 13 || id == 14) && !text.empty()) font.notices_.emplace_back(id, std::move(text));
    }
  }

  std::size_t eblc = tables["EBLC"].offset, ebdt = tables["EBDT"].offset;
  if (in.U32(eblc) != 0x00020000) return std::nullopt;
  std::uint32_t strikeCount = in.U32(eblc + 4);
  if (strikeCount == 0 || strikeCount > kMaxStrikes) return std::nullopt;
  for (std::uint32_t i = 0; i < strikeCount; ++i) {
    std::size_t size = eblc + 8 + std::size_t(i) * 48;
    std::size_t array = eblc + in.U32(size);
    std::uint32_t subtables = in.U32(size + 8);
    if (subtables > kMaxSubtables) return std::nullopt;
    // The size is the vertical one. The descender is stored as a negative number for rows below
    // the baseline and is kept here as a positive count: -3 becomes 3.
    Strike strike{in.U8(size + 45), in.S8(size + 16), -in.S8(size + 17), {}};
    int bitDepth = in.U8(size + 46);
    // Only strikes of one bit per pixel can become squares; others are passed over without
    // refusing the file.
    if (bitDepth != 1 || strike.ppem == 0) continue;
    for (std::uint32_t j = 0; j < subtables; ++j) {
      std::size_t entry = array + std::size_t(j) * 8;
      // Three different bases meet here: the entry's offset counts from the strike's subtable
      // array, the image offset from EBDT, and both are turned into offsets in the file.
      Subtable sub{in.U16(entry), in.U16(entry + 2), 0, 0, array + in.U32(entry + 4), 0};
      sub.indexFormat = in.U16(sub.index);
      sub.imageFormat = in.U16(sub.index + 2);
      sub.imageData = ebdt + in.U32(sub.index + 4);
      // Keeps glyph indices within the vector that StrikeGlyphs sizes by glyphCount_; the other
      // subtables of the strike still count.
      if (sub.first > sub.last || sub.last >= font.glyphCount_) continue;
      strike.subtables.push_back(sub);
    }
    if (!in.ok()) return std::nullopt;
    font.strikes_.push_back(std::move(strike));
  }
  if (font.strikes_.empty()) return std::nullopt;
  // StrikeSizes relies on this order, both for its result and for dropping equal neighbours.
  std::sort(font.strikes_.begin(), font.strikes_.end(),
            [](const Strike& a, const Strike& b) { return a.ppem < b.ppem; });
  // The strikes hold offsets, not pixels, so the bytes must stay with the font; the caller's span
  // may go away after this.
  font.file_.assign(file.begin(), file.end());
  return font;
}

std::vector<int> RasterFont::StrikeSizes() const {
  std::vector<int> sizes;
  for (const Strike& s : strikes_)
    if (sizes.empty() || sizes.back() != s.ppem) sizes.push_back(s.ppem);
  return sizes;
}

const RasterFont::Strike* RasterFont::FindStrike(int ppem) const {
  for (const Strike& s : strikes_)
    if (s.ppem == ppem) return &s;
  return nullptr;
}

// Fills one slot per glyph index. An image that is out of bounds or in an unknown format leaves
// its slot blank and does not stop the others.
std::vector<RasterFont::Glyph> RasterFont::StrikeGlyphs(int ppem) const {
  const Strike* strike = FindStrike(ppem);
  if (!strike) return {};
  Reader in(file_);
  std::vector<Glyph> glyphs(static_cast<std::size_t>(glyphCount_));
  std::size_t pixels = 0;
  // One image: `bitAligned` rows follow each other bit by bit, else each row starts
  // at a byte.
  auto image = [&](int g, std::size_t at, Glyph metrics, bool bitAligned) {
    if (g < 0 || g >= glyphCount_) return;
    // The lambda cannot end the loops that call it. Once the limit is passed, later images return
    // here at once, and the test after each subtable drops the whole result.
    pixels += std::size_t(metrics.width) * metrics.height;
    if (pixels > kMaxStrikePixels) return;
    // For a width of 9, byte-aligned rows take 16 bits, so column 2 of row 1 is bit 18: byte 2,
    // shifted right by 5. Bit-aligned, the same pixel is bit 11: byte 1, shifted right by 4.
    std::size_t rowBits = bitAligned ? metrics.width : (metrics.width + 7) / 8 * 8;
    if (!in.Has(at, (rowBits * metrics.height + 7) / 8)) return;
    metrics.pixels.assign(std::size_t(metrics.width) * metrics.height, false);
    for (int r = 0; r < metrics.height; ++r)
      for (int x = 0; x < metrics.width; ++x) {
        std::size_t bit = r * rowBits + x;
        metrics.pixels[std::size_t(r) * metrics.width + x] = in.U8(at + bit / 8) >> (7 - bit % 8) & 1;
      }
    glyphs[std::size_t(g)] = std::move(metrics);
  };
  auto small = [&](std::size_t at) {
    Glyph m;
    m.height = in.U8(at), m.width = in.U8(at + 1), m.left = in.S8(at + 2), m.top = in.S8(at + 3);
    m.advance = in.U8(at + 4);
    return m;
  };
  // Big metrics begin with the small ones' five bytes.
  auto big = small;
  // Glyph g's image at `at`, with its metrics where the image has none of its own.
  auto glyphImage = [&](const Subtable& sub, int g, std::size_t at, const Glyph* indexMetrics) {
    // Formats 1 and 2 start with 5 bytes of small metrics, 6 and 7 with 8 bytes of big ones;
    // format 5 has none and needs those of its index subtable, without which the glyph stays
    // blank.
    switch (sub.imageFormat) {
      case 1: image(g, at + 5, small(at), false); break;
      case 2: image(g, at + 5, small(at), true); break;
      case 5:
        if (indexMetrics) image(g, at, *indexMetrics, true);
        break;
      case 6: image(g, at + 8, big(at), false); break;
      case 7: image(g, at + 8, big(at), true); break;
      default: break;  // composite images and others: no letter
    }
  };
  for (const Subtable& sub : strike->subtables) {
    const std::size_t head = sub.index + 8;
    switch (sub.indexFormat) {
      case 1:
      case 3:
        // Both formats hold one offset per glyph and one more at the end, so an image ends where
        // the next begins; equal offsets mean no image. Format 1 has 32-bit offsets, format 3 has
        // 16-bit ones.
        for (int g = sub.first; g <= sub.last; ++g) {
          std::size_t i = std::size_t(g - sub.first);
          std::size_t from = sub.indexFormat == 1 ? in.U32(head + 4 * i) : in.U16(head + 2 * i);
          std::size_t to = sub.indexFormat == 1 ? in.U32(head + 4 * i + 4) : in.U16(head + 2 * i + 2);
          if (to > from) glyphImage(sub, g, sub.imageData + from, nullptr);
        }
        break;
      case 2: {
        // All images have the same size and metrics, so glyph g lies (g - first) sizes into the
        // data and no offsets are stored.
        std::size_t size = in.U32(head);
        Glyph metrics = big(head + 4);
        for (int g = sub.first; g <= sub.last && size > 0; ++g)
          glyphImage(sub, g, sub.imageData + size * std::size_t(g - sub.first), &metrics);
        break;
      }
      case 4: {
        // The list holds pairs of glyph and offset, closed by one extra pair whose offset ends the
        // last image; pair + 6 is the offset in the following pair.
        std::uint32_t count = std::min<std::uint32_t>(in.U32(head), 65536);
        for (std::uint32_t i = 0; i < count; ++i) {
          std::size_t pair = head + 4 + 4 * std::size_t(i);
          std::size_t from = in.U16(pair + 2), to = in.U16(pair + 6);
          if (to > from) glyphImage(sub, in.U16(pair), sub.imageData + from, nullptr);
        }
        break;
      }
      case 5: {
        std::size_t size = in.U32(head);
        Glyph metrics = big(head + 4);
        // The size takes 4 bytes and the big metrics 8, so the count is at 12 and the glyph
        // numbers start at 16; the third is at head + 20.
        std::uint32_t count = std::min<std::uint32_t>(in.U32(head + 12), 65536);
        for (std::uint32_t i = 0; i < count && size > 0; ++i)
          glyphImage(sub, in.U16(head + 16 + 2 * std::size_t(i)), sub.imageData + size * i, &metrics);
        break;
      }
      default: break;
    }
    if (pixels > kMaxStrikePixels) return {};
  }
  // A glyph the strike has no image for (a blank) advances as the outlines would.
  for (int g = 0; g < glyphCount_; ++g) {
    Glyph& glyph = glyphs[std::size_t(g)];
    // An advance stated by the strike itself is kept. Otherwise the source's is scaled and
    // rounded: 569 units of 2048 at 13 pixels give 3.61, so 4.
    if (glyph.pixels.empty() && glyph.advance == 0 && std::size_t(g) < sourceAdvances_.size() &&
        sourceUnitsPerEm_ > 0)
      glyph.advance = static_cast<int>(std::lround(double(sourceAdvances_[std::size_t(g)]) * ppem /
                                                   sourceUnitsPerEm_));
  }
  return glyphs;
}

// The glyph loop comes first, since loca, hmtx, head, hhea and maxp need the offsets, bearings and
// bounds it gathers. The result is also empty when the em would not be 1 to 256 strike pixels, or
// when no unit fits the format.
std::vector<char> RasterFont::OutlineFace(const StrikeChoice& choice, double scale, int layoutEm, bool bold,
                                          const std::string& family) const {
  const Strike* strike = FindStrike(choice.ppem);
  // Written as a negation so that a scale that is not a number is refused too; the range test on
  // emPixels below works the same way.
  if (!strike || choice.multiple < 1 || !(scale > 0) || layoutEm < 1) return {};
  // Pixels of the strike in an em.
  const double emPixels = layoutEm * scale / choice.multiple;
  if (!(emPixels >= 1 && emPixels <= 256)) return {};
  std::vector<Glyph> glyphs = StrikeGlyphs(choice.ppem);
  if (glyphs.empty()) return {};
  if (bold)
    for (Glyph& g : glyphs) g = Overstruck(g);

  // Units per pixel: a power of two, so that at a whole scale the em and each
  // letter's advance are whole numbers of 1/64 pixel, as layouts count; fewer where
  // the em or a letter would not fit the format's numbers.
  // (Outline points are 16-bit, and so is the step from one to the next; advances
  // are 16-bit without a sign.)
  int reach = 1, widest = 1;
  for (const Glyph& g : glyphs) {
    reach = std::max({reach, std::abs(g.left), std::abs(g.left + g.width), std::abs(g.top),
                      std::abs(g.top - g.height)});
    widest = std::max(widest, g.advance + 1);
  }
  // With points kept within 16383 either side of 0, the longest step between two of them is 32766,
  // which still fits 16 signed bits. `widest` counts one pixel more than the longest advance, as
  // room for the bias.
  auto fits = [&](int unit) { return emPixels * unit <= 16384 && reach * unit <= 16383 && widest * unit <= 65535; };
  // An em of 13 pixels can keep 1024, giving 13312 units; one of 32 pixels would give 32768, so
  // the unit is halved to 512 and the em is 16384.
  int unit = 1024;
  while (unit > 1 && !fits(unit)) unit /= 2;
  if (!fits(unit)) return {};
  const int unitsPerEm = static_cast<int>(std::lround(emPixels * unit));
  // Layouts add advances up in 1/64 of a pixel, each cut down to that step. Where a
  // pixel of the strike is no whole number of steps (at 1.25, 1.5, ...) each advance
  // is made one unit less than a step longer, so that it is rounded up instead and
  // a letter never lands a screen pixel left of where the strike puts it.
  const double step = double(unitsPerEm) / (64.0 * layoutEm);
  const double stepsPerPixel = 64.0 * choice.multiple / scale;
  // At scale 1.25 with layoutEm 13 and multiple 1, the em is 16.25 pixels, the unit 512 and
  // unitsPerEm 8320, so a step is 10 units and a pixel 51.2 steps. The bias is 9: one pixel
  // becomes 521 units, 52.1 steps, and is cut to 52 instead of 51. At scale 1 a pixel is 64 steps
  // and the bias 0.
  const int bias =
      std::abs(stepsPerPixel - std::round(stepsPerPixel)) < 1e-6 ? 0 : static_cast<int>(std::ceil(step)) - 1;

  // glyf and loca; the metrics of the whole face on the way.
  Writer glyf;
  std::vector<std::uint32_t> loca;
  std::vector<int> advances, lsbs;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0, maxPoints = 0, maxContours = 0;
  int minLsb = 0, minRsb = 0, maxExtent = 0, maxAdvance = 0;
  bool any = false;
  for (const Glyph& g : glyphs) {
    // A blank glyph writes nothing, so its offset equals the next one's, which is how loca marks a
    // glyph without an outline.
    loca.push_back(static_cast<std::uint32_t>(glyf.Size()));
    advances.push_back(g.advance * unit + bias);
    maxAdvance = std::max(maxAdvance, g.advance * unit);
    std::vector<Rect> rects = Rectangles(g);
    if (rects.size() > 0xFFFF / 4) rects.clear();  // more points than a glyph may have: a blank
    if (rects.empty()) {
      lsbs.push_back(0);
      continue;
    }
    int gx0 = std::numeric_limits<int>::max(), gx1 = std::numeric_limits<int>::min();
    int gy0 = gx0, gy1 = gx1;
    for (const Rect& r : rects) {
      gx0 = std::min(gx0, (g.left + r.x0) * unit);
      gx1 = std::max(gx1, (g.left + r.x1) * unit);
      // Rows count downwards and outline coordinates upwards, so the lower edge comes from r1.
      // With top 9 and unit 1024, rows 0 to 2 span y 7168 to 9216.
      gy0 = std::min(gy0, (g.top - r.r1) * unit);
      gy1 = std::max(gy1, (g.top - r.r0) * unit);
    }
    glyf.S16(static_cast<int>(rects.size()));
    glyf.S16(gx0), glyf.S16(gy0), glyf.S16(gx1), glyf.S16(gy1);
    // Each contour is named by the index of its last point: 3, 7, 11 and so on.
    for (std::size_t i = 0; i < rects.size(); ++i) glyf.U16(static_cast<unsigned>(4 * i + 3));
    glyf.U16(0);  // no instructions
    for (std::size_t i = 0; i < 4 * rects.size(); ++i) glyf.U8(0x01);  // on the curve, 16-bit deltas
    // Each square's corners clockwise: up the left edge, along the top, down the right.
    std::vector<std::pair<int, int>> points;
    for (const Rect& r : rects) {
      int x0 = (g.left + r.x0) * unit, x1 = (g.left + r.x1) * unit;
      int y0 = (g.top - r.r1) * unit, y1 = (g.top - r.r0) * unit;
      points.insert(points.end(), {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
    }
    int last = 0;
    // Points are stored as steps from the one before, running on from one contour to the next, all
    // x before all y. A square from 0 to 1024 has x steps 0, 0, 1024, 0 and y steps 0, 1024, 0,
    // -1024.
    for (auto [x, y] : points) glyf.S16(x - last), last = x;
    last = 0;
    for (auto [x, y] : points) glyf.S16(y - last), last = y;
    glyf.PadTo4();

    // The bearing must equal the glyph's xMin, because the flags in head declare that the left
    // side bearing point is at x 0.
    lsbs.push_back(gx0);
    maxPoints = std::max(maxPoints, static_cast<int>(points.size()));
    maxContours = std::max(maxContours, static_cast<int>(rects.size()));
    // The first glyph with an outline sets the bounds outright; starting from 0 would hide a
    // smallest value above 0 or a largest one below it.
    minLsb = any ? std::min(minLsb, gx0) : gx0;
    minRsb = any ? std::min(minRsb, g.advance * unit - gx1) : g.advance * unit - gx1;
    maxExtent = std::max(maxExtent, gx1);
    xMin = any ? std::min(xMin, gx0) : gx0, yMin = any ? std::min(yMin, gy0) : gy0;
    xMax = any ? std::max(xMax, gx1) : gx1, yMax = any ? std::max(yMax, gy1) : gy1;
    any = true;
  }
  // loca needs one entry more than there are glyphs, to tell where the last one ends.
  loca.push_back(static_cast<std::uint32_t>(glyf.Size()));
  const int ascent = strike->ascent * unit, descent = strike->descent * unit;
  const int count = static_cast<int>(glyphs.size());

  Writer loc;
  for (std::uint32_t offset : loca) loc.U32(offset);

  Writer hmtx;
  // Every glyph gets a full record, so the count that hhea gives at its end is the glyph count.
  for (int g = 0; g < count; ++g) hmtx.U16(static_cast<unsigned>(advances[std::size_t(g)])), hmtx.S16(lsbs[std::size_t(g)]);

  Writer head;
  head.U32(0x00010000), head.U32(0x00010000);
  head.U32(0);  // the checksum adjustment, set at the end
  head.U32(0x5F0F3CF5);
  head.U16(0x0003);  // baseline at y 0, left side bearing at x 0
  head.U16(static_cast<unsigned>(unitsPerEm));
  head.Zeros(16);  // created, modified
  head.S16(xMin), head.S16(yMin), head.S16(xMax), head.S16(yMax);
  head.U16(bold ? 1 : 0);  // macStyle
  head.U16(6);             // lowestRecPPEM
  head.S16(2);             // fontDirectionHint
  head.S16(1);             // long offsets in loca
  head.S16(0);

  Writer hhea;
  hhea.U32(0x00010000);
  hhea.S16(ascent), hhea.S16(-descent), hhea.S16(0);
  hhea.U16(static_cast<unsigned>(maxAdvance));
  hhea.S16(minLsb), hhea.S16(minRsb), hhea.S16(maxExtent);
  hhea.S16(1), hhea.S16(0), hhea.S16(0);  // upright caret
  hhea.Zeros(8);
  hhea.S16(0);
  hhea.U16(static_cast<unsigned>(count));

  Writer maxp;
  maxp.U32(0x00010000);
  maxp.U16(static_cast<unsigned>(count));
  maxp.U16(static_cast<unsigned>(maxPoints)), maxp.U16(static_cast<unsigned>(maxContours));
  maxp.U16(0), maxp.U16(0);
  maxp.U16(2);  // zones
  maxp.Zeros(18);

  // OS/2, version 4: the source's character ranges, code pages and vendor.
  Reader source(os2_);
  // A source table shorter than 78 bytes counts as none: the ranges become 0 and the vendor four
  // blanks.
  int sourceVersion = os2_.size() >= 78 ? source.U16(0) : -1;
  auto sourceU32 = [&](std::size_t at) { return sourceVersion >= 0 ? source.U32(at) : 0u; };
  Writer os2;
  int average = 0, letters = 0;
  for (int a : advances)
    if (a > 0) average += a, ++letters;
  os2.U16(4);
  os2.S16(letters ? average / letters : 0);
  os2.U16(bold ? 700 : 400), os2.U16(5);
  os2.U16(0);  // installable: no embedding restrictions
  const int em = unitsPerEm;
  os2.S16(em * 65 / 100), os2.S16(em * 60 / 100), os2.S16(0), os2.S16(em * 14 / 100);  // subscript
  os2.S16(em * 65 / 100), os2.S16(em * 60 / 100), os2.S16(0), os2.S16(em * 48 / 100);  // superscript
  os2.S16(unit), os2.S16(ascent / 3);                                                   // strikeout
  os2.S16(0);
  os2.U8(2), os2.U8(11), os2.U8(bold ? 8 : 5), os2.Zeros(7);  // PANOSE: sans serif
  for (std::size_t at = 42; at < 58; at += 4) os2.U32(sourceU32(at));
  for (std::size_t at = 58; at < 62; ++at) os2.U8(sourceVersion >= 0 ? source.U8(at) : ' ');
  // Boldness is stated in several places that must agree: here, in the weight class, in macStyle
  // of head and in the style name.
  os2.U16(bold ? 0x20 : 0x40);
  const auto [firstChar, lastChar] = CharacterRange(cmap_);
  os2.U16(firstChar), os2.U16(lastChar);
  os2.S16(ascent), os2.S16(-descent), os2.S16(0);
  // These two are distances and both positive, while the descender in the line before and in hhea
  // is negative below the baseline.
  os2.U16(static_cast<unsigned>(ascent)), os2.U16(static_cast<unsigned>(descent));
  // Version 0 of the table ends before the code pages, so they are read from version 1 on only.
  os2.U32(sourceVersion >= 1 ? sourceU32(78) : 1u), os2.U32(sourceVersion >= 1 ? sourceU32(82) : 0u);
  os2.S16(0), os2.S16(0), os2.U16(0), os2.U16(0x20), os2.U16(1);

  Writer post;
  post.U32(0x00030000), post.U32(0);
  post.S16(-unit - unit / 2), post.S16(unit);  // the underline: one pixel, below the baseline row
  post.Zeros(20);

  // Never smoothed, never grid-fitted: the squares lie on the pixels already.
  Writer gasp;
  gasp.U16(1), gasp.U16(1), gasp.U16(0xFFFF), gasp.U16(0);

  const std::string style = bold ? "Bold" : "Regular";
  std::string postscript;
  // A PostScript name may hold neither blanks nor these delimiters: "My Face" in bold gives
  // MyFace-Bold.
  for (char c : family)
    if (c > ' ' && c < 127 && !std::strchr("[](){}<>/%", c)) postscript += c;
  std::vector<std::pair<int, std::vector<char>>> names = notices_;
  names.emplace_back(1, Utf16(family));
  names.emplace_back(2, Utf16(style));
  names.emplace_back(3, Utf16(family + " " + style));
  names.emplace_back(4, Utf16(bold ? family + " Bold" : family));
  names.emplace_back(5, Utf16("Version 1.0"));
  names.emplace_back(6, Utf16(postscript + "-" + style));
  // Name records must be in order of id, the other three keys being the same for all. The notices
  // have ids 0, 13 and 14, so they never clash with the six added here.
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Writer name;
  name.U16(0), name.U16(static_cast<unsigned>(names.size())), name.U16(static_cast<unsigned>(6 + 12 * names.size()));
  std::size_t stringOffset = 0;
  // Offsets count from the start of the string area, so the strings must be appended below in this
  // same order.
  for (const auto& [id, text] : names) {
    name.U16(3), name.U16(1), name.U16(0x409), name.U16(static_cast<unsigned>(id));
    name.U16(static_cast<unsigned>(text.size())), name.U16(static_cast<unsigned>(stringOffset));
    stringOffset += text.size();
  }
  for (const auto& entry : names) name.Bytes(entry.second);

  Writer cmap;
  // The source's mapping can be copied as it is because the new face keeps each letter at its old
  // glyph index.
  cmap.Bytes(cmap_);

  // The file: the table directory in tag order, each table on four bytes.
  std::vector<std::pair<std::string, Writer*>> all = {
      {"OS/2", &os2}, {"cmap", &cmap}, {"gasp", &gasp}, {"glyf", &glyf}, {"head", &head}, {"hhea", &hhea},
      {"hmtx", &hmtx}, {"loca", &loc},  {"maxp", &maxp}, {"name", &name}, {"post", &post}};
  Writer file;
  const unsigned n = static_cast<unsigned>(all.size());
  // The directory header wants the largest power of two within the table count: for 11 tables that
  // is 8, giving 128, 3 and 48.
  unsigned power = 1, log2 = 0;
  while (power * 2 <= n) power *= 2, ++log2;
  file.U32(0x00010000), file.U16(n), file.U16(power * 16), file.U16(log2), file.U16(n * 16 - power * 16);
  std::size_t directory = file.Size();
  // Room for the directory is taken first and filled in as each table lands, since its offset is
  // known only then.
  file.Zeros(16 * all.size());
  std::size_t headAt = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::vector<char>& table = all[i].second->Data();
    std::size_t at = file.Size();
    if (all[i].first == "head") headAt = at;
    file.Bytes(table);
    file.PadTo4();
    std::size_t entry = directory + 16 * i;
    for (int c = 0; c < 4; ++c) file.Data()[entry + c] = all[i].first[c];
    // Checksum and length cover the table without its padding, which is zeros and would not change
    // the sum.
    file.PutU32(entry + 4, Checksum(file.Data(), at, table.size()));
    file.PutU32(entry + 8, static_cast<std::uint32_t>(at));
    file.PutU32(entry + 12, static_cast<std::uint32_t>(table.size()));
  }
  // Must be the last write: it covers the whole file, directory included, while the adjustment in
  // head is still 0. The directory's checksum for head was also taken with that 0, as the format
  // asks.
  file.PutU32(headAt + 8, 0xB1B0AFBA - Checksum(file.Data(), 0, file.Size()));
  return std::move(file.Data());
}

// Smaller multiples are tried first and only a clearly smaller distance replaces the best, so a
// tie goes to the smaller multiple; the 1e-9 keeps rounding noise from deciding. With sizes 13, 16
// and 20 and a design size of 13, scale 1.25 wants 16.25 and takes 16 once, and scale 2 wants 26
// and takes 13 doubled. Without sizes ppem stays 0, for which OutlineFace gives an empty file.
StrikeChoice ChooseStrike(const std::vector<int>& sizes, int designPpem, double scale) {
  StrikeChoice best;
  double bestDistance = 0;
  const double wanted = designPpem * scale;
  for (int multiple = 1; multiple <= 8; ++multiple)
    for (int ppem : sizes) {
      double distance = std::abs(ppem * multiple - wanted);
      if (best.ppem == 0 || distance < bestDistance - 1e-9) best = {ppem, multiple}, bestDistance = distance;
    }
  return best;
}

} // namespace platform
