#pragma once
// A text file of the disc in a plain read-only window of the menu's own, for a
// computer that has neither a text editor nor the desktop's opener to start: Read
// Me and About then still show their texts. The bytes are decoded as the menu
// decodes Install.Ini (UTF-16 with its byte-order mark, UTF-8 when they all are,
// else Windows-1252) and shown as written, in the system's fixed-pitch font, one
// window a file; Escape closes it.
#include <string>

class QWidget;

namespace cdmenu {

// Shows the file in a window of `owner` (a second call for the same file brings
// its window to the front) and returns the window. Throws platform::EFOpenError
// when the file cannot be read.
QWidget* ShowTextWindow(QWidget* owner, const std::string& windowsPath);

} // namespace cdmenu
