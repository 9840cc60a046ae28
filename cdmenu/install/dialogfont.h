#pragma once
// The installer's dialogs are designed for "MS Sans Serif" 8 pt. Where that face is
// missing, a condensed sans face keeps the captions within their designed widths
// (the wide default sans would cut them off); labels that size themselves to their
// caption are sized again for the face actually used.
#include <QFont>
#include <QLabel>
#include <QWidget>
#include <initializer_list>

inline void UseDesignFont(QWidget* dialog, std::initializer_list<QLabel*> autoSizedLabels) {
  QFont font = dialog->font();
  font.setFamilies({"MS Sans Serif", "DejaVu Sans Condensed", "Liberation Sans", "DejaVu Sans"});
  dialog->setFont(font);
  for (QLabel* label : autoSizedLabels) {
    label->setFixedHeight(label->height());
    label->adjustSize();
  }
}
