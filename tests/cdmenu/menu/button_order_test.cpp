// The order in which the window creates its buttons: where buttons overlap, the
// one created later lies on top, and that one is what the player sees and clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menufixture.h"

using namespace testing_support;

namespace {

TEST_F(MenuTest, OverlappingButtonsLieInTheOrderTheyAreCreated) {
  // All four at one place.
  std::string ini;
  for (const char* section : {"Install", "Nfo", "Diz", "Quit"})
    ini += std::string("[") + section + "]\nLeft=100\nTop=100\n";
  WriteIni(ini);
  TMainForm& f = Open();
  // Created in this order: each lies on top of the ones before it.
  const std::vector<const char*> created = {"QuitButton", "DizButton", "InstallButton", "NfoButton"};
  const QPoint spot(120, 110);
  for (auto button = created.rbegin(); button != created.rend(); ++button) {
    QWidget* seen = f.childAt(spot);
    EXPECT_EQ(seen ? seen->objectName().toStdString() : "nothing", *button)
        << "the button on top once those created after " << *button << " are hidden";
    Button(*button)->hide();
  }
}

}  // namespace
