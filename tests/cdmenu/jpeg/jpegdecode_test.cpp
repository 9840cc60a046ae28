// The decode into a BMP byte stream, with djpeg (same library) as the reference:
// djpeg's BMP writer produces exactly the stream the picture control must load.
#include <gtest/gtest.h>

#include <stdexcept>

#include "cdmenu/jpeg/jpegdecode.h"
#include "jpegtestutil.h"

using namespace jpegtest;

namespace {

// One setting said twice: as arguments for djpeg and as options for the decoder. Both halves must
// mean the same, or the comparison fails although the decoder is right.
struct OptionSet {
  const char* name;
  std::vector<std::string> djpegArgs;  // -fast last: in djpeg a later option overrides it
  JpegOptions options;
};

// Sets the three choices that most rows vary; the other fields keep the defaults of JpegOptions.
JpegOptions Opt(TNumOfColors colors, TDCTMethod dct = TDCTMethod::Integ,
                TDither dither = TDither::FS) {
  JpegOptions o;
  o.numOfColors = colors;
  o.dctMethod = dct;
  o.dither = dither;
  return o;
}

// Changes a copy, as o is taken by value, so a row can set a field that Opt has no parameter for
// and still be written as one expression.
template <class F>
JpegOptions With(JpegOptions o, F change) {
  change(o);
  return o;
}

std::vector<OptionSet> OptionSets() {
  using enum TNumOfColors;
  return {
      {"true colour", {}, Opt(TrueColor)},
      {"256 colours (the window's settings)", {"-colors", "256"}, Opt(_256)},
      {"16 colours", {"-colors", "16"}, Opt(_16)},
      {"one pass", {"-colors", "256", "-onepass"}, With(Opt(_256), [](auto& o) { o.onePass = true; })},
      {"no dither", {"-colors", "256", "-dither", "none"}, Opt(_256, TDCTMethod::Integ, TDither::None)},
      {"ordered dither", {"-colors", "16", "-dither", "ordered"}, Opt(_16, TDCTMethod::Integ, TDither::Ordered)},
      {"fast DCT", {"-dct", "fast"}, Opt(TrueColor, TDCTMethod::FastInteg)},
      {"float DCT", {"-colors", "256", "-dct", "float"}, Opt(_256, TDCTMethod::FloatingPoint)},
      {"grey", {"-grayscale"}, With(Opt(TrueColor), [](auto& o) { o.grayScale = true; })},
      {"grey 16", {"-grayscale", "-colors", "16"}, With(Opt(_16), [](auto& o) { o.grayScale = true; })},
      {"no smoothing", {"-nosmooth"}, With(Opt(TrueColor), [](auto& o) { o.noSmooth = true; })},
      {"fast true colour", {"-fast"}, With(Opt(TrueColor), [](auto& o) { o.fastProcessing = true; })},
      {"fast overrides float DCT and FS dither",
       {"-colors", "256", "-fast"},
       With(Opt(_256, TDCTMethod::FloatingPoint, TDither::FS), [](auto& o) { o.fastProcessing = true; })},
  };
}

const char* const kImages[] = {
    "rgb.jpg",      "grey.jpg",     "progressive.jpg", "arithmetic.jpg", "restart.jpg",
    "s444.jpg",     "s422.jpg",     "one.jpg",         "seven.jpg",      "density0.jpg",
    "density1.jpg", "density2.jpg", "comments.jpg",    "comment-len0.jpg"};

// 14 images with 13 option sets give 182 comparisons; the trace names the pair that failed.
TEST(JpegDecode, MatchesDjpegByteForByte) {
  for (const char* image : kImages) {
    const Bytes jpeg = FixtureBytes(image);
    for (const OptionSet& set : OptionSets()) {
      SCOPED_TRACE(std::string(image) + " / " + set.name);
      const Bytes expected = Djpeg(set.djpegArgs, Fixture(image));
      // Guards the comparison: if djpeg had produced nothing, an empty result from the decoder
      // would count as equal.
      EXPECT_FALSE(expected.empty());
      Bytes actual;
      // An exception is recorded here and leaves actual empty, so the loop carries on with the
      // other pairs.
      EXPECT_NO_THROW(actual = DecodeJpegToBmp(jpeg, set.options));
      EXPECT_EQ(actual.size(), expected.size());
      // Compared inside EXPECT_TRUE so that a mismatch does not print two whole byte streams.
      EXPECT_TRUE(actual == expected);
    }
  }
}

// The BMP layout itself, independent of the reference.
TEST(JpegDecode, BmpLayout) {
  using enum TNumOfColors;
  struct Row {
    const char* image;
    JpegOptions options;
    // The pixel offset is 14 bytes of file header plus 40 of info header, 54 in all; an 8-bit
    // picture adds 256 colour entries of 4 bytes, giving 1078. Rows are padded to a multiple of 4:
    // a size of 112 * 23 comes from 37 pixels of 3 bytes, 111 rounded up to 112, on 23 rows.
    // Densities become dots per metre, so 28 per centimetre is 2800.
    unsigned bits, offset, fileSize, xPpm, yPpm;
  } rows[] = {
      // 640 x 400, 8-bit: rows need no padding.
      {"wide.jpg", Opt(_256), 8, 1078, 1078 + 640 * 400, 0, 0},
      // 7 x 3, 24-bit: 21 data bytes, 3 pad bytes per row.
      {"seven.jpg", Opt(TrueColor), 24, 54, 54 + 24 * 3, 0, 0},
      // 7 x 3, 8-bit: 1 pad byte per row.
      {"seven.jpg", Opt(_16), 8, 1078, 1078 + 8 * 3, 0, 0},
      {"density2.jpg", Opt(TrueColor), 24, 54, 54 + 112 * 23, 2800, 2800},
      // Dots per centimetre, 28 across and 59 down.
      {"density2xy.jpg", Opt(TrueColor), 24, 54, 54 + 112 * 23, 2800, 5900},
      {"density1.jpg", Opt(TrueColor), 24, 54, 54 + 112 * 23, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.image) + " " + std::to_string(row.bits) + " bits");
    const Bytes bmp = DecodeJpegToBmp(FixtureBytes(row.image), row.options);
    EXPECT_GE(bmp.size(), 54u);
    // The checks below read fixed offsets within the first 54 bytes. A shorter stream skips them,
    // while the remaining rows are still tested.
    if (bmp.size() < 54) continue;
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(bmp.size(), row.fileSize);
    EXPECT_EQ(LE32(bmp, 2), row.fileSize);
    EXPECT_EQ(LE32(bmp, 10), row.offset);
    // The bit count is a 16-bit field; its low byte is enough for 8 and 24.
    EXPECT_EQ(bmp[28], row.bits);
    EXPECT_EQ(LE32(bmp, 38), row.xPpm);
    EXPECT_EQ(LE32(bmp, 42), row.yPpm);
    // The count of colours used is 256 for each 8-bit picture, the 16-colour one included, and 0
    // for 24 bits, which has no table.
    EXPECT_EQ(LE32(bmp, 46), row.bits == 8 ? 256u : 0u);
  }
}

