#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <clocale>
#include <cstdio>

#include "platform/msgbox.h"
#include "platform/translations.h"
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
    EXPECT_EQ(boxes.calls().size(), 1u) << row.text;
    if (boxes.calls().size() != 1) continue;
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

// Shows a real box without owner and, once it is up, runs `act` on it from inside
// the box's own loop. Returns the box's result.
int ShowAndAct(unsigned flags, const std::function<void(QMessageBox*)>& act, const std::string& text = "Text") {
  QTimer poll;
  bool acted = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (acted || !box || !box->isVisible()) return;
    acted = true;
    act(box);
  });
  poll.start(0);
  return platform::MessageBox(nullptr, text, "Caption", flags);
}

TEST(MessageBoxTest, YesNoBoxesEndOnlyByTheirButtonsOthersCloseAsBefore) {
  // closedGives: the result of Escape and of a close request; 0 where they do nothing.
  struct Row { const char* name; unsigned flags; int closedGives; };
  const Row rows[] = {
      {"OK", platform::MB_OK, platform::IDOK},
      {"OK/Cancel", platform::MB_OKCANCEL, platform::IDCANCEL},
      {"Yes/No/Cancel", platform::MB_YESNOCANCEL, platform::IDCANCEL},
      {"Yes/No", platform::MB_YESNO | platform::MB_ICONQUESTION, 0},
  };
  for (const Row& row : rows) {
    const bool closable = row.closedGives != 0;
    // Escape, then (where the box stays) a close request as the window manager sends
    // it for the close box or Alt+F4, then the No button.
    int result = ShowAndAct(row.flags, [&](QMessageBox* box) {
      const Qt::WindowFlags flags = box->windowFlags();
      EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), closable) << row.name << ": close box";
      EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << row.name;
      QTest::keyClick(box, Qt::Key_Escape);
      if (closable) return;
      EXPECT_TRUE(box->isVisible()) << row.name << ": Escape ended it";
      box->windowHandle()->close();
      EXPECT_TRUE(box->isVisible()) << row.name << ": the close request ended it";
      box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(result, closable ? row.closedGives : platform::IDNO) << row.name << ": Escape";
    // A close request first.
    result = ShowAndAct(row.flags, [&](QMessageBox* box) {
      box->windowHandle()->close();
      if (!closable) box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(result, closable ? row.closedGives : platform::IDYES) << row.name << ": close request";
  }
}

// Run by the test below in a child process under the language it sets: loads Qt's
// translations as the programs do and prints the buttons of a real Yes/No box.
TEST(MessageBoxLanguageChild, DISABLED_PrintButtons) {
  platform::LoadQtTranslations();
  QString shown;
  ShowAndAct(platform::MB_YESNO, [&](QMessageBox* box) {
    shown = box->button(QMessageBox::Yes)->text() + "|" + box->button(QMessageBox::No)->text();
    box->button(QMessageBox::Yes)->click();
  });
  std::printf("buttons: %s\n", shown.toStdString().c_str());
}

// A text with a word wider than the screen (a long path) wraps inside the box, and
// the box lies inside the screen, frame and all; the text is kept as it is. So do
// paths from a quarter of the screen's width to well past it, whatever its width
// (ctest runs this on a screen 480 pixels wide too).
TEST(MessageBoxTest, LongPathsWrapInsideTheScreen) {
  const std::string path = "C:\\Games\\" + std::string(300, 'y');
  struct Row { std::string name, text; };
  std::vector<Row> rows = {
      {"the create question", "Directory " + path + " doesn't exist. Create It ?"},
      {"a path alone", path + "\\" + std::string(200, 'z')},
  };
  for (int letters = 20; letters <= 200; letters += 12)
    rows.push_back({"a path of " + std::to_string(letters) + " letters",
                    "Directory C:\\Games\\" + std::string(letters, 'y') + " doesn't exist. Create It ?"});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QString shown;
    ShowAndAct(platform::MB_YESNO | platform::MB_ICONQUESTION, [&](QMessageBox* box) {
      const QRect screen = box->screen()->availableGeometry();
      EXPECT_TRUE(screen.contains(box->frameGeometry())) << "box " << box->frameGeometry().width() << " x "
                                                         << box->frameGeometry().height() << " on a screen "
                                                         << screen.width() << " x " << screen.height();
      auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      ASSERT_NE(label, nullptr);
      const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 100000),
                                                             Qt::TextWordWrap, label->text());
      EXPECT_LE(needed.width(), label->width()) << "the text is cut at the right";
      EXPECT_LE(needed.height(), label->height()) << "the text is cut at the bottom";
      shown = label->text().remove(QChar(0x200B));  // the zero-width spaces that allow a break
      box->button(QMessageBox::Yes)->click();
    }, row.text);
    EXPECT_EQ(shown.toStdString(), row.text);
  }
}

TEST(MessageBoxTest, ButtonsSpeakTheDesktopsLanguage) {
  struct Row { const char* lang; const char* buttons; };
  const Row rows[] = {{"sv_SE.UTF-8", "&Ja|&Nej"}, {"C.UTF-8", "&Yes|&No"}};
  std::string skipped;
  for (const Row& row : rows) {
    if (locale_t locale = newlocale(LC_ALL_MASK, row.lang, nullptr)) {
      freelocale(locale);
    } else {
      skipped += std::string("locale ") + row.lang + " is not generated (scripts/setup-deps makes it); ";
      continue;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) environment.remove(name);
    environment.insert("LANG", row.lang);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=MessageBoxLanguageChild.*"});
    EXPECT_TRUE(child.waitForFinished(120000)) << row.lang;
    const std::string output = child.readAllStandardOutput().toStdString();
    const std::size_t at = output.find("buttons: ");
    EXPECT_NE(at, std::string::npos) << row.lang << ": " << output;
    if (at != std::string::npos) {
      EXPECT_EQ(output.substr(at + 9, output.find('\n', at) - at - 9), row.buttons) << row.lang;
    }
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

} // namespace
