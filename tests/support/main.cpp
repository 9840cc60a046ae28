// Test programs run on Qt's offscreen platform with one QApplication for all tests.
#include <QApplication>
#include <QIcon>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/locale.h"

#ifdef CDMENU_LSAN_SUPPRESSIONS
// Leak detection with the suppressions file and the suite's memory bound
// (tests/CMakeLists.txt) in every test program, however ctest hands the
// environment on (a discovered test's ENVIRONMENT list keeps only its first
// variable); the environment's own options still come after these.
extern "C" const char* __asan_default_options() { return CDMENU_ASAN_OPTIONS; }
extern "C" const char* __lsan_default_options() {
  return "suppressions=" CDMENU_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
#endif

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
#ifdef CDMENU_ASAN_OPTIONS
  // The same for the sanitized programs a test starts.
  setenv("ASAN_OPTIONS", CDMENU_ASAN_OPTIONS, 0);
#endif
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  platform::UseUtf8CharacterLocale();  // after Qt, which sets the locale from the environment
  // The offscreen platform has no desktop settings: name the icon theme ourselves.
  QIcon::setThemeSearchPaths({"/usr/share/icons"});
  QIcon::setThemeName("Adwaita");
  return RUN_ALL_TESTS();
}
