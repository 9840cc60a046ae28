// The menu with keys, on Qt's offscreen platform: the focus goes round the buttons
// in the order they stand on the window, Return, Enter and Space press the focused
// one, a caption's marked letter presses its button, and nothing of it shows before
// the first key. Also what a screen reader is told about the buttons.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdmenu/menu/mnemonic.h"
#include "menufixture.h"

namespace {

const char* const kButtons[] = {"InstallButton", "NfoButton", "DizButton", "QuitButton"};

class MenuKeysTest : public MenuTest {
protected:
  // Opens the window as the active one, each button's click recorded by its name.
  TMainForm& OpenRecording() {
    TMainForm& f = Open();
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const char* name : kButtons)
      Button(name)->OnClick = [this](QObject* sender) { pressed.push_back(sender->objectName().toStdString()); };
    return f;
  }
  // A key as the window system hands it over: to the focused widget, else the window.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : form.get(), key, modifiers);
  }
  std::string Focused() const {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName().toStdString() : "nothing";
  }
  std::vector<std::string> pressed;
};

TEST(MnemonicTest, CaptionsReadAsShownAndTheirMarkedKey) {
  struct Row { const char* caption; const char* shown; int key; };
  const Row rows[] = {
      {"&Install", "Install", Qt::Key_I},
      {"Read &me", "Read me", Qt::Key_M},
      {"Rock && Roll", "Rock & Roll", 0},
      {"&& &Quit", "& Quit", Qt::Key_Q},
      {"Tom & Jerry &2", "Tom  Jerry 2", Qt::Key_2},  // a marked blank is no key
      {"&\xc3\xb6l", "\xc3\xb6l", Qt::Key_Odiaeresis},
      {"End&", "End", 0},
      {"Plain", "Plain", 0},
  };
  for (const Row& row : rows) {
    const QString caption = QString::fromUtf8(row.caption);
    EXPECT_EQ(ShownCaption(caption), QString::fromUtf8(row.shown)) << row.caption;
    EXPECT_EQ(MnemonicKey(caption), row.key) << row.caption;
  }
}

TEST_F(MenuKeysTest, FocusGoesRoundTheButtonsInTheOrderTheyStand) {
  struct Row {
    const char* layout;
    const char* ini;
    std::vector<std::string> order;
  };
  const Row rows[] = {
      {"the default column", "", {"InstallButton", "NfoButton", "DizButton", "QuitButton"}},
      {"a row, written in another order",
       "[Quit]\nTop=10\nLeft=10\n[Diz]\nTop=10\nLeft=90\n[Install]\nTop=10\nLeft=250\n[Nfo]\nTop=10\nLeft=170\n",
       {"QuitButton", "DizButton", "NfoButton", "InstallButton"}},
      {"two rows, one button outside the window",
       "[Install]\nTop=200\nLeft=300\n[Nfo]\nTop=200\nLeft=10\n[Diz]\nTop=50\nLeft=600\n[Quit]\nTop=50\nLeft=400\n",
       {"QuitButton", "NfoButton", "InstallButton"}},
  };
  struct Way { const char* name; Qt::Key key; Qt::KeyboardModifiers modifiers; bool forward; };
  const Way ways[] = {
      {"Tab", Qt::Key_Tab, Qt::NoModifier, true},   {"Down", Qt::Key_Down, Qt::NoModifier, true},
      {"Right", Qt::Key_Right, Qt::NoModifier, true}, {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, false},
      {"Up", Qt::Key_Up, Qt::NoModifier, false},    {"Left", Qt::Key_Left, Qt::NoModifier, false},
  };
  for (const Row& row : rows) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(row.layout) + ", " + way.name);
      WriteIni(row.ini);
      OpenRecording();
      EXPECT_EQ(Focused(), "nothing") << "before the first key";
      std::vector<std::string> expected = row.order, seen;
      if (!way.forward) std::reverse(expected.begin(), expected.end());
      expected.push_back(expected.front());  // and round again
      for (std::size_t i = 0; i < expected.size(); ++i) {
        Key(way.key, way.modifiers);
        seen.push_back(Focused());
      }
      EXPECT_EQ(seen, expected);
      EXPECT_TRUE(pressed.empty());
      form.reset();
    }
  }
}

TEST_F(MenuKeysTest, ReturnEnterAndSpacePressTheFocusedButtonOnly) {
  OpenRecording();
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) Key(key);
  EXPECT_TRUE(pressed.empty()) << "no button has the focus yet";
  Key(Qt::Key_Tab);
  Key(Qt::Key_Return);
  Key(Qt::Key_Tab);
  Key(Qt::Key_Enter, Qt::KeypadModifier);
  Key(Qt::Key_Tab);
  Key(Qt::Key_Space);
  Key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(pressed, (std::vector<std::string>{"InstallButton", "NfoButton", "DizButton"}));
}

