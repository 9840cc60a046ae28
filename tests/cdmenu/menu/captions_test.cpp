// How the menu draws its captions: "&" marks the underlined character in buttons and
// labels, and the bar's two labels are opaque, the publisher's over the game's.
#include <gtest/gtest.h>

#include <QPainter>

#include "cdmenu/menu/label.h"
#include "menufixture.h"

namespace {

// Pixels of `a` that differ from `b` (same size).
std::vector<QPoint> Differences(const QImage& a, const QImage& b) {
  std::vector<QPoint> points;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) points.emplace_back(x, y);
  return points;
}

TEST(CaptionTest, AmpersandUnderlinesTheNextCharacterAndDoubledStandsForItself) {
  // `underlined` counts in the shown text, not in the caption, and -1 means no underline. In "Save
  // &As" the marker itself is not drawn, which leaves the A at index 5.
  struct Row { const char* caption; const char* shown; int underlined; };
  const Row rows[] = {
      {"&Install", "Install", 0},
      {"Save &As", "Save As", 5},
      {"Rock && Roll", "Rock & Roll", -1},
      {"Plain", "Plain", -1},
  };
  QFont font("DejaVu Sans");
  font.setPixelSize(14);
  TColorPanel panel;
  panel.resize(160, 30);
  panel.SetColor(Qt::white);
  panel.SetFontColor(Qt::black);
  TLabel label;
  label.setAutoFillBackground(true);
  // The palette is built from a button colour and a window colour, and Qt derives the text colour
  // from them: black on this white window, the same as the pen of the plain drawing below.
  label.setPalette(QPalette(Qt::black, Qt::white));
  // The panel's text rectangle is fixed, one pixel inside its edges. The label's stays null
  // because its width follows the caption; the loop then takes the whole grabbed image.
  struct Kind { QWidget* widget; std::function<void(const QString&)> setCaption; QRect textRect; int flags; };
  const Kind kinds[] = {
      {&panel, [&](const QString& c) { panel.SetCaption(c); }, panel.rect().adjusted(1, 1, -1, -1),
       Qt::AlignCenter | Qt::TextSingleLine},
      {&label, [&](const QString& c) { label.SetCaption(c); }, {}, int(label.alignment()) | Qt::TextSingleLine},
  };
  const QFontMetrics metrics(font);
  for (const Kind& kind : kinds) {
    kind.widget->setFont(font);
    for (const Row& row : rows) {
      const std::string name = std::string(kind.widget->metaObject()->className()) + " \"" + row.caption + "\"";
      const QString shown = QString::fromUtf8(row.shown);
      kind.setCaption(row.caption);
      // The label fits itself to the text as shown, so an ampersand that only marks must add
      // nothing to the width.
      if (kind.widget == &label) {
        EXPECT_EQ(label.width(), metrics.size(Qt::TextSingleLine, shown).width()) << name;
      }
      const QImage drawn = kind.widget->grab().toImage();
      // What the widget shows, drawn plainly: its empty face and the shown text.
      kind.setCaption("");
      // An empty caption changes the label's width, so the earlier size is put back: Differences
      // compares pixel by pixel and needs two images of one size.
      if (kind.widget == &label) label.resize(drawn.size());
      QImage expected = kind.widget->grab().toImage();
      const QRect textRect = kind.textRect.isNull() ? expected.rect() : kind.textRect;
      {
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(textRect, kind.flags, shown);
      }
      const std::vector<QPoint> differences = Differences(drawn, expected);
      if (row.underlined < 0) {
        EXPECT_TRUE(differences.empty()) << name << ": drawn differently from " << row.shown;
        continue;
      }
      // Only the underline differs: below the baseline, under that character.
      EXPECT_FALSE(differences.empty()) << name << ": nothing underlined";
      // The same rectangle and flags put this text box where drawText put the text. The
      // character's span then lies between two advances, for "Save &As" those of "Save " and "Save
      // A", with one pixel of slack on either side.
      const QRect text = metrics.boundingRect(textRect, kind.flags, shown);
      const int left = text.x() + metrics.horizontalAdvance(shown.left(row.underlined)) - 1;
      const int right = text.x() + metrics.horizontalAdvance(shown.left(row.underlined + 1)) + 1;
      const int baseline = text.y() + metrics.ascent();
      for (const QPoint& p : differences) {
        EXPECT_TRUE(p.x() >= left && p.x() <= right && p.y() >= baseline - 1)
            << name << ": pixel " << p.x() << "," << p.y() << " outside the underline of character "
            << row.underlined << " (x " << left << ".." << right << ", y from " << baseline << ")";
        // One stray pixel is enough to report; without the break a misplaced line would give a
        // message for each of its pixels.
        if (HasFailure()) break;
      }
    }
  }
}

TEST_F(MenuTest, BarLabelsAreOpaqueInTheBarColourWithThePublisherOnTop) {
  // The game name grows from the left edge and the publisher name from the right, so forty wide
  // letters in each make them overlap. Without an overlap the counts below would prove nothing,
  // hence the ASSERT.
  const std::string wide(40, 'W');
  WriteIni("[GameName]\nCaption=" + wide + "\nFontColor=clRed\n[Editorname]\nCaption=" + wide +
           "\nFontColor=clBlue\n[BottomPanel]\nColor=clGray\n");
  Open();
  const QRect game = Label("GameName")->geometry(), editor = Label("EditorName")->geometry();
  ASSERT_TRUE(game.intersects(editor)) << "the captions do not meet";
  const QImage bar = Widget("BottomPanel")->grab().toImage();
  int redUnderEditor = 0, redElsewhere = 0, white = 0;
  for (int y = game.top(); y <= game.bottom(); ++y)
    for (int x = 0; x < bar.width(); ++x) {
      const QColor c = bar.pixelColor(x, y);
      // The limits are loose so that smoothed letter edges count too: red mixed half and half with
      // the gray bar is about (192, 64, 64) and still passes.
      if (c.red() > 160 && c.green() < 100 && c.blue() < 100) ++(editor.contains(x, y) ? redUnderEditor : redElsewhere);
      if ((game.contains(x, y) || editor.contains(x, y)) && c == QColor(Qt::white)) ++white;
    }
  EXPECT_EQ(redUnderEditor, 0) << "the game name shows through the publisher name";
  EXPECT_GT(redElsewhere, 0) << "the game name is not drawn";
  EXPECT_EQ(white, 0) << "a label is not in the bar's colour";
  EXPECT_EQ(bar.pixelColor(editor.right(), editor.bottom()), QColor(0x80, 0x80, 0x80));
}

} // namespace