TEST(JpegDecode, ColourTables) {
  JpegOptions grey = Opt(TNumOfColors::TrueColor);
  // Grey wins over true colour: the output becomes 8-bit with a colour table.
  grey.grayScale = true;
  const Bytes ramp = DecodeJpegToBmp(FixtureBytes("rgb.jpg"), grey);
  for (unsigned i = 0; i < 256; i++) {
    // The table starts right after the 54 header bytes, with entries of blue, green, red and a
    // zero byte. Read as little-endian, grey level 5 is 0x00050505.
    const std::uint32_t entry = LE32(ramp, 54 + 4 * i);
    ASSERT_EQ(entry, i | i << 8 | i << 16) << "grey ramp entry " << i;
  }

  // 16 colours: the rest of the 256 entries are zero, and all 256 count as used.
  const Bytes sixteen = DecodeJpegToBmp(FixtureBytes("wide.jpg"), Opt(TNumOfColors::_16));
  EXPECT_EQ(LE32(sixteen, 46), 256u);
  // ASSERT stops at the first wrong entry instead of reporting up to 240 of them.
  for (unsigned i = 16; i < 256; i++) ASSERT_EQ(LE32(sixteen, 54 + 4 * i), 0u) << "entry " << i;

  // A grey file quantized: its entries are grey levels (blue = green = red).
  const Bytes greyMap = DecodeJpegToBmp(FixtureBytes("grey.jpg"), Opt(TNumOfColors::_256));
  for (unsigned i = 0; i < 256; i++) {
    const std::uint8_t* e = greyMap.data() + 54 + 4 * i;
    ASSERT_TRUE(e[0] == e[1] && e[1] == e[2] && e[3] == 0) << "entry " << i;
  }
}

