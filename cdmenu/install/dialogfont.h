#pragma once
// The installer's dialogs in the design font (cdmenu/design/designfont.h). Their
// sizes are the design's; a fixed text that the face drawn would run past its
// control is condensed to fit it instead.
#include <QWidget>
#include <initializer_list>

#include "cdmenu/design/designfont.h"

inline void UseDesignFont(QWidget* dialog, std::initializer_list<QWidget*> fixedTexts) {
  dialog->setFont(DesignFont());
  for (QWidget* control : fixedTexts) FitFixedText(control);
}
