#pragma once
// A disc folder mapped as drive D: of a temporary prefix, with Install.Ini written
// by the test, and the menu window built on it.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <fstream>
#include <memory>

#include "cdmenu/menu/mainform.h"
#include "platform/cursor.h"
#include "support/testsupport.h"
#include "support/widgets.h"

class MenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    disc = prefix.addDrive('d', "cdrom");
    prefix.addDrive('c');
  }
  void TearDown() override {
    form.reset();
    platform::SetCursorTableEntry(1, nullptr);
    platform::SetApplicationCursor(0);
  }
  void WriteIni(const std::string& text) { std::ofstream(disc / "Install.Ini", std::ios::trunc) << text; }
  TMainForm& Open() {
    form = std::make_unique<TMainForm>("D:\\");
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return *form;
  }
  // Parts of the menu window by their object names.
  TColorPanel* Button(const char* name) const { return &testing_support::Child<TColorPanel>(form.get(), name); }
  QLabel* Label(const char* name) const { return &testing_support::Child<QLabel>(form.get(), name); }
  QWidget* Widget(const char* name) const { return &testing_support::Child(form.get(), name); }
  // The colour of a pixel of a widget as it is drawn.
  static QColor PixelOf(QWidget* widget, QPoint at) { return widget->grab().toImage().pixelColor(at); }

  testing_support::TempPrefix prefix;
  testing_support::fs::path disc;
  std::unique_ptr<TMainForm> form;
};
