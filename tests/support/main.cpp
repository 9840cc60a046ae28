// Test programs run on Qt's offscreen platform with one QApplication for all tests.
#include <QApplication>
#include <QIcon>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/locale.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  platform::UseUtf8CharacterLocale();  // after Qt, which sets the locale from the environment
  // The offscreen platform has no desktop settings: name the icon theme ourselves.
  QIcon::setThemeSearchPaths({"/usr/share/icons"});
  QIcon::setThemeName("Adwaita");
  return RUN_ALL_TESTS();
}
