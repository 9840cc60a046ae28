#pragma once
// The menu window as the player will see it, asked of the real window: its size,
// where the buttons and the bar's labels lie, how wide their captions are in the
// fonts the window uses, and which of those fonts this machine lacks.
#include <string>
#include <vector>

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

std::vector<Finding> CheckLayout(TMainForm& form, const Disc& disc);

} // namespace disccheck