TEST(JpegDecode, CommentsOfAnyLengthAreSkipped) {
  const JpegOptions options = Opt(TNumOfColors::TrueColor);
  // The commented files hold the same picture as rgb.jpg, so their decoded streams must equal this
  // one in full.
  const Bytes plain = DecodeJpegToBmp(FixtureBytes("rgb.jpg"), options);
  for (const char* image : {"comments.jpg", "comment-len0.jpg", "comment-len1.jpg"}) {
    SCOPED_TRACE(image);
    EXPECT_TRUE(DecodeJpegToBmp(FixtureBytes(image), options) == plain);
  }
}

TEST(JpegDecode, FailuresCarryTheLibraryMessage) {
  const Bytes rgb = FixtureBytes("rgb.jpg");
  JpegOptions trueColor = Opt(TNumOfColors::TrueColor);
  struct Row {
    const char* what;
    Bytes jpeg;
    JpegOptions options;
    // The text must match exactly. A row with default options asks for 256 colours, which takes
    // two passes and so needs the library's own buffer besides the output; that is why a picture
    // may pass the output limit and still be refused with a different message.
    std::string message;
  } rows[] = {
      {"cut inside its data", FixtureBytes("truncated.jpg"), {}, "Premature end of JPEG file"},
      {"comment past the end", FixtureBytes("comment-past-end.jpg"), {}, "Premature end of JPEG file"},
      {"not a JPEG file", FixtureBytes("not-jpeg.jpg"), {}, "Not a JPEG file: starts with 0x89 0x50"},
      {"SOI and EOI only", FixtureBytes("no-image.jpg"), {}, "JPEG datastream contains no image"},
      {"empty", Bytes{}, {}, "Empty input file"},
      {"CMYK", FixtureBytes("cmyk.jpg"), {}, "BMP output must be grayscale or RGB"},
      {"CMYK true colour", FixtureBytes("cmyk.jpg"), trueColor, "BMP output must be grayscale or RGB"},
      // Over the memory budget: refused before anything large is allocated.
      {"60000 x 60000, 8-bit", FixtureBytes("huge-header.jpg"), {}, "Insufficient memory (case 0)"},
      {"60000 x 60000, 24-bit (over the 32-bit size field)", FixtureBytes("huge-header.jpg"),
       trueColor, "Insufficient memory (case 0)"},
      // The BMP fits the budget but the library's two-pass buffer does not.
      {"20000 x 20000, two-pass", WithFrameSize(rgb, 20000, 20000), {}, "Backing store not supported"},
      // Found by fuzzing: each part fits alone, the stream and the library's buffers
      // together do not.
      {"4119 x 65317, two-pass", FixtureBytes("budget-stream.jpg"), {}, "Backing store not supported"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Caught by hand because the text is checked as well as the type. An exception of an unrelated
    // type is not caught here and fails the test.
    try {
      DecodeJpegToBmp(row.jpeg, row.options);
      ADD_FAILURE() << "no exception";
    } catch (const EJPEGException& e) {
      EXPECT_EQ(std::string(e.what()), row.message);
    }
  }
}

TEST(JpegDecode, ProgressRule) {
  struct Row {
    const char* image;
    int step;
    // The handler is called once for each new whole percentage that is a multiple of the step.
    // With 3 rows the percentages are 33, 66 and 100, and only 100 divides by 10. With step 7 the
    // last report is 98, as 100 is no multiple of 7. The 0 percent of the first rows of tall.jpg
    // is not reported.
    std::vector<int> expected;
  } rows[] = {
      {"tall.jpg", 10, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},        // 479 rows
      {"tall.jpg", 7, {7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 91, 98}},
      {"seven.jpg", 10, {100}},                                          // 3 rows: 33, 66, 100
      {"seven.jpg", 0, {33, 66, 100}},                                   // a step below 1 counts as 1
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.image) + " step " + std::to_string(row.step));
    JpegOptions options = Opt(TNumOfColors::TrueColor);
    options.progressStep = row.step;
    std::vector<int> seen;
    DecodeJpegToBmp(FixtureBytes(row.image), options, [&](int percent) { seen.push_back(percent); });
    EXPECT_EQ(seen, row.expected);
  }
}

// The handler runs in the middle of a decode; what it throws must end the decode and reach the
// caller, not be swallowed. tall.jpg has enough rows for the handler to be called for certain.
TEST(JpegDecode, ProgressHandlerExceptionPassesThrough) {
  EXPECT_THROW(DecodeJpegToBmp(FixtureBytes("tall.jpg"), JpegOptions{},
                               [](int) { throw std::runtime_error("stop"); }),
               std::runtime_error);
}

}  // namespace
