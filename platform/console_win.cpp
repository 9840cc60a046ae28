#include "platform/console.h"

#include "platform/windows_internal.h"

namespace platform {

// A console answers GetConsoleMode; a file or a pipe does not.
bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

} // namespace platform
