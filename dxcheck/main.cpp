// dxcheck: no window of its own, only message boxes; always ends with exit code 0.
#include <QApplication>

#include "dxcheck/launcher.h"
#include "platform/icon.h"
#include "platform/locale.h"
#include "platform/translations.h"

int main(int argc, char** argv) {
  platform::UseUtf8CharacterLocale();
  QApplication app(argc, argv);
  platform::LoadQtTranslations();
  platform::UseBuiltInIcon();
  try {
    dxcheck::Run(dxcheck::LinkedSetupLibrary());
  } catch (...) {
    // Nothing is reported and the exit code stays 0, whatever went wrong.
  }
  return 0;
}
