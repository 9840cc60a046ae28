#pragma once
// Where the programs' windows open: the menu window and the installer's dialogs
// open in the middle of the screen (not of their owner), as the design's forms ask
// for it (Position poScreenCenter).
class QWidget;

namespace platform {

// Moves `window` so that its frame lies in the middle of its screen (the primary
// screen before it has one); never above or left of the screen's top left corner
// when it is larger than the screen. Before the window is shown its frame is its
// client area.
void CenterOnScreen(QWidget* window);

} // namespace platform
