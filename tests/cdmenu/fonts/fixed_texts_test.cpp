// Every fixed text of the menu, the two dialogs and the boxes fits its control in
// the faces this run's font configuration offers: FONTCONFIG_FILE names one with
// DejaVu Sans alone (a fresh Debian) or one with the design's faces alone (Wine's
// MS Sans Serif, Liberation Sans); with LOAD_DESIGN_FONTS set the run loads
// MS Sans Serif as the programs do. The controls keep the design's bounds; the
// faces drawn are the ones the run expects for MS Sans Serif and for Arial
// (MS_SANS_SERIF_FACE, ARIAL_FACE), so a configuration that offered other faces
// fails instead of passing by chance.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "cdmenu/archive/resulttexts.h"
#include "cdmenu/design/designfont.h"
#include "cdmenu/install/installdlg.h"
#include "cdmenu/install/processdlg.h"
#include "cdmenu/menu/mainform.h"
#include "cdmenu/menu/menufixture.h"
#include "dxcheck/launcher.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "support/testsupport.h"

namespace {

class DesignFontFiles : public ::testing::Environment {
  void SetUp() override {
    if (std::getenv("LOAD_DESIGN_FONTS")) platform::AddDesignFontFiles();
  }
};
const auto* const kDesignFontFiles = ::testing::AddGlobalTestEnvironment(new DesignFontFiles);

std::string Expected(const char* variable) {
  const char* value = std::getenv(variable);
  return value ? value : "";
}

// The letters a text shows: markup and the "&" of an accelerator taken out.
QString Shown(QString text, bool rich) {
  if (rich) text.remove(QRegularExpression("<[^>]*>"));
  text.replace("&&", QChar(1)).remove('&').replace(QChar(1), '&');
  return text;
}

// Width the text's letters take, from the first letter's left edge to the last's
// right edge or the advance, whichever is wider.
int Drawn(const QFont& font, const QString& text) {
  QFontMetrics metrics(font);
  return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}

// Room for a button's caption: the style's contents area (inside the bevel).
int ButtonRoom(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.rect = button.rect();
  return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
}

struct FixedText {
  const char* window;
  const char* object;
  QRect design;  // the control's bounds in the design
};

// The dialogs' fixed texts; the two name labels of the progress dialog take the
// run's names and are cut by design.
const FixedText kDialogTexts[] = {
    {"InstallDlg", "Label1", {19, 10, 201, 13}},  {"InstallDlg", "Label2", {19, 33, 25, 13}},
    {"InstallDlg", "Label3", {19, 76, 50, 13}},   {"InstallDlg", "Button1", {165, 93, 75, 23}},
    {"InstallDlg", "Button2", {165, 124, 75, 23}}, {"ProcessDlg", "Label1", {10, 32, 19, 13}},
    {"ProcessDlg", "Label3", {10, 10, 39, 13}},   {"ProcessDlg", "CancelBtn", {88, 92, 75, 25}},
};

class FixedTextsTest : public ::testing::Test {
protected:
  FixedTextsTest() { prefix.addDrive('C', std::string("hd")); }
  testing_support::TempPrefix prefix;
};

TEST_F(FixedTextsTest, DialogTextsFitTheirControls) {
  TInstallDlg install(nullptr);
  TProcessDlg process(nullptr);
  for (const FixedText& row : kDialogTexts) {
    SCOPED_TRACE(std::string(row.window) + "." + row.object);
    QWidget* dialog = std::string_view(row.window) == "InstallDlg" ? static_cast<QWidget*>(&install) : &process;
    auto* control = dialog->findChild<QWidget*>(row.object);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), row.design);
    EXPECT_TRUE(dialog->rect().contains(control->geometry()));
    EXPECT_EQ(QFontInfo(control->font()).family().toStdString(), Expected("MS_SANS_SERIF_FACE"));
    if (auto* label = qobject_cast<QLabel*>(control)) {
      QString text = Shown(label->text(), label->textFormat() == Qt::RichText);
      EXPECT_LE(Drawn(label->font(), text), label->contentsRect().width()) << text.toStdString();
      EXPECT_LE(QFontMetrics(label->font()).height(), label->height()) << text.toStdString();
    } else {
      auto* button = qobject_cast<QPushButton*>(control);
      ASSERT_NE(button, nullptr);
      QString text = Shown(button->text(), false);
      EXPECT_LE(Drawn(button->font(), text), ButtonRoom(*button)) << text.toStdString();
    }
  }
}

// A text is condensed when it runs past the room its control draws it in (a
// button's inside its bevel, a label's inside its margin), not only when it runs
// past the control: each control gets a text that lies between the two.
TEST_F(FixedTextsTest, ATextPastItsRoomButWithinItsControlIsCondensed) {
  QPushButton button;
  button.setGeometry(0, 0, 75, 23);
  QLabel label;
  label.setGeometry(0, 0, 75, 13);
  label.setMargin(4);
  struct Row {
    const char* name;
    QWidget* control;
    std::function<int()> room;
    std::function<void(const QString&)> setText;
    std::function<QString()> text;
  } rows[] = {
      {"button", &button, [&] { return ButtonRoom(button); }, [&](const QString& t) { button.setText(t); },
       [&] { return button.text(); }},
      {"label", &label, [&] { return label.contentsRect().width() - 2 * label.margin(); },
       [&](const QString& t) { label.setText(t); }, [&] { return label.text(); }},
  };
  // A face that condenses (Wine's MS Sans Serif has one width: the design's texts
  // fit it as they are).
  QFont font;
  font.setFamilies({kArialTwin, "DejaVu Sans"});
  font.setPointSize(kDesignPointSize);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.control->setFont(font);
    const int room = row.room(), whole = row.control->width();
    ASSERT_LT(room, whole);
    // Wide letters up to the room, then narrow ones until just past it (by the
    // letters' advance: a last letter's ink may lean a pixel further).
    auto advance = [](const QFont& f, const QString& t) { return QFontMetrics(f).horizontalAdvance(t); };
    QString text;
    while (advance(font, text + "m") <= room) text += "m";
    while (advance(font, text) <= room) text += "i";
    ASSERT_LE(advance(font, text), whole) << "no text between the room and the control's width";
    row.setText(text);
    FitFixedText(row.control);
    EXPECT_LE(advance(row.control->font(), row.text()), room) << text.toStdString();
    EXPECT_EQ(QFontMetrics(row.control->font()).height(), QFontMetrics(font).height()) << "same height";
  }
}

