#pragma once
// Where the programs' windows open and how a fixed dialog is framed: the menu window
// and the installer's dialogs open in the middle of the screen (not of their owner),
// as the design's forms ask for it (Position poScreenCenter); a fixed-size dialog has
// no minimise or maximise box.
class QWidget;

namespace platform {

// Moves `window` so that its frame lies in the middle of its screen (the primary
// screen before it has one); never above or left of the screen's top left corner
// when it is larger than the screen. Before the window is shown its frame is its
// client area.
void CenterOnScreen(QWidget* window);

// Window hints of a fixed-size dialog: a title bar with a close box where
// `closable`, no minimise or maximise box. Set before the dialog is shown; a dialog
// with an owner stays above it. A window manager that minimises the dialog all the
// same (some ignore the hint) sees it come back at once, with its owners.
void SetFixedDialogHints(QWidget* dialog, bool closable);

} // namespace platform
