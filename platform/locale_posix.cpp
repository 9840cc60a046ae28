#include "platform/locale.h"

#include <clocale>
#include <string>

namespace platform {

void UseUtf8CharacterLocale() {
  // Keep the environment's choice when it is UTF-8 already; else take the C.UTF-8
  // locale every glibc system has.
  const char* current = std::setlocale(LC_CTYPE, "");
  std::string name = current ? current : "";
  if (name.find("UTF-8") != std::string::npos || name.find("utf8") != std::string::npos) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

} // namespace platform
