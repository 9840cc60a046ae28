// cdmenu: the disc's menu window.
#include <QApplication>

#include "cdmenu/menu/mainform.h"
#include "platform/icon.h"
#include "platform/locale.h"
#include "platform/translations.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::LoadQtTranslations();
  platform::UseUtf8CharacterLocale();  // after Qt, which sets the locale from the environment
  platform::UseBuiltInIcon();
  TMainForm MainForm;
  MainForm.show();
  return app.exec();
}
