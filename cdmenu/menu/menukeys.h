#pragma once
// The menu's keys, as a Windows dialog takes them. Tab, Down and Right move the
// focus to the next button in the order the buttons stand on the window (top to
// bottom, then left to right), Shift+Tab, Up and Left to the one before, wrapping
// round; with no button focused yet the first goes to the first button and the
// others to the last. Return, Enter or Space presses the focused button as a click
// does. A caption's marked letter, with or without Alt, presses its button (where
// several captions mark the same letter it moves the focus among them instead).
// Buttons that lie wholly outside the window are passed over.
//
// Until the first of these keys no button has the focus and none draws a focus cue,
// so that the window looks as it does without keys; from then on the focused one
// draws its cue.
#include <QObject>
#include <QPointer>
#include <vector>

#include "cdmenu/menu/colorpanel.h"

class MenuKeys : public QObject {
public:
  // Watches the keys of `window` and of the `buttons` on it (in the order they were
  // created); the object belongs to the window.
  MenuKeys(QWidget* window, const std::vector<TColorPanel*>& buttons);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The buttons a key can reach, in their order on the window.
  std::vector<TColorPanel*> Order() const;
  TColorPanel* Focused() const;
  void MoveFocus(bool forward);
  bool PressMnemonic(int key);
  void Focus(TColorPanel* button, Qt::FocusReason reason);

  QWidget* window_;
  std::vector<QPointer<TColorPanel>> buttons_;
};
