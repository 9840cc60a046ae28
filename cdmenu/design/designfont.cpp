#include "cdmenu/design/designfont.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>

#include "platform/fonts.h"

namespace {

// The narrowest a fixed text is condensed to, in percent of the face's width.
constexpr int kNarrowestStretch = 50;

// The font's height in pixels at the design's 96 pixels per inch.
qreal DesignPixels(const QFont& font) {
  return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
}

// Whether Wine's MS Sans Serif has a size for this font: its one strike, 13 pixels
// from top to bottom, draws 8 and 9 pt.
bool StrikeHasSize(const QFont& sized) {
  const qreal pixels = DesignPixels(sized);
  return pixels >= 10 && pixels <= 12.5;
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

// Another face than one drawn whole, drawn as usual: also where `font` came from
// one drawn whole, or a widget would take that one's rendering from its parent.
void DrawAsUsual(QFont& font) {
  font.setStyleStrategy(QFont::PreferDefault);
  font.setHintingPreference(QFont::PreferDefaultHinting);
}

// Labels' and buttons' texts (which the style draws) aligned to the screen's pixels.
class PixelAlignedTextStyle : public QProxyStyle {
public:
  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                    const QString& text, QPalette::ColorRole role) const override {
    painter->save();
    AlignTextToPixels(*painter, rect, flags, text);
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
    painter->restore();
  }
};

} // namespace

QFont DesignFont() {
  QFont font;
  font.setFamilies({kDesignFace, kArialTwin});
  font.setPointSize(kDesignPointSize);
  DrawDesignFaceWhole(font);
  return font;
}

void DrawDesignFaceWhole(QFont& font) {
  QScreen* screen = QGuiApplication::primaryScreen();
  const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96;
  // Other sizes of it come from a scalable MS Sans Serif of the system, drawn as usual.
  if (!StrikeHasSize(font) || !platform::DrawInRasterFace(font, qRound(kDesignPointSize * dpi / 72)))
    DrawAsUsual(font);
}

QFont CreditFont() {
  QFont font;
  font.setFamilies({kCreditFace, kArialTwin});
  font.setPointSize(kDesignPointSize);
  font.setBold(true);
  DrawAsUsual(font);
  return font;
}

bool DesignFaceHasSize(const QFont& sized) {
  return QFontDatabase::isSmoothlyScalable(kDesignFace) || StrikeHasSize(sized);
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
  if (platform::IsRasterFace(font) && widget->parentWidget()) {
    const int wider = widget->width() + width - room;
    if (widget->x() + wider <= widget->parentWidget()->width()) {
      widget->resize(wider, widget->height());
      return;
    }
  }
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

void AlignTextToPixels(QPainter& painter, const QRectF& rect, int flags, const QString& text) {
  if (!platform::IsRasterFace(painter.font())) return;
  const qreal width =
      QFontMetricsF(painter.font()).size(Qt::TextSingleLine | (flags & Qt::TextShowMnemonic), text).width();
  qreal x = rect.left();
  if (flags & Qt::AlignRight)
    x = rect.right() - width;
  else if (flags & Qt::AlignHCenter)
    x = rect.left() + (rect.width() - width) / 2;
  // Just right of the pixel the text would begin in: where it begins already at a
  // whole scale, and its layout's 1/64 steps never carry it past the pixel's end.
  const QTransform& device = painter.deviceTransform();
  const qreal start = device.map(QPointF(x, 0)).x();
  if (device.m11() > 0) painter.translate((std::floor(start) + 1.0 / 16 - start) / device.m11(), 0);
}

void AlignDialogTextsToPixels(QWidget* dialog) {
  auto* style = new PixelAlignedTextStyle;
  style->setParent(dialog);
  for (QWidget* child : dialog->findChildren<QWidget*>())
    if (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child)) child->setStyle(style);
}
