#include "cdmenu/design/designfont.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocumentFragment>
#include <algorithm>

namespace {

// The narrowest a fixed text is condensed to, in percent of the face's width.
constexpr int kNarrowestStretch = 50;

// The font's height in pixels at the design's 96 pixels per inch.
qreal DesignPixels(const QFont& font) {
  return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
}

// Width in pixels of a fixed text as a label or button draws it ("&" underlines
// the next letter).
int FixedTextWidth(const QFont& font, const QString& text) {
  return QFontMetrics(font).size(Qt::TextSingleLine | Qt::TextShowMnemonic, text).width();
}

// The letters of a label or button; rich text counts by its letters.
QString FixedText(const QWidget* widget) {
  if (auto* label = qobject_cast<const QLabel*>(widget)) {
    bool rich = label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text();
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  return {};
}

// The room a widget gives its text: a label's contents, a button's label area.
int TextRoom(const QWidget* widget) {
  if (auto* button = qobject_cast<const QPushButton*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
  }
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->contentsRect().width() - 2 * label->margin();
  return widget->width();
}

} // namespace

QFont DesignFont() {
  QFont font;
  font.setFamilies({kDesignFace, kArialTwin});
  font.setPointSize(kDesignPointSize);
  return font;
}

QFont CreditFont() {
  QFont font;
  font.setFamilies({kCreditFace, kArialTwin});
  font.setPointSize(kDesignPointSize);
  font.setBold(true);
  return font;
}

bool DesignFaceHasSize(const QFont& sized) {
  if (QFontDatabase::isSmoothlyScalable(kDesignFace)) return true;
  qreal pixels = DesignPixels(sized);
  return pixels >= 10 && pixels <= 12.5;
}

QString FallbackFace(const QFont& sized) { return DesignFaceHasSize(sized) ? kDesignFace : kArialTwin; }

QStringList CaptionFaces(const QString& face, const QFont& sized) {
  QStringList faces;
  if (face.compare(kDesignFace, Qt::CaseInsensitive) != 0 || DesignFaceHasSize(sized)) faces << face;
  QString fallback = FallbackFace(sized);
  if (!faces.contains(fallback, Qt::CaseInsensitive)) faces << fallback;
  return faces;
}

void FitFixedText(QWidget* widget) {
  const QString text = FixedText(widget);
  const int room = TextRoom(widget);
  QFont font = widget->font();
  int width = FixedTextWidth(font, text);
  if (width <= room) return;
  // Letters hinted across their width would snap to whole pixels and narrow in
  // jumps; hinted in height alone they narrow evenly. A first guess in proportion,
  // then narrower until the text fits.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  for (int stretch = std::max(kNarrowestStretch, 100 * room / width);; --stretch) {
    font.setStretch(stretch);
    if (stretch == kNarrowestStretch || FixedTextWidth(font, text) <= room) break;
  }
  widget->setFont(font);
}
