#pragma once
// Raster faces drawn as Windows draws them. A raster face (here a TrueType file
// with bitmap strikes and no outlines, as Wine's MS Sans Serif is) has letters at a
// few pixel sizes only. Windows draws it at other sizes with the pixels of a strike
// multiplied, and in bold by overstriking each letter one pixel to its right; Qt
// draws a strike at its own size only, on a screen that scales by 1.25 or 2 too,
// and never in bold. Here a strike becomes an outline face whose letters are the
// strike's pixels as squares: drawn unsmoothed at the size it is made for, every
// square fills whole screen pixels, and the face takes bold and slant as any other.
// The parser takes the file's bytes and gives nothing for a file it cannot use or
// that has outlines of its own.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A strike and how many screen pixels each of its pixels takes, for a screen that
// scales the design by `scale`: the one whose letters come nearest to `designPpem`
// times `scale` in height (at equal distance, the strike drawn at its own size).
struct StrikeChoice {
  int ppem = 0;
  int multiple = 1;
};
StrikeChoice ChooseStrike(const std::vector<int>& sizes, int designPpem, double scale);

class RasterFont {
public:
  static std::optional<RasterFont> Parse(std::span<const char> file);

  // The strikes' sizes in pixels per em, smallest first.
  std::vector<int> StrikeSizes() const;

  // A TrueType file of an outline face named `family`, made from a strike for a
  // screen that scales by `scale` and text laid out at `layoutEm` pixels per em: the
  // strike's pixels are squares of `choice.multiple` screen pixels each, drawn
  // whole where the text starts on a screen pixel. `bold` overstrikes each letter
  // one pixel to its right, one pixel wider, as Windows bolds a raster face. Empty
  // when there is no such strike.
  std::vector<char> OutlineFace(const StrikeChoice& choice, double scale, int layoutEm, bool bold,
                                const std::string& family) const;

  // The face's family name (empty when the file names none).
  std::string Family() const { return family_; }

  struct Glyph {
    int width = 0, height = 0;
    int left = 0;  // from the pen position to the first column
    int top = 0;   // from the baseline up to the top of the first row
    int advance = 0;
    std::vector<bool> pixels;  // rows from the top, `width` each
  };
  // The letters of the strike of `ppem` pixels, by glyph index (empty where the
  // strike lacks one); empty when there is no such strike.
  std::vector<Glyph> StrikeGlyphs(int ppem) const;

private:
  struct Subtable {
    int first, last, indexFormat, imageFormat;
    std::size_t index;      // the index subtable's offset in the file
    std::size_t imageData;  // its first image's offset in the file
  };
  struct Strike {
    int ppem, ascent, descent;
    std::vector<Subtable> subtables;
  };
  std::vector<char> file_;
  std::vector<Strike> strikes_;
  std::string family_;
  std::vector<char> cmap_;
  std::vector<char> os2_;
  std::vector<std::pair<int, std::vector<char>>> notices_;  // name id, UTF-16BE text
  int glyphCount_ = 0;
  int sourceUnitsPerEm_ = 0;
  std::vector<int> sourceAdvances_;  // in the source's units, by glyph

  const Strike* FindStrike(int ppem) const;
};

} // namespace platform
