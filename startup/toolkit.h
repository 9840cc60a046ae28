#pragma once
// The toolkit's start for a program whose command line has been read: the display,
// Qt's catalogues, the design fonts, the character locale and the built-in icon.
#include <QApplication>
#include <memory>
#include <string>

#include "startup/commandline.h"

namespace startup {

// A refusal (the error of a command line that cannot be used) is written to
// standard error first, then shown in an error box where a display opens (one that someone sees); the
// result is then null, and the program ends with kUsageError. Where no display
// opens, the program ends here: with kUsageError after a refusal, else with
// kNoDisplay and a line that says so.
std::unique_ptr<QApplication> StartToolkit(const ProgramInfo& program, const std::string& refusal, int& argc,
                                           char** argv);

} // namespace startup
