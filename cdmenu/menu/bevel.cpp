/*
 * Paints a two-pixel line pair and keeps its width equal to the parent's by filtering the parent's
 * resize events.
 */
#include "cdmenu/menu/bevel.h"

#include <QEvent>
#include <QPainter>

TBevel::TBevel(QWidget* parent) : QWidget(parent) {
  // Aligned to the top of its parent: follows the parent's width.
  if (parent) parent->installEventFilter(this);
}

void TBevel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawLine(0, 0, width() - 1, 0);
  p.setPen(Qt::white);
  p.drawLine(0, 1, width() - 1, 1);
}

bool TBevel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize)
    setGeometry(0, 0, parentWidget()->width(), height());
  // False passes the event on, so the parent still handles its own resize.
  return false;
}
