// Raster faces drawn whole: the outline faces made from Wine's MS Sans Serif (its
// strikes of 13, 16 and 20 pixels) draw, on a screen that scales by 1 to 3, exactly
// the pixels of the strike chosen for that scale, each multiplied where no strike
// is near; bold overstrikes them; a broken file gives nothing and no crash.
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

#include "platform/rasterfont.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

const fs::path kWineFace = "/usr/share/wine/fonts/ms_sans_serif.ttf";

std::vector<char> WineFace() { return ReadFile<std::vector<char>>(kWineFace); }

TEST(RasterFont, ReadsTheStrikesOfWinesMsSansSerif) {
  const std::vector<char> file = WineFace();
  auto font = platform::RasterFont::Parse(file);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Family(), "MS Sans Serif");
  EXPECT_EQ(font->StrikeSizes(), (std::vector<int>{13, 16, 20}));
  // "I" of the 13-pixel strike: one column nine pixels high, three pixels of advance.
  QRawFont raw(QByteArray(file.data(), qsizetype(file.size())), 13);
  auto glyphs = font->StrikeGlyphs(13);
  const platform::RasterFont::Glyph& i = glyphs.at(raw.glyphIndexesForString("I").value(0));
  EXPECT_EQ(i.width, 1);
  EXPECT_EQ(i.height, 9);
  EXPECT_EQ(i.advance, 3);
  EXPECT_TRUE(font->StrikeGlyphs(14).empty());
}

TEST(RasterFont, ChoosesTheStrikeNearestTheScaledDesign) {
  struct Row {
    double scale;
    int ppem, multiple;
  };
  const Row rows[] = {{1, 13, 1},    {1.25, 16, 1}, {1.5, 20, 1}, {1.75, 20, 1},
                      {2, 13, 2},    {2.5, 16, 2},  {3, 13, 3},   {0.5, 13, 1}};
  for (const Row& row : rows) {
    platform::StrikeChoice choice = platform::ChooseStrike({13, 16, 20}, 13, row.scale);
    EXPECT_EQ(choice.ppem, row.ppem) << row.scale;
    EXPECT_EQ(choice.multiple, row.multiple) << row.scale;
  }
}

// The text as the strike draws it: each letter's pixels at the pen, the pen moved by
// the letter's advance, every pixel `multiple` screen pixels square; overstruck in
// bold. The baseline at `baseline` (in screen pixels).
QImage StrikeDrawing(const std::vector<platform::RasterFont::Glyph>& glyphs, const QList<quint32>& indexes,
                     int multiple, bool bold, QSize size, QPoint origin) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  int pen = 0;
  for (quint32 index : indexes) {
    const auto& g = glyphs.at(index);
    for (int r = 0; r < g.height; ++r)
      for (int x = 0; x < g.width; ++x) {
        if (!g.pixels[std::size_t(r) * g.width + x]) continue;
        for (int extra = 0; extra <= (bold ? 1 : 0); ++extra)
          for (int dy = 0; dy < multiple; ++dy)
            for (int dx = 0; dx < multiple; ++dx) {
              QPoint at = origin + QPoint((pen + g.left + x + extra) * multiple + dx, (r - g.top) * multiple + dy);
              if (image.rect().contains(at)) image.setPixel(at, qRgb(0, 0, 0));
            }
      }
    pen += g.advance + (bold ? 1 : 0);
  }
  return image;
}

TEST(RasterFont, OutlineFacesDrawTheStrikesPixelsAtEveryScale) {
  const std::vector<char> file = WineFace();
  const QByteArray fileBytes(file.data(), qsizetype(file.size()));
  auto font = platform::RasterFont::Parse(file);
  ASSERT_TRUE(font);
  const QString texts[] = {"Please choose the directory for installation.", "Local Disk (C:)",
                           "Durmask: The Lost Pass", "Install"};
  const int layoutEm = 11;
  for (double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
    platform::StrikeChoice choice = platform::ChooseStrike(font->StrikeSizes(), 13, scale);
    const auto glyphs = font->StrikeGlyphs(choice.ppem);
    QRawFont raw(fileBytes, choice.ppem);
    for (bool bold : {false, true}) {
      const std::string family = "Whole " + std::to_string(scale) + (bold ? " bold" : "");
      std::vector<char> face = font->OutlineFace(choice, scale, layoutEm, bold, family);
      int id = QFontDatabase::addApplicationFontFromData(QByteArray(face.data(), qsizetype(face.size())));
      ASSERT_GE(id, 0) << family;
      QFont drawn(QFontDatabase::applicationFontFamilies(id).value(0));
      drawn.setPixelSize(layoutEm);
      drawn.setBold(bold);
      drawn.setStyleStrategy(QFont::NoAntialias);
      drawn.setHintingPreference(QFont::PreferNoHinting);
      for (const QString& text : texts) {
        SCOPED_TRACE(family + ": " + text.toStdString());
        // Starting on a screen pixel: 4 layout pixels are whole screen pixels at
        // every scale of the table.
        const QPointF start(4, 16);
        QImage shot(int(std::ceil(320 * scale)), int(std::ceil(24 * scale)), QImage::Format_RGB32);
        shot.setDevicePixelRatio(scale);
        shot.fill(Qt::white);
        QPainter painter(&shot);
        painter.setFont(drawn);
        painter.setPen(Qt::black);
        painter.drawText(start, text);
        painter.end();
        shot.setDevicePixelRatio(1);
        QImage expected = StrikeDrawing(glyphs, raw.glyphIndexesForString(text), choice.multiple, bold, shot.size(),
                                        QPoint(int(std::lround(start.x() * scale)), int(std::lround(start.y() * scale))));
        int differ = 0;
        for (int y = 0; y < shot.height(); ++y)
          for (int x = 0; x < shot.width(); ++x) differ += (shot.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(differ, 0) << "pixels that differ from the strike's";
      }
    }
  }
}

// Cut files and bytes changed at random in the strikes' tables: nothing or a face,
// never a read outside the file (the suite runs under AddressSanitizer).
TEST(RasterFont, BrokenFilesGiveNothingOrAFace) {
  const std::vector<char> file = WineFace();
  for (std::size_t size : {std::size_t(0), std::size_t(11), std::size_t(200), std::size_t(12124), std::size_t(31600),
                           file.size() - 1}) {
    std::vector<char> cut(file.begin(), file.begin() + std::ptrdiff_t(size));
    auto font = platform::RasterFont::Parse(cut);
    if (!font) continue;
    for (int ppem : font->StrikeSizes()) font->OutlineFace({ppem, 1}, 1.5, 11, true, "Cut");
  }
  std::mt19937 random(36);
  for (int run = 0; run < 100; ++run) {
    std::vector<char> changed = file;
    for (int n = 0; n < 8; ++n) {
      // The strikes' tables lie from 12124 (EBDT) to 37948 (EBSC).
      std::size_t at = 12124 + random() % (37948 - 12124);
      changed[at] = static_cast<char>(random());
    }
    auto font = platform::RasterFont::Parse(changed);
    if (!font) continue;
    for (int ppem : font->StrikeSizes()) {
      std::vector<char> face = font->OutlineFace({ppem, 2}, 2, 11, run % 2 == 1, "Changed");
      if (!face.empty()) {
        EXPECT_TRUE(QRawFont(QByteArray(face.data(), qsizetype(face.size())), 11).isValid());
      }
    }
  }
}

} // namespace
