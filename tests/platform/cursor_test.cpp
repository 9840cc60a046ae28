// Cursor files (static and animated), the cursor table and the application cursor,
// and the application icon.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/cursor.h"
#include "platform/cursorfile.h"
#include "platform/errors.h"
#include "platform/icon.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

// Returns the raw bytes of a file from the sample disc, which the tests parse whole, cut short or
// altered.
std::vector<char> Sample(const char* name) {
  return ReadFile<std::vector<char>>(fs::path(CDMENU_SOURCE_DIR) / "samples" / "disc" / name);
}

TEST(CursorFileTest, StaticCursorKeepsItsHotspot) {
  auto data = platform::ParseCursorFile(Sample("arrow.cur"));
  ASSERT_TRUE(data);
  ASSERT_EQ(data->frames.size(), 1u);
  EXPECT_EQ(data->frames[0].image.size(), QSize(32, 32));
  EXPECT_EQ(data->frames[0].hotspot, QPoint(0, 0));
}

TEST(CursorFileTest, AnimatedCursorHasFramesAndRates) {
  struct Row {
    const char* name;
    std::vector<char> bytes;
    size_t frames;
    std::vector<std::pair<int, int>> steps;  // frame, jiffies
    QPoint hotspot;                          // of the first frame
  };
  // A step names a frame by its index and how long it shows, in jiffies of 1/60 second. steps.ani
  // plays five steps from three frames, so frames 0 and 2 come twice; a parser that ignored the
  // seq chunk would give other pairs.
  const Row rows[] = {
      // No rate or seq chunk: the frames in order, each at the header's rate.
      {"spinner.ani", Sample("spinner.ani"), 4, {{0, 8}, {1, 8}, {2, 8}, {3, 8}}, QPoint(15, 15)},
      // A rate chunk with one rate per step and a seq chunk that orders the frames.
      {"steps.ani", ReadFile<std::vector<char>>(DataDir() / "cursor" / "steps.ani"), 3,
       {{0, 4}, {2, 10}, {1, 6}, {2, 20}, {0, 2}}, QPoint(3, 5)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto data = platform::ParseCursorFile(row.bytes);
    // Reports the row and moves on, so that the empty result is not dereferenced and the next file
    // is still tested.
    if (!data) {
      ADD_FAILURE() << "not parsed";
      continue;
    }
    EXPECT_EQ(data->frames.size(), row.frames);
    std::vector<std::pair<int, int>> steps;
    for (const platform::CursorStep& step : data->steps) steps.emplace_back(step.frame, step.jiffies);
    EXPECT_EQ(steps, row.steps);
    if (!data->frames.empty()) {
      EXPECT_EQ(data->frames[0].hotspot, row.hotspot);
    }
  }
}

TEST(CursorFileTest, BrokenFilesGiveNothing) {
  std::vector<char> ani = Sample("spinner.ani");
  std::vector<char> cur = Sample("arrow.cur");
  struct Row { const char* name; std::vector<char> bytes; };
  // A cursor file starts with a 6-byte header and a 16-byte entry for each image. Cut at 40 bytes,
  // the sample keeps its one entry whole and loses most of the image it points to.
  std::vector<Row> rows = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"cut cursor", std::vector<char>(cur.begin(), cur.begin() + 40)},
      {"cut animation", std::vector<char>(ani.begin(), ani.begin() + ani.size() / 2)},
  };
  std::vector<char> hugeOffset = cur;
  // The entry's image offset is the little-endian number at byte 18. These three bytes make it at
  // least 0x7F7F7F, or 8,355,711, far past the end of the file.
  hugeOffset[18] = hugeOffset[19] = hugeOffset[20] = static_cast<char>(0x7F);
  rows.push_back({"image offset past the end", hugeOffset});
  for (const auto& row : rows) EXPECT_FALSE(platform::ParseCursorFile(row.bytes)) << row.name;
}

TEST(ApplicationCursorTest, NormalCursorInModalWindowsAndWithoutHandle) {
  TempPrefix prefix;
  fs::path c = prefix.addDrive('c');
  fs::copy_file(fs::path(CDMENU_SOURCE_DIR) / "samples" / "disc" / "spinner.ani", c / "spinner.ani");
  // A missing cursor gives a null handle, whereas a missing icon throws.
  EXPECT_EQ(platform::LoadCursorFromFile("C:\\missing.ani"), nullptr);

  platform::SetCursorTableEntry(1, platform::LoadCursorFromFile("C:\\SPINNER.ANI"));
  platform::SetApplicationCursor(1);
  EXPECT_TRUE(platform::ApplicationCursorShowing());

  QDialog dialog;
  bool showingInDialog = true;
  // The timer fires inside the dialog's own event loop, the one time the modal state can be seen,
  // and accept() then lets exec() return. The flag starts as true so that the check below passes
  // just when the callback has changed it.
  QTimer::singleShot(50, [&] {
    showingInDialog = platform::ApplicationCursorShowing();
    dialog.accept();
  });
  dialog.exec();
  EXPECT_FALSE(showingInDialog);
  // Lets Qt deliver what the closing dialog left in the queue before the cursor is checked again.
  QApplication::processEvents();
  EXPECT_TRUE(platform::ApplicationCursorShowing());

  platform::SetCursorTableEntry(1, nullptr);  // a number without a handle: the arrow
  EXPECT_FALSE(platform::ApplicationCursorShowing());
  // The cursor number belongs to the whole process, so it is set back for the tests that follow.
  platform::SetApplicationCursor(0);
}

TEST(ApplicationIconTest, LoadsIconFilesAndRejectsOthers) {
  TempPrefix prefix;
  fs::path c = prefix.addDrive('c');
  fs::copy_file(fs::path(CDMENU_SOURCE_DIR) / "samples" / "disc" / "disc.ico", c / "disc.ico");
  std::ofstream(c / "bad.ico") << "not an icon";
  // The file was copied as disc.ico, so this also needs the lookup to ignore case.
  platform::LoadApplicationIcon("C:\\DISC.ICO");
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  // A file that cannot be opened has its own exception type, while one that opens but holds no
  // icon is checked as a std::runtime_error.
  EXPECT_THROW(platform::LoadApplicationIcon("C:\\missing.ico"), platform::EFOpenError);
  EXPECT_THROW(platform::LoadApplicationIcon("C:\\bad.ico"), std::runtime_error);
}

} // namespace
