#pragma once
// Exceptions the platform raises for the program's handlers; an exception that
// escapes a handler is shown by the standard error box (msgbox.h).
#include <stdexcept>
#include <string>

namespace platform {

// A file that cannot be opened for reading: "Cannot open file <full path>".
class EFOpenError : public std::runtime_error {
public:
  explicit EFOpenError(const std::string& windowsPath)
      : std::runtime_error("Cannot open file " + windowsPath) {}
};

} // namespace platform
