#include "cdmenu/menu/colorpanel.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "cdmenu/design/designfont.h"
#include "cdmenu/menu/menuaccessible.h"
#include "platform/msgbox.h"

namespace {
const QColor kButtonFace(0xC0, 0xC0, 0xC0);
const QColor kHighlight(0xFF, 0xFF, 0xFF);
const QColor kShadow(0x80, 0x80, 0x80);
} // namespace

TColorPanel::TColorPanel(QWidget* owner) : QWidget(owner), color_(kButtonFace), fontColor_(Qt::black) {
  resize(185, 41);
  setFocusPolicy(Qt::ClickFocus);
  InstallMenuAccessibility();
  if (owner) window()->installEventFilter(this);
}

void TColorPanel::SetColor(const QColor& color) {
  if (color_ == color) return;
  color_ = color;
  update();
}

void TColorPanel::SetCaption(const QString& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  update();
}

void TColorPanel::SetFontColor(const QColor& color) {
  if (fontColor_ == color) return;
  fontColor_ = color;
  update();
}

void TColorPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  p.fillRect(rect(), color_);
  // Raised outer bevel, one pixel: light along the top and left, shadow along the
  // bottom and right.
  p.setPen(kHighlight);
  p.drawLine(0, 0, w - 1, 0);
  p.drawLine(0, 0, 0, h - 1);
  p.setPen(kShadow);
  p.drawLine(0, h - 1, w - 1, h - 1);
  p.drawLine(w - 1, 0, w - 1, h - 1);
  p.setPen(fontColor_);
  p.setFont(font());
  const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
  // The caption alone is shifted onto the screen's pixels; the cue is drawn on them.
  p.save();
  AlignTextToPixels(p, rect().adjusted(1, 1, -1, -1), flags, caption_);
  p.drawText(rect().adjusted(1, 1, -1, -1), flags, caption_);
  p.restore();
  if (focusCueShown_ && hasFocus()) DrawFocusCue(p);
}

// Windows' focus rectangle: every other pixel of a rectangle inside the bevel, in
// the button colour's inverse, so that it shows on any colour.
void TColorPanel::DrawFocusCue(QPainter& painter) const {
  const QRect cue = rect().adjusted(3, 3, -3, -3);
  if (cue.width() < 1 || cue.height() < 1) return;
  const QColor dots = QColor::fromRgb(color_.rgb() ^ 0xFFFFFF);
  auto dot = [&](int x, int y) {
    if ((x + y) % 2 == 0) painter.fillRect(x, y, 1, 1, dots);
  };
  for (int x = cue.left(); x <= cue.right(); ++x) {
    dot(x, cue.top());
    dot(x, cue.bottom());
  }
  for (int y = cue.top() + 1; y < cue.bottom(); ++y) {
    dot(cue.left(), y);
    dot(cue.right(), y);
  }
}

void TColorPanel::SetFocusCueShown(bool shown) {
  if (focusCueShown_ == shown) return;
  focusCueShown_ = shown;
  if (hasFocus()) update();
}

void TColorPanel::focusInEvent(QFocusEvent*) {
  if (focusCueShown_) update();
}

void TColorPanel::focusOutEvent(QFocusEvent*) {
  if (focusCueShown_) update();
}

void TColorPanel::enterEvent(QEnterEvent*) { SetHovered(true); }

void TColorPanel::leaveEvent(QEvent*) { SetHovered(false); }

void TColorPanel::SetHovered(bool hovered) {
  if (hovered == hovered_) return;
  hovered_ = hovered;
  const TNotifyEvent& handler = hovered ? OnMouseEnter : OnMouseLeave;
  if (handler) platform::RunHandler([this, &handler] { handler(this); });
}

void TColorPanel::FollowPointer() {
  const QPoint pointer = QCursor::pos();
  QWidget* top = QApplication::widgetAt(pointer);
  QWidget* modal = QApplication::activeModalWidget();
  SetHovered(isVisible() && (!modal || modal == window()) && (top == this || isAncestorOf(top)) &&
             rect().contains(mapFromGlobal(pointer)));
}

bool TColorPanel::eventFilter(QObject* watched, QEvent* event) {
  // After the modal window has gone from the screen.
  if (watched == window() && event->type() == QEvent::WindowUnblocked)
    QTimer::singleShot(0, this, &TColorPanel::FollowPointer);
  return QWidget::eventFilter(watched, event);
}

void TColorPanel::mousePressEvent(QMouseEvent* event) {
  // Pressing another button while the left one is held clears the flag, so that left release is no
  // click.
  pressed_ = event->button() == Qt::LeftButton;
}

void TColorPanel::mouseReleaseEvent(QMouseEvent* event) {
  // A click is a press and a release of the left button inside the panel.
  bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) Click();
}

void TColorPanel::Click() {
  if (OnClick) platform::RunHandler([this] { OnClick(this); });
}
