#include "cdmenu/menu/colorpanel.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "cdmenu/config/designfont.h"

#include "platform/msgbox.h"

namespace {
const QColor kButtonFace(0xC0, 0xC0, 0xC0);
const QColor kHighlight(0xFF, 0xFF, 0xFF);
const QColor kShadow(0x80, 0x80, 0x80);
} // namespace

TColorPanel::TColorPanel(QWidget* owner) : QWidget(owner), color_(kButtonFace), fontColor_(Qt::black) {
  resize(185, 41);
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
  AlignTextToPixels(p, rect().adjusted(1, 1, -1, -1), flags, caption_);
  p.drawText(rect().adjusted(1, 1, -1, -1), flags, caption_);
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
  pressed_ = event->button() == Qt::LeftButton;
}

void TColorPanel::mouseReleaseEvent(QMouseEvent* event) {
  // A click is a press and a release of the left button inside the panel.
  bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click && OnClick) platform::RunHandler([this] { OnClick(this); });
}
