#pragma once
// The menu window as the player will see it, asked of the real window: its size,
// where the buttons and the bar's labels lie, how wide their captions are in the
// fonts the window uses, and which of those fonts this machine lacks.
#include <QPoint>
#include <string>
#include <vector>

#include "disccheck/checkoptions.h"
#include "disccheck/filecheck.h"
#include "disccheck/finding.h"

class TMainForm;
class TColorPanel;

namespace disccheck {

struct MenuButton {
  const char* section;
  TColorPanel* panel;
};

// The four buttons of a window, in the order the file usually lists them.
std::vector<MenuButton> MenuButtons(TMainForm& form);

// The pointer entering and leaving a button, as the window hears it. The pointer
// stands at the button's centre: HoverPoint, in the window's coordinates.
QPoint HoverPoint(const TColorPanel& button);
void HoverButton(TColorPanel& button);
void LeaveButton(TColorPanel& button);

// `screen` is the smallest screen the disc is meant for.
std::vector<Finding> CheckLayout(TMainForm& form, const Disc& disc, const ScreenSize& screen);

} // namespace disccheck
