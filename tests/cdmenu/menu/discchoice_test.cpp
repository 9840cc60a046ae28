// The disc the player chooses when the menu finds none of its own: the list of
// mounted discs, and the folder chooser with its refusal of a folder that is no
// disc. The dialogs are answered in their modal loops, as a player answers them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QListView>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <fstream>
#include <functional>

#include "cdmenu/menu/discchoice.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

constexpr startup::ProgramInfo kProgram{"cdmenu", ""};

class DiscChoiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    c = prefix.addDrive('c');
    d = prefix.addDrive('d', "cdrom");
    e = prefix.addDrive('e', "cdrom");
    std::ofstream(d / "Install.Ini") << "[GameName]\r\nCaption=R\xe4ven \r\n";
    std::ofstream(e / "INSTALL.INI") << "[GameName]\r\n";
    // Each dialog that comes up takes the next answer.
    QObject::connect(&poll, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible() || modal == answered || answers.empty()) return;
      answered = modal;
      auto answer = std::move(answers.front());
      answers.pop_front();
      answer(modal);
    });
    poll.start(10);
  }
  void TearDown() override { fs::current_path(old); }

  fs::path old = fs::current_path();
  TempPrefix prefix;
  fs::path c, d, e;
  QTimer poll;
  QPointer<QWidget> answered;
  std::deque<std::function<void(QWidget*)>> answers;
};

TEST_F(DiscChoiceTest, TheListShowsTheMountedDiscsAndOpensTheOneChosen) {
  QStringList shown;
  answers.push_back([&](QWidget* modal) {
    auto* list = modal->findChild<QListView*>();
    ASSERT_TRUE(list);
    for (int row = 0; row < list->model()->rowCount(); ++row) shown << list->model()->index(row, 0).data().toString();
    auto* dialog = qobject_cast<QInputDialog*>(modal);
    dialog->setTextValue(shown.value(1));
    dialog->accept();
  });
  std::optional<std::string> chosen = cdmenu::ChooseDisc(kProgram, {"D:\\", "E:\\"});
  // Each by its game's name, as the bar shows it, beside its folder; a disc that
  // names none by its folder alone.
  EXPECT_EQ(shown, QStringList({QString::fromUtf8("R\u00e4ven  (") + QString::fromStdString(d.string()) + ")",
                                QString::fromStdString(e.string())}));
  EXPECT_EQ(chosen, "E:\\");
  EXPECT_EQ(platform::GetCurrentDirectory(), "E:\\");

  answers.push_back([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(cdmenu::ChooseDisc(kProgram, {"D:\\", "E:\\"}), std::nullopt);
}

TEST_F(DiscChoiceTest, TheFolderChooserRefusesAFolderWithoutInstallIniAndAsksAgainUntilCancel) {
  ScriptedMessageBoxes boxes;
  auto choose = [this](const fs::path& folder) {
    answers.push_back([folder](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_TRUE(dialog);
      dialog->setDirectory(QString::fromStdString(folder.string()));
      static_cast<QDialog*>(dialog)->accept();  // as its Choose button does
    });
  };
  choose(c);
  choose(e);
  EXPECT_EQ(cdmenu::ChooseDisc(kProgram, {}), "E:\\");
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Cannot open the disc folder '" + c.string() + "': it holds no Install.Ini.");
  EXPECT_EQ(boxes.calls()[0].flags, platform::MB_OK | platform::MB_ICONERROR);

  answers.push_back([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(cdmenu::ChooseDisc(kProgram, {}), std::nullopt);
  EXPECT_EQ(boxes.calls().size(), 1u);
}

// The chooser opens where the desktop mounts discs, the first of its mount places
// that exists; with none, at home.
TEST_F(DiscChoiceTest, TheFolderChooserOpensWhereDiscsAreMounted) {
  TempDir places;
  fs::path media = places.mkdir("media");
  for (const auto& [roots, wanted] : std::vector<std::pair<std::string, fs::path>>{
           {(places.path() / "gone").string() + ":" + media.string(), media},
           {(places.path() / "gone").string(), fs::path(QDir::homePath().toStdString())}}) {
    ScopedEnv mountRoots("CDMENU_MOUNT_ROOTS", roots);
    QString opened;
    answers.push_back([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_TRUE(dialog);
      opened = dialog->directory().absolutePath();
      dialog->reject();
    });
    EXPECT_EQ(cdmenu::ChooseDisc(kProgram, {}), std::nullopt);
    EXPECT_EQ(fs::path(opened.toStdString()), wanted) << roots;
  }
}

} // namespace
