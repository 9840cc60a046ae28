#include "cdmenu/menu/label.h"

#include <QPainter>

#include "cdmenu/menu/mnemonic.h"

namespace {
constexpr int kTextFlags = Qt::TextSingleLine | Qt::TextShowMnemonic;
} // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void TLabel::SetCaption(const QString& caption) {
  setText(caption);
  setAccessibleName(ShownCaption(caption));
  QFontMetrics metrics(font());
  int width = metrics.size(kTextFlags, caption).width();
  int right = x() + this->width();
  bool rightAligned = alignment() & Qt::AlignRight;
  setGeometry(rightAligned ? right - width : x(), y(), width, metrics.height());
}

void TLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(rect(), int(alignment()) | kTextFlags, text());
}
