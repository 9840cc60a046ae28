#pragma once
// What the program starts of each system share (not part of the platform's interface).
#include <string>
#include <string_view>

#include "platform/process.h"

namespace platform {

// The program token of a command line as CreateProcess takes it: up to the closing
// quote when it starts with one, else up to the first blank; `rest` is what
// follows the one separating blank.
std::string ProgramToken(std::string_view commandLine, std::string_view& rest);

// The hook SetLaunchHook set; empty for the real starts.
LaunchHook CurrentLaunchHook();

// ExitWindowsEx by the system itself, once no restart hook answers it.
bool EndSession(unsigned flags, unsigned reason);

} // namespace platform