TEST_F(MenuKeysTest, AMarkedLetterPressesItsButtonWithOrWithoutAlt) {
  WriteIni("[Install]\nCaption=&Install\n[Nfo]\nCaption=Read &me\n[Diz]\nCaption=Rock && Roll\n[Quit]\nCaption=&Quit\n");
  OpenRecording();
  struct Row { Qt::Key key; Qt::KeyboardModifiers modifiers; const char* pressed; };
  const Row rows[] = {
      {Qt::Key_I, Qt::NoModifier, "InstallButton"}, {Qt::Key_M, Qt::AltModifier, "NfoButton"},
      {Qt::Key_M, Qt::ShiftModifier, "NfoButton"},   {Qt::Key_Q, Qt::NoModifier, "QuitButton"},
      {Qt::Key_R, Qt::NoModifier, nullptr},          {Qt::Key_I, Qt::ControlModifier, nullptr},
      {Qt::Key_Ampersand, Qt::NoModifier, nullptr},
  };
  for (const Row& row : rows) {
    pressed.clear();
    Key(row.key, row.modifiers);
    EXPECT_EQ(pressed, row.pressed ? std::vector<std::string>{row.pressed} : std::vector<std::string>{})
        << QKeySequence(QKeyCombination(row.modifiers, row.key)).toString().toStdString();
    if (row.pressed) {
      EXPECT_EQ(Focused(), row.pressed) << "the pressed button takes the focus";
    }
  }
}

TEST_F(MenuKeysTest, ALetterMarkedTwiceMovesTheFocusBetweenItsButtons) {
  WriteIni("[Install]\nCaption=&Install\n[Nfo]\nCaption=&Info\n[Quit]\nCaption=&Quit\n");
  OpenRecording();
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    Key(Qt::Key_I);
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"InstallButton", "NfoButton", "InstallButton"}));
  EXPECT_TRUE(pressed.empty());
}

TEST_F(MenuKeysTest, TheFocusCueShowsOnlyOnceAKeyWasUsed) {
  TMainForm& f = OpenRecording();
  const QImage untouched = f.grab().toImage(), dizUntouched = Button("DizButton")->grab().toImage();
  // A click gives the button the focus but draws no cue.
  QTest::mouseClick(Button("NfoButton"), Qt::LeftButton);
  ASSERT_EQ(Focused(), "NfoButton");
  EXPECT_EQ(f.grab().toImage(), untouched);
  // The next key moves it on and shows it: on that button alone, inside its bevel.
  Key(Qt::Key_Down);
  ASSERT_EQ(Focused(), "DizButton");
  const QImage focused = f.grab().toImage();
  const QRect diz = Button("DizButton")->geometry();
  QRect changed;
  for (int y = 0; y < focused.height(); ++y)
    for (int x = 0; x < focused.width(); ++x)
      if (focused.pixel(x, y) != untouched.pixel(x, y)) changed |= QRect(x, y, 1, 1);
  EXPECT_EQ(changed, diz.adjusted(3, 3, -3, -3));
  // With the window inactive (a dialog above it) no button has the focus to show.
  QDialog dialog(&f);
  QTimer::singleShot(0, &dialog, [&] {
    QApplication::processEvents();
    EXPECT_FALSE(Button("DizButton")->hasFocus());
    EXPECT_EQ(Button("DizButton")->grab().toImage(), dizUntouched);
    dialog.accept();
  });
  dialog.exec();
}

TEST_F(MenuKeysTest, TheFocusComesBackToTheButtonAfterADialog) {
  TMainForm& f = OpenRecording();
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  QDialog dialog(&f);
  QTimer::singleShot(0, &dialog, &QDialog::accept);
  dialog.exec();
  // The window manager gives the window back the keys (the offscreen platform
  // leaves that to the test): the button that had the focus has it again.
  f.activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(Focused(), "NfoButton");
}

TEST_F(MenuKeysTest, AScreenReaderFindsPushButtonsNamedByTheirCaptions) {
  WriteIni("[Install]\nCaption=&Install\n[Diz]\nCaption=Rock && Roll\n[GameName]\nCaption=Tom && Jerry\n");
  TMainForm& f = OpenRecording();
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), "Tom & Jerry");
  EXPECT_EQ(f.windowTitle(), "MainForm");
  struct Row { const char* button; const char* name; const char* accelerator; };
  for (const Row& row : {Row{"InstallButton", "Install", "Alt+I"}, Row{"DizButton", "Rock & Roll", ""}}) {
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Button(row.button));
    EXPECT_EQ(button->role(), QAccessible::Button) << row.button;
    EXPECT_EQ(button->text(QAccessible::Name), row.name) << row.button;
    EXPECT_EQ(button->text(QAccessible::Accelerator), row.accelerator) << row.button;
    QAccessibleActionInterface* actions = button->actionInterface();
    ASSERT_TRUE(actions);
    ASSERT_FALSE(actions->actionNames().isEmpty());
    EXPECT_EQ(actions->actionNames().front(), QAccessibleActionInterface::pressAction()) << row.button;
    // The press comes once the screen reader's call has returned.
    pressed.clear();
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(pressed.empty()) << row.button;
    QApplication::processEvents();
    EXPECT_EQ(pressed, std::vector<std::string>{row.button});
  }
  // As for the pointer, a press while a modal dialog blocks the window does nothing.
  pressed.clear();
  QDialog dialog(&f);
  QTimer::singleShot(0, &dialog, [&] {
    QAccessible::queryAccessibleInterface(Button("DizButton"))->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    dialog.accept();
  });
  dialog.exec();
  QApplication::processEvents();
  EXPECT_TRUE(pressed.empty());
}

}  // namespace
