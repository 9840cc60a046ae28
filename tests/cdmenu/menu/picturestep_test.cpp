// The picture step of the menu window: the window takes the picture's size, the
// bar follows the picture's lower edge, the labels follow the right edge; a
// picture that cannot be loaded leaves the window at its design size.
#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <fstream>

#include "cdmenu/jpeg/jpegimage.h"
#include "cdmenu/menu/mainform.h"
#include "platform/cursor.h"
#include "support/testsupport.h"
#include "support/widgets.h"

namespace fs = std::filesystem;
using testing_support::Child;
using testing_support::DataDir;

namespace {

class PictureStepTest : public ::testing::Test {
protected:
  void SetUp() override {
    disc_ = prefix_.addDrive('d', std::string("cdrom"));
    fs::copy_file(fs::path(CDMENU_SOURCE_DIR) / "samples" / "disc" / "arrow.cur", disc_ / "arrow.cur");
  }
  void TearDown() override {
    platform::SetApplicationCursor(0);
    platform::SetCursorTableEntry(1, nullptr);
  }

  // Install.Ini naming `image` (empty: no picture), with a publisher name and a cursor.
  std::unique_ptr<TMainForm> OpenWindow(const std::string& image) {
    std::string ini = "[Editorname]\r\nCaption=Publisher Ltd\r\n[Cursor]\r\nCursor=arrow.cur\r\n";
    if (!image.empty()) ini += "[BackgroundImage]\r\nImage=" + image + "\r\n";
    std::ofstream(disc_ / "Install.Ini", std::ios::binary) << ini;
    return std::make_unique<TMainForm>("D:\\");
  }

  void CopyPicture(const char* fixture, const char* as) {
    fs::copy_file(DataDir() / "jpeg" / fixture, disc_ / as);
  }

  static int Right(const QWidget& w) { return w.x() + w.width(); }

  testing_support::TempPrefix prefix_;
  testing_support::ScriptedMessageBoxes boxes_;
  fs::path disc_;
};

TEST_F(PictureStepTest, WindowTakesThePictureSize) {
  CopyPicture("wide.jpg", "back.jpg");  // 640 x 400
  auto form = OpenWindow("back.jpg");
  EXPECT_TRUE(boxes_.calls().empty());
  EXPECT_EQ(form->ClientWidth(), 640);
  EXPECT_EQ(form->ClientHeight(), 417);
  EXPECT_EQ(Child<TJPEGImage>(form.get(), "BackgroundImage").geometry(), QRect(0, 0, 640, 400));
  EXPECT_EQ(Child<TJPEGImage>(form.get(), "BackgroundImage").picture().size(), QSize(640, 400));
  EXPECT_EQ(Child(form.get(), "BottomPanel").y(), 400);
  EXPECT_EQ(Child(form.get(), "BottomPanel").width(), 640);
  EXPECT_EQ(Right(Child(form.get(), "EditorName")), 637);
  EXPECT_EQ(Right(Child(form.get(), "Me")), 639);
  // The steps after the picture ran.
  EXPECT_EQ(platform::ApplicationCursor(), 1);
}

TEST_F(PictureStepTest, PictureOfTheDesignSizeKeepsTheDesignLayout) {
  auto plain = OpenWindow("");
  CopyPicture("design.jpg", "back.jpg");  // 509 x 462
  auto form = OpenWindow("back.jpg");
  EXPECT_TRUE(boxes_.calls().empty());
  EXPECT_EQ(form->size(), QSize(509, 479));
  EXPECT_EQ(form->size(), plain->size());
  EXPECT_EQ(Child(form.get(), "BottomPanel").geometry(), Child(plain.get(), "BottomPanel").geometry());
  EXPECT_EQ(Child(form.get(), "BottomPanel").geometry(), QRect(0, 462, 509, 17));
  EXPECT_EQ(Child(form.get(), "EditorName").geometry(), Child(plain.get(), "EditorName").geometry());
  EXPECT_EQ(Right(Child(form.get(), "EditorName")), 506);
  // The credit label is placed from the right edge whatever its design place.
  EXPECT_EQ(Child(form.get(), "Me").y(), Child(plain.get(), "Me").y());
  EXPECT_EQ(Right(Child(form.get(), "Me")), 508);
}

TEST_F(PictureStepTest, PictureThatCannotBeLoadedShowsTheErrorBox) {
  fs::copy_file(DataDir() / "jpeg" / "truncated.jpg", disc_ / "cut.jpg");
  struct Row {
    const char* image;
    std::string text;
  } rows[] = {
      {"missing.jpg", "Cannot open file D:\\missing.jpg."},
      {"cut.jpg", "Premature end of JPEG file."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.image);
    const std::size_t before = boxes_.calls().size();
    auto form = OpenWindow(row.image);
    EXPECT_EQ(boxes_.calls().size(), before + 1);
    if (boxes_.calls().size() != before + 1) continue;
    const platform::MessageBoxCall& box = boxes_.calls().back();
    EXPECT_EQ(box.text, row.text);
    EXPECT_EQ(box.flags & 0xF0, platform::MB_ICONERROR);
    EXPECT_EQ(form->size(), QSize(509, 479));
    EXPECT_EQ(Child(form.get(), "BottomPanel").geometry(), QRect(0, 462, 509, 17));
    EXPECT_TRUE(Child<TJPEGImage>(form.get(), "BackgroundImage").picture().isNull());
    // The cursor step did not run: the normal cursor shows.
    EXPECT_EQ(platform::ApplicationCursor(), 0);
    EXPECT_FALSE(platform::ApplicationCursorShowing());
  }
}

}  // namespace
