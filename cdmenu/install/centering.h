#pragma once
// Dialogs of the installer open in the middle of the screen, not of their owner.
#include <QScreen>
#include <QWidget>
#include <algorithm>

inline void CenterOnScreen(QWidget* dialog) {
  QScreen* screen = dialog->screen();
  if (!screen) return;
  QRect area = screen->geometry();
  QSize frame = dialog->frameGeometry().size();
  dialog->move(area.x() + std::max(0, (area.width() - frame.width()) / 2),
               area.y() + std::max(0, (area.height() - frame.height()) / 2));
}
