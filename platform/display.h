#pragma once
// The display: OpenDisplay() makes the application object, or, where no display
// can be opened, writes `failure` to standard error and ends the program with
// `status` (the toolkit would abort).
#include <QApplication>
#include <memory>
#include <string>

namespace platform {

// Qt's messages while it looks for a display are kept back: once a display is
// open they are written as usual; without one only `failure` is.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv, const std::string& failure, int status);

// False on Qt's platforms that draw for nobody (offscreen, minimal): there no box
// can be answered.
bool DisplayIsSeen();

} // namespace platform
