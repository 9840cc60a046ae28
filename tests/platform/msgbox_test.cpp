#include <gtest/gtest.h>

#include "platform/msgbox.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

TEST(StandardErrorBoxTest, AddsAFullStopAndUsesTheProgramTitle) {
  struct Row { const char* text; const char* shown; };
  const Row rows[] = {
      {"Cannot open file C:\\x.jpg", "Cannot open file C:\\x.jpg."},
      {"Already ends.", "Already ends."},
      {"Ends with a bang!", "Ends with a bang!"},
  };
  for (const auto& row : rows) {
    ScriptedMessageBoxes boxes;
    platform::ShowStandardErrorBox(row.text);
    ASSERT_EQ(boxes.calls().size(), 1u) << row.text;
    EXPECT_EQ(boxes.calls()[0].text, row.shown);
    EXPECT_EQ(boxes.calls()[0].flags, platform::MB_OK | platform::MB_ICONERROR);
    EXPECT_EQ(boxes.calls()[0].caption, "Platform_tests");  // this test program's own name
  }
}

TEST(StandardErrorBoxTest, HandlersThatThrowAreReportedAndTheProgramGoesOn) {
  ScriptedMessageBoxes boxes;
  platform::RunHandler([] { throw std::runtime_error("broken"); });
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "broken.");
}

} // namespace
