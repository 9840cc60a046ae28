#pragma once
// The application's icon: from an .ico file, or the program's built-in "MAINICON".
#include <string_view>

namespace platform {

// Loads the application icon from an .ico file; throws EFOpenError when the file
// cannot be opened and std::runtime_error when it holds no icon.
void LoadApplicationIcon(std::string_view windowsPath);
// Sets the built-in icon (the resource ":/MAINICON.ico" of the program).
void UseBuiltInIcon();

} // namespace platform