// The credit label lies at the top right of the window, in the design's 37 pixels
// from 470; sized to its text, it must not reach past them (nor out of the window).
TEST_F(FixedTextsTest, CreditLabelStaysInItsCorner) {
  TMainForm form("D:\\");
  auto* me = form.findChild<QLabel*>("Me");
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(QFontInfo(me->font()).family().toStdString(), Expected("ARIAL_FACE"));
  EXPECT_TRUE(QFontInfo(me->font()).bold());
  // Smoothed as usual, not unsmoothed as a face drawn whole (the window's) is.
  EXPECT_FALSE(me->font().styleStrategy() & QFont::NoAntialias);
  EXPECT_EQ(me->x(), 470);
  EXPECT_LE(me->x() + Drawn(me->font(), me->text()), 470 + 37) << me->text().toStdString();
  EXPECT_LE(me->geometry().right(), 470 + 37 - 1);
}

// A caption's face: the one Install.Ini names where it is installed; else, and for
// the default, MS Sans Serif at the sizes Wine's has (8 and 9 pt) and Arial's twin
// at the others, never the 13-pixel MS Sans Serif blown up or left small.
using CaptionFacesTest = MenuTest;

TEST_F(CaptionFacesTest, MissingFacesFallBackByTheirSize) {
  WriteIni("[Install]\nFontName=No Such Face\nFontSize=8\n"
           "[Nfo]\nFontName=No Such Face\nFontSize=14\n"
           "[Diz]\nFontSize=14\n"
           "[Quit]\nFontSize=9\n");
  Open();
  struct Row {
    const char* button;
    const char* face;  // the variable naming the face expected
    int pixels;        // the height asked for at 96 pixels per inch
  };
  const Row rows[] = {{"InstallButton", "MS_SANS_SERIF_FACE", 11},
                      {"NfoButton", "ARIAL_FACE", 19},
                      {"DizButton", "ARIAL_FACE", 19},
                      {"QuitButton", "MS_SANS_SERIF_FACE", 12}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button);
    QFontInfo drawn(Button(row.button)->font());
    EXPECT_EQ(drawn.family().toStdString(), Expected(row.face));
    // Only the design's face is drawn unsmoothed, and only where it is drawn whole.
    EXPECT_EQ(bool(Button(row.button)->font().styleStrategy() & QFont::NoAntialias),
              Expected(row.face) != Expected("ARIAL_FACE") && std::getenv("LOAD_DESIGN_FONTS"));
    // The 13-pixel face serves 11 and 12 pixels; a scalable face the size asked for.
    EXPECT_NEAR(drawn.pixelSize(), row.pixels, row.pixels < 13 ? 2 : 1);
  }
}

// The boxes grow to their texts: each fixed text shows whole, inside the box, and
// the box inside the screen.
TEST_F(FixedTextsTest, BoxTextsShowWhole) {
  struct Box {
    std::string text, caption;
    unsigned flags;
  };
  std::vector<Box> boxes = {
      {"Directory creation failed...", "Error", platform::MB_OK | platform::MB_ICONERROR},
      {"Can't find file to extract.\rProcess stopped...", "Error", platform::MB_OK | platform::MB_ICONERROR},
      {"Files extracted sucessfully", "Install", platform::MB_OK | platform::MB_ICONINFORMATION},
      {dxcheck::QuestionText(0x00040005, 0), "DirectX", platform::MB_YESNO},
      {dxcheck::LowSpaceText(1000000), "DirectX", platform::MB_OK},
  };
  for (int code = 11; code <= 20; ++code)
    if (std::string text = unrar::ExtractResultText(code); !text.empty())
      boxes.push_back({text, "Error", platform::MB_OK | platform::MB_ICONERROR});
  auto previous = platform::SetMessageBoxHook({});
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.text);
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!shown || !shown->isVisible()) return;
      poll.stop();
      seen = true;
      EXPECT_TRUE(screen.contains(shown->frameGeometry())) << shown->width() << " x " << shown->height();
      auto* label = shown->findChild<QLabel*>("qt_msgbox_label");
      EXPECT_NE(label, nullptr);
      if (label) {
        EXPECT_TRUE(shown->rect().contains(label->geometry()));
        if (label->wordWrap()) {
          EXPECT_LE(label->heightForWidth(label->width()), label->height());
        } else {
          for (const QString& line : label->text().split(QRegularExpression("[\r\n]")))
            EXPECT_LE(Drawn(label->font(), line), label->contentsRect().width()) << line.toStdString();
        }
      }
      for (QAbstractButton* button : shown->buttons()) {
        auto* push = qobject_cast<QPushButton*>(button);
        if (push) {
          EXPECT_LE(Drawn(push->font(), Shown(push->text(), false)), ButtonRoom(*push));
        }
      }
      shown->buttons().front()->click();
    });
    poll.start(20);
    platform::MessageBox(nullptr, box.text, box.caption, box.flags);
    EXPECT_TRUE(seen);
  }
  platform::SetMessageBoxHook(previous);
}

} // namespace
