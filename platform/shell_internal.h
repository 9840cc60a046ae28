#pragma once
// What the shell's image list takes from each system (not part of the platform's interface).
#include <QIcon>
#include <string>

namespace platform {

// The icon a name in the list stands for: a theme's icon name on Linux,
// "system:<index>" of the system image list on Windows; a null icon when the
// system has none (the style's own picture is taken instead).
QIcon SystemShellIcon(const std::string& name);

} // namespace platform
