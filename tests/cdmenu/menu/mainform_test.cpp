// The menu window built from Install.Ini: layout, colours, hover, clicks, cursor
// and icon, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPointer>

#include "menufixture.h"

using namespace testing_support;

namespace {

// The fixture maps the disc folder but leaves writing Install.Ini to the test, so Open() here
// builds the window with no file to read at all.
TEST_F(MenuTest, WithoutInstallIniEverythingTakesItsDefault) {
  TMainForm& f = Open();
  // The height is the bar's top plus its height: 462 + 17 = 479, which the bar's rectangle below
  // repeats.
  EXPECT_EQ(f.size(), QSize(509, 479));
  EXPECT_EQ(f.windowTitle(), "MainForm");
  EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
  // Integer division drops the half pixels: 291 / 2 gives 145 and 321 / 2 gives 160.
  EXPECT_EQ(f.pos(), QPoint((800 - 509) / 2, (800 - 479) / 2));  // offscreen screen is 800x800
  EXPECT_EQ(Widget("BottomPanel")->geometry(), QRect(0, 462, 509, 17));
  struct Row { TColorPanel* button; QRect geometry; const char* caption; };
  const Row rows[] = {{Button("InstallButton"), {10, 10, 70, 20}, "Install"},
                      {Button("NfoButton"), {10, 35, 70, 20}, "Nfo"},
                      {Button("DizButton"), {10, 60, 70, 20}, "Diz"},
                      {Button("QuitButton"), {10, 85, 70, 20}, "Quit"}};
  // The default buttons stand 25 pixels apart, from 10 down to 85. The caption doubles as the
  // label that tells which row failed.
  for (const auto& row : rows) {
    EXPECT_EQ(row.button->geometry(), row.geometry) << row.caption;
    EXPECT_EQ(row.button->Caption(), row.caption);
    EXPECT_EQ(row.button->font().pointSize(), 8) << row.caption;
    EXPECT_FALSE(row.button->font().bold()) << row.caption;
    // A point near the corner shows the button's own colour, clear of the caption's letters.
    EXPECT_EQ(PixelOf(row.button, {5, 5}), QColor(Qt::white)) << row.caption;
  }
  EXPECT_EQ(Label("GameName")->text(), "");
  EXPECT_EQ(Label("EditorName")->text(), "");
  EXPECT_TRUE(Label("GameName")->font().bold());    // the game name is bold by default
  EXPECT_FALSE(Label("EditorName")->font().bold());
  EXPECT_EQ(PixelOf(&f, {300, 300}), QColor(Qt::white));
  EXPECT_EQ(PixelOf(Widget("BottomPanel"), {100, 10}), QColor(Qt::white));
  EXPECT_FALSE(platform::ApplicationCursorShowing());
}

TEST_F(MenuTest, ButtonsAndBarFollowTheFile) {
  // One file mixes usable and unusable values. [Nfo] has blanks around a value, a negative number
  // and a hexadecimal one. [Quit] has a number with a unit, an empty caption and a colour name
  // that is not accepted. [editorname] and its fontstyle key are in lower case, since names must
  // be found whatever their case.
  WriteIni("[Nfo]\nTop = 40 \nLeft=-5\nWidth=$64\nHeight=30\nColor=clNavy\nCaption=Read me\n"
           "FontColor=clYellow\nFontSize=12\nFontName=" + std::string(40, 'F') + "\nFontStyle=266\n"
           "[Quit]\nTop=40px\nCaption=\nColor=clBtnFace\n"
           "[GameName]\nCaption=Space Game\nFontStyle=0\nFontColor=clRed\n"
           "[editorname]\nCaption=Publisher Ltd\nfontstyle=11\n"
           "[BottomPanel]\nColor=clGray\n");
  Open();
  // $64 is hexadecimal for 100. The negative Left is taken as written, so the button may start
  // outside the window.
  EXPECT_EQ(Button("NfoButton")->geometry(), QRect(-5, 40, 100, 30));
  EXPECT_EQ(Button("NfoButton")->Caption(), "Read me");
  EXPECT_EQ(Button("NfoButton")->font().pointSize(), 12);
  // The font name of 40 letters is cut to its first 31.
  EXPECT_EQ(Button("NfoButton")->font().family(), QString(31, 'F'));
  EXPECT_TRUE(Button("NfoButton")->font().bold());
  EXPECT_EQ(PixelOf(Button("NfoButton"), {50, 3}), QColor(0, 0, 0x80));
  EXPECT_EQ(Button("NfoButton")->FontColor(), QColor(0xFF, 0xFF, 0));
  // None of the three [Quit] values can be used, and each falls back alone: 40px to the default
  // top of 85, the empty caption to "Quit", clBtnFace to white.
  EXPECT_EQ(Button("QuitButton")->geometry(), QRect(10, 85, 70, 20));
  EXPECT_EQ(Button("QuitButton")->Caption(), "Quit");
  EXPECT_EQ(PixelOf(Button("QuitButton"), {5, 5}), QColor(Qt::white));
  EXPECT_EQ(Label("GameName")->text(), "Space Game");
  // An explicit FontStyle=0 takes away the bold that this label has when the key is absent.
  EXPECT_FALSE(Label("GameName")->font().bold());
  EXPECT_EQ(Label("GameName")->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
  // Style 11 asks for bold and italic together. It is found although both the section and the key
  // are written in lower case.
  EXPECT_TRUE(Label("EditorName")->font().bold() && Label("EditorName")->font().italic());
  // The publisher name grows to the left and keeps its right edge.
  EXPECT_EQ(Label("EditorName")->x() + Label("EditorName")->width(), 506);
  // The game's name stays 3 pixels from the left edge, as the publisher's name ends 3 pixels from
  // the right one: 509 - 3 = 506.
  EXPECT_EQ(Label("GameName")->x(), 3);
  // The point lies between the two labels, one at each end of the bar, so no letter is sampled.
  EXPECT_EQ(PixelOf(Widget("BottomPanel"), {250, 10}), QColor(0x80, 0x80, 0x80));
}

TEST_F(MenuTest, HoverReadsTheFileAnewAtEveryEntryAndExit) {
  WriteIni("[Install]\nColor=clSilver\nMouseColor=clRed\nMouseFontColor=clWhite\n[Nfo]\nColor=clLime\n"
           "[Diz]\nFontColor=clRed\nMouseColor=clBlue\n");
  TMainForm& f = Open();
  // inside counts from a button's corner and is added to its position in the window. outside is
  // below all four buttons, the last of which ends at y 105.
  QPoint inside(20, 10), outside(300, 300);
  // Starting from a known place outside makes the next move a true entry, wherever the pointer was
  // before.
  QTest::mouseMove(&f, outside);
  QTest::mouseMove(&f, Button("InstallButton")->geometry().topLeft() + inside);
  EXPECT_EQ(PixelOf(Button("InstallButton"), {5, 5}), QColor(0xFF, 0, 0));
  EXPECT_EQ(Button("InstallButton")->FontColor(), QColor(Qt::white));
  QTest::mouseMove(&f, outside);
  // Leaving brings back the colours for the normal state: Color from the file, and black for the
  // caption because [Install] names no FontColor.
  EXPECT_EQ(PixelOf(Button("InstallButton"), {5, 5}), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(Button("InstallButton")->FontColor(), QColor(Qt::black));

  // No hover keys: no change while hovered.
  QTest::mouseMove(&f, Button("NfoButton")->geometry().topLeft() + inside);
  EXPECT_EQ(PixelOf(Button("NfoButton"), {5, 5}), QColor(0, 0xFF, 0));
  QTest::mouseMove(&f, outside);
  // A hover colour without a hover caption colour keeps the caption's colour.
  QTest::mouseMove(&f, Button("DizButton")->geometry().topLeft() + inside);
  EXPECT_EQ(PixelOf(Button("DizButton"), {5, 5}), QColor(0, 0, 0xFF));
  EXPECT_EQ(Button("DizButton")->FontColor(), QColor(0xFF, 0, 0));
  QTest::mouseMove(&f, outside);

  // Edited while running: a new hover colour, and a removed Color makes it white.
  WriteIni("[Install]\nMouseColor=clBlue\n");
  // The window is not opened again here, so blue can only come from reading the rewritten file at
  // this entry.
  QTest::mouseMove(&f, Button("InstallButton")->geometry().topLeft() + inside);
  EXPECT_EQ(PixelOf(Button("InstallButton"), {5, 5}), QColor(0, 0, 0xFF));
  QTest::mouseMove(&f, outside);
  // The exit reads Color anew as well. A colour remembered from the opening would still be
  // clSilver.
  EXPECT_EQ(PixelOf(Button("InstallButton"), {5, 5}), QColor(Qt::white));
}

TEST_F(MenuTest, DizAndNfoOpenTheirFilesInNotepad) {
  WriteIni("[Config]\nDiz=File Id.diz\nNfo=\n");
  Open();
  fs::path bin = prefix.path() / "bin";
  WriteScript(bin / "NotePad.exe", "exit 0");
  // PATH names only this folder, so the editor found must be the script just written there.
  ScopedEnv path("PATH", bin.string());
  RecordedLaunches launches;
  QTest::mouseClick(Button("DizButton"), Qt::LeftButton);
  QTest::mouseClick(Button("DizButton"), Qt::LeftButton);  // every click starts a new one
  QTest::mouseClick(Button("NfoButton"), Qt::LeftButton);  // empty value: nothing
  // Two clicks on Diz make two launches and the click on Nfo adds none. ASSERT stops the test
  // before the list is indexed if the count is wrong.
  ASSERT_EQ(launches.launches().size(), 2u);
  EXPECT_EQ(launches.launches()[0].program, (bin / "NotePad.exe").string());
  // The value with its blank arrives as one file name, unquoted.
  EXPECT_EQ(launches.launches()[0].arguments, std::vector<std::string>{(disc / "File Id.diz").string()});
}

TEST_F(MenuTest, NfoStartsNotepadOnTheFileInTheProgramFolder) {
  // The backslash in the value has to become a folder step: the argument expected below is
  // README.TXT inside Docs under the disc folder. The test writes no such file, and the editor is
  // started all the same.
  WriteIni("[Config]\nNfo=Docs\\README.TXT\n");
  Open();
  fs::path bin = prefix.path() / "bin";
  WriteScript(bin / "NotePad.exe", "exit 0");
  // With both editors on PATH, NotePad.exe must be the one chosen.
  WriteScript(bin / "WordPad.exe", "exit 0");
  ScopedEnv path("PATH", bin.string());
  RecordedLaunches launches;
  QTest::mouseClick(Button("NfoButton"), Qt::LeftButton);
  ASSERT_EQ(launches.launches().size(), 1u);
  EXPECT_EQ(launches.launches()[0].program, (bin / "NotePad.exe").string());
  EXPECT_EQ(launches.launches()[0].arguments, std::vector<std::string>{(disc / "Docs" / "README.TXT").string()});
}

// Where nothing can be started to show a text (no text editor, no opener on PATH,
// or a start that fails), the menu shows it in a read-only window of its own,
// decoded as the menu decodes Install.Ini; one window a file; a file that cannot
// be read is the standard error box.
TEST_F(MenuTest, TextsShowInAWindowOfTheirOwnWhereNothingCanShowThem) {
  WriteIni("[Config]\nNfo=DURMASK.NFO\nDiz=FILE_ID.DIZ\n");
  // Single-byte text with Windows line ends. The window must show the letters as Unicode and the
  // line end as a plain \n.
  std::ofstream(disc / "DURMASK.NFO", std::ios::binary) << "R\xe4ksm\xf6rg\xe5s\r\n\xa9 1998";
  // The length is given because the text holds zero bytes: the mark FF FE, then two bytes for each
  // of three letters, makes 8. Without it the string would end at the first zero.
  std::ofstream(disc / "FILE_ID.DIZ", std::ios::binary) << std::string("\xff\xfeO\0k\0\xe4\0", 8);
  TMainForm& f = Open();
  fs::path bin = prefix.path() / "bin";
  // No script has been written yet, so the folder must be made here. Empty, it leaves PATH with
  // neither an editor nor an opener.
  fs::create_directories(bin);
  ScopedEnv path("PATH", bin.string());
  // The children are looked up again at every call, so the count follows windows that open and
  // close.
  auto windows = [&] { return f.findChildren<QWidget*>("TextWindow", Qt::FindDirectChildrenOnly); };
  auto text = [](QWidget* window) { return Child<QPlainTextEdit>(window, "Text").toPlainText(); };

  QTest::mouseClick(Button("NfoButton"), Qt::LeftButton);
  ASSERT_EQ(windows().size(), 1);
  QWidget* nfo = windows()[0];
  EXPECT_EQ(nfo->windowTitle(), "DURMASK.NFO");
  EXPECT_TRUE(nfo->isVisible());
  EXPECT_EQ(text(nfo), QString::fromUtf8("R\u00e4ksm\u00f6rg\u00e5s\n\u00a9 1998"));
  EXPECT_TRUE(Child<QPlainTextEdit>(nfo, "Text").isReadOnly());
  QTest::mouseClick(Button("NfoButton"), Qt::LeftButton);
  EXPECT_EQ(windows().size(), 1) << "the same file's window comes to the front";

  {
    // A Notepad on PATH that cannot be started is as none.
    WriteScript(bin / "NotePad.exe", "exit 0");
    // With false the start is recorded but reported as failed, so one launch is counted and the
    // text still has to appear in a window.
    RecordedLaunches failing(false);
    QTest::mouseClick(Button("DizButton"), Qt::LeftButton);
    ASSERT_EQ(failing.launches().size(), 1u);
  }
  ASSERT_EQ(windows().size(), 2);
  EXPECT_EQ(text(windows()[1]), QString::fromUtf8("Ok\u00e4"));
  // A QPointer turns null when its widget is deleted, so the check below tells a window that is
  // gone from one that is only hidden.
  QPointer<QWidget> diz = windows()[1];
  diz->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(diz));
  QTest::keyClick(diz->windowHandle(), Qt::Key_Escape);  // as the window system delivers it
  EXPECT_TRUE(QTest::qWaitFor([&] { return diz.isNull(); })) << "Escape closes the window";

  // The editor goes so that the menu must read the text itself. The earlier window for this file
  // is closed, so the missing file cannot be covered by a window still open.
  fs::remove(bin / "NotePad.exe");
  fs::remove(disc / "FILE_ID.DIZ");
  ScriptedMessageBoxes boxes;
  QTest::mouseClick(Button("DizButton"), Qt::LeftButton);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Cannot open file D:\\FILE_ID.DIZ.");
  // Only the NFO window is left: a text that cannot be read opens no window.
  EXPECT_EQ(windows().size(), 1);
}

TEST_F(MenuTest, QuitClosesTheWindowAtOnce) {
  TMainForm& f = Open();
  ScriptedMessageBoxes boxes;
  // A press on the button released outside it is no click.
  QTest::mousePress(Button("QuitButton"), Qt::LeftButton, {}, {5, 5});
  // The button is 70 pixels wide, so x = 100 is beyond its right edge.
  QTest::mouseRelease(Button("QuitButton"), Qt::LeftButton, {}, {100, 5});
  EXPECT_TRUE(f.isVisible()) << "released outside";
  QTest::mouseClick(Button("QuitButton"), Qt::LeftButton);
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(boxes.calls().empty());  // nothing is asked
}

TEST_F(MenuTest, CursorAndIconFromTheDisc) {
  // The file is stored in lower case while Install.Ini names it in capitals, so finding it depends
  // on ignoring letter case.
  fs::copy_file(fs::path(CDMENU_SOURCE_DIR) / "samples" / "disc" / "spinner.ani", disc / "spinner.ani");
  fs::copy_file(fs::path(CDMENU_SOURCE_DIR) / "samples" / "disc" / "disc.ico", disc / "disc.ico");
  WriteIni("[Cursor]\nCursor=SPINNER.ANI\n[Icon]\nIcon=disc.ico\n");
  // The icon belongs to the application and outlives a test. Clearing it first makes sure that the
  // last check sees the icon set by this window.
  QApplication::setWindowIcon(QIcon());
  Open();
  EXPECT_TRUE(platform::ApplicationCursorShowing());
  // 1 is the cursor table entry that the fixture's TearDown clears again, so the disc's cursor
  // does not reach the next test.
  EXPECT_EQ(platform::ApplicationCursor(), 1);
  EXPECT_FALSE(QApplication::windowIcon().isNull());
}

TEST_F(MenuTest, BrokenCursorShowsTheArrowAndBrokenIconTheErrorBox) {
  std::ofstream(disc / "bad.cur") << "nothing";
  WriteIni("[Cursor]\nCursor=bad.cur\n[Icon]\nIcon=missing.ico\n");
  ScriptedMessageBoxes boxes;
  Open();
  EXPECT_FALSE(platform::ApplicationCursorShowing());
  // Exactly one box, and it is the icon's: the unreadable cursor is passed over without a message.
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Cannot open file D:\\missing.ico.");
  EXPECT_EQ(boxes.calls()[0].caption, "Menu_tests");
  EXPECT_EQ(boxes.calls()[0].flags, platform::MB_OK | platform::MB_ICONERROR);
}

} // namespace
