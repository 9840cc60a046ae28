// On Windows the platform reaches files through the wide (UTF-16) calls, and the
// programs' manifest makes the ANSI code page UTF-8, so narrow names (the command
// line, the archive library's) are UTF-8 too. What is left is the console: text
// written to it is UTF-8.
#include "platform/locale.h"

#include "platform/windows_internal.h"

namespace platform {

void UseUtf8CharacterLocale() { SetConsoleOutputCP(CP_UTF8); }

} // namespace platform
