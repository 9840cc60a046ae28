#pragma once
// The application's message box and the standard error box.
//
// MessageBox shows an application-modal box (Windows flags for buttons and icon,
// Windows button results) and returns the button pressed. Tests script the
// answers through SetMessageBoxHook; a box is then never shown.
#include <functional>
#include <string>

class QWidget;

namespace platform {

constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_YESNOCANCEL = 0x03;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxCall {
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  unsigned flags;
  QWidget* owner;       // null for a box without owner
};

// Shows the box and returns IDOK, IDCANCEL, IDYES or IDNO. Closing the box by its
// close box, Alt+F4 or Escape gives IDCANCEL where there is a Cancel button and
// IDOK for OK alone; a Yes/No box cannot be closed that way (it has no close box
// and ignores Escape), as on Windows. The box stays above its owner.
int MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
               unsigned flags);

// The standard error box for an exception that escapes a handler: the text and a
// full stop (unless it ends in one already), the application's title as caption
// (the program file's name without extension, first letter capital, the rest
// small: "Cdmenu"), the error icon, an OK button. Goes through the same hook.
void ShowStandardErrorBox(const std::string& text);

// The application's title as the standard error box shows it.
std::string ApplicationTitle();

// Runs an event handler; an exception that escapes it is shown by the standard
// error box and the program goes on.
void RunHandler(const std::function<void()>& handler);

using MessageBoxHook = std::function<int(const MessageBoxCall&)>;
// Replaces how boxes are shown; returns the previous hook. Empty: real boxes.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

} // namespace platform
