// Fault runs of the install through the real menu window: a full disk, a folder
// that turns read-only, a volume that goes away, Cancel at several points, Quit and
// a second Install click during the run. After each the messages are the due ones,
// what was unpacked before the fault is intact, no archive stays open and the
// menu still answers hover and clicks.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "cdmenu/install/installdlg.h"
#include "cdmenu/install/processdlg.h"
#include "cdmenu/menu/mainform.h"
#include "installfixture.h"
#include "support/installtexts.h"
#include "support/system.h"
#include "support/widgets.h"

namespace install_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using testing_support::Button;
using testing_support::Child;
using testing_support::Window;
using testing_support::OpenFilesUnder;
using testing_support::ScopedTmpfs;
const char* const kSuccess = testing_support::kInstallSuccess;

// A tree with each file's bytes cut to their size and a hash, so that failures stay readable.
std::map<std::string, std::string> Summary(const std::map<std::string, std::string>& tree) {
  std::map<std::string, std::string> summary;
  for (auto& [name, bytes] : tree)
    summary[name] = bytes == "<dir>" ? bytes
                                     : std::to_string(bytes.size()) + " bytes #" +
                                           std::to_string(std::hash<std::string>{}(bytes) % 100000);
  return summary;
}

std::map<std::string, std::string> Digest(const fs::path& root) { return Summary(TreeOf(root)); }

class FaultRunTest : public ArchiveDiscTest {
protected:
  FaultRunTest() {
    bin = scratch.mkdir("bin");
    testing_support::WriteScript(bin / "NotePad.exe", "exit 0");
  }
  ~FaultRunTest() override { form.reset(); }

  // Install.Ini naming `archive` on the disc, a Diz text and a hover colour, and the
  // menu window opened on it.
  void OpenMenu(const char* archive) {
    std::ofstream(disc / "Install.Ini") << "[Config]\r\nRar=" << archive
                                        << "\r\nDiz=README.TXT\r\n[Install]\r\nMouseColor=clRed\r\n";
    form = std::make_unique<TMainForm>("D:\\");
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  // Clicks Install, answers the directory dialog with `folder`, and calls `during`
  // at every message pump of the extraction until it returns true. Returns when
  // the click's handling is over.
  void Install(const std::string& folder, std::function<bool(TProcessDlg*)> during = nullptr) {
    dialogs = 0;
    QTimer poll;
    bool done = !during;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* dlg = qobject_cast<TInstallDlg*>(QApplication::activeModalWidget());
          dlg && dlg->isVisible() && dlg->ModalResult() == TInstallDlg::mrNone) {
        ++dialogs;
        Child<QLineEdit>(dlg, "Edit1").setText(QString::fromStdString(folder));
        Button(dlg, "Button1").click();
        return;
      }
      if (TProcessDlg* dlg = Window<TProcessDlg>(); !done && form && dlg) done = during(dlg);
    });
    poll.start(0);
    QTest::mouseClick(MenuButton("InstallButton"), Qt::LeftButton);
  }

  // A button of the menu window, found by its object name.
  TColorPanel* MenuButton(const char* name) const { return &Child<TColorPanel>(form.get(), name); }

  // The member the progress dialog shows, and how far into it the bar is.
  std::string Member() const { return Child<QLabel>(Window<TProcessDlg>(), "FileName").text().toStdString(); }
  int Percent() const { return Child<QProgressBar>(Window<TProcessDlg>(), "ProgressBar").value(); }

  // A later hover and click still work: the hover colour comes, and Diz starts Notepad.
  void ExpectResponsive() {
    ASSERT_TRUE(form);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QTest::mouseMove(form.get(), {400, 400});
    QTest::mouseMove(form.get(), MenuButton("InstallButton")->geometry().topLeft() + QPoint(20, 10));
    EXPECT_EQ(MenuButton("InstallButton")->Color(), QColor(0xFF, 0, 0)) << "hover after the run";
    QTest::mouseMove(form.get(), {400, 400});
    testing_support::ScopedEnv path("PATH", bin.string());
    testing_support::RecordedLaunches launches;
    QTest::mouseClick(MenuButton("DizButton"), Qt::LeftButton);
    EXPECT_EQ(launches.launches().size(), 1u) << "click after the run";
    // The run is over for the menu too: Install asks for a folder again.
    int asked = 0;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&asked] {
      if (auto* dlg = qobject_cast<TInstallDlg*>(QApplication::activeModalWidget());
          dlg && dlg->isVisible() && dlg->ModalResult() == TInstallDlg::mrNone) {
        ++asked;
        Button(dlg, "Button2").click();
      }
    });
    cancel.start(0);
    QTest::mouseClick(MenuButton("InstallButton"), Qt::LeftButton);
    EXPECT_EQ(asked, 1) << "Install after the run";
  }

  // The tests act at given members and blocks.
  RefreshEveryBlock everyBlock;
  std::unique_ptr<TMainForm> form;
  fs::path bin;
  int dialogs = 0;
};

// The entries `keep` of a reference tree.
std::map<std::string, std::string> Part(const std::map<std::string, std::string>& whole,
                                        std::initializer_list<const char*> keep) {
  std::map<std::string, std::string> part;
  for (const char* name : keep) part[name] = whole.at(name);
  return part;
}

TEST_F(FaultRunTest, FullDiskGivesWriteErrorAndKeepsEarlierMembers) {
  fs::path archive = Copy({"game.rar"});
  auto reference = Digest(UnrarReference(archive, scratch.path()));
  fs::path small = scratch.mkdir("small");
  ScopedTmpfs mount(small, "size=1m");
  if (!mount.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
  prefix.addDrive('E', small, "hd", false);
  OpenMenu("game.rar");
  Install("E:\\");
  // The 3 MB member does not fit; the ones before it do.
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre("Write error"));
  auto tree = Digest(small);
  for (const char* name : {"README.TXT", "DATA/SOUND/INTRO.WAV", "DATA/EMPTY.TXT"})
    EXPECT_EQ(tree[name], reference.at(name)) << name;
  EXPECT_EQ(OpenFilesUnder(disc), 0) << "archive left open";
  ExpectResponsive();
}

TEST_F(FaultRunTest, FolderTurnedReadOnlyMidwayGivesCreateError) {
  fs::path archive = Copy({"game.rar"});
  auto reference = Digest(UnrarReference(archive, scratch.path()));
  fs::path folder = scratch.mkdir("ro");
  // Root writes past permission bits: a read-only mount stands for the medium then.
  ScopedTmpfs mount(folder, "size=16m");
  if (geteuid() == 0 && !mount.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  prefix.addDrive('E', folder, "hd", false);
  OpenMenu("game.rar");
  bool readOnly = false;
  Install("E:\\", [&](TProcessDlg*) {
    // Between members: the second one is shown and not begun.
    if (Member() != "DATA/SOUND/INTRO.WAV") return false;
    if (mount.mounted())
      readOnly = mount.RemountReadOnly("size=16m");
    else
      readOnly = (fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write |
                                              fs::perms::others_write, fs::perm_options::remove),
                  true);
    return true;
  });
  ASSERT_TRUE(readOnly);
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre("File create error"));
  EXPECT_EQ(Digest(folder), Part(reference, {"README.TXT"}));
  EXPECT_EQ(OpenFilesUnder(disc), 0) << "archive left open";
  ExpectResponsive();
  if (!mount.mounted()) fs::permissions(folder, fs::perms::owner_all);
}

TEST_F(FaultRunTest, VolumesGoneMidRunAreNamedAndEarlierMembersStay) {
  fs::path first = CopySet();
  auto reference = Digest(UnrarReference(first, scratch.path()));
  OpenMenu("set.part1.rar");
  int openDuring = 0;
  Install("C:\\", [&](TProcessDlg*) {
    // Inside the member that spans the volumes: the disc is taken out.
    if (Member() != "DATA/MOVIE.BIN" || Percent() == 0) return false;
    openDuring = OpenFilesUnder(disc);
    fs::rename(disc / "set.part2.rar", scratch.path() / "set.part2.rar");
    fs::rename(disc / "set.part3.rar", scratch.path() / "set.part3.rar");
    return true;
  });
  EXPECT_EQ(openDuring, 1) << "the count of open archives is not seen";
  EXPECT_THAT(Texts(boxes.calls()),
              ElementsAre("Can't find file D:\\set.part2.rar.\rProcess stopped...", "Volume open error"));
  auto tree = Digest(target);
  EXPECT_EQ(tree["DATA/ZLAST.TXT"], reference.at("DATA/ZLAST.TXT"));
  EXPECT_EQ(tree.count("DATA/MOVIE.BIN"), 0u) << "the library keeps the broken member";
  EXPECT_EQ(OpenFilesUnder(disc), 0) << "archive left open";
  ExpectResponsive();
}

TEST_F(FaultRunTest, CancelInAMemberSpanningVolumesClosesThemAll) {
  fs::path first = CopySet();
  auto reference = Digest(UnrarReference(first, scratch.path()));
  OpenMenu("set.part1.rar");
  Install("C:\\", [&](TProcessDlg* dlg) {
    if (Child<QLabel>(dlg, "ArcName").text() != "set.part2.rar" || Percent() == 0) return false;
    Button(dlg, "CancelBtn").click();
    return true;
  });
  EXPECT_THAT(boxes.calls(), IsEmpty());
  EXPECT_EQ(Digest(target), Part(reference, {"DATA", "DATA/ZLAST.TXT"}));
  EXPECT_EQ(OpenFilesUnder(disc), 0) << "a volume left open";
  ExpectResponsive();
}

TEST_F(FaultRunTest, CancelAtSeveralPointsKeepsWhatWasDoneAndNeverSucceeds) {
  fs::path archive = Copy({"game.rar"});
  auto reference = Digest(UnrarReference(archive, scratch.path()));
  struct Row {
    const char* member;  // shown when Cancel is clicked
    double percent;      // of it unpacked by then (0: before its first block)
    std::vector<const char*> kept;
  } rows[] = {
      {"README.TXT", 0, {}},
      {"DATA/SOUND/INTRO.WAV", 0, {"README.TXT"}},
      {"DATA/SOUND/INTRO.WAV", 50, {"README.TXT"}},
      // An empty member has no blocks: it is written, the next member stops.
      {"DATA/EMPTY.TXT", 0, {"README.TXT", "DATA/SOUND/INTRO.WAV", "DATA/EMPTY.TXT"}},
      {"DATA/LEVELS.DAT", 90, {"README.TXT", "DATA/SOUND/INTRO.WAV", "DATA/EMPTY.TXT"}},
      // After the last block nothing is left to stop, but it was cancelled all the same.
      {"DATA", 0,
       {"README.TXT", "DATA/SOUND/INTRO.WAV", "DATA/EMPTY.TXT", "DATA/LEVELS.DAT", "DATA/SOUND",
        "DATA/EMPTYDIR", "DATA"}},
  };
  OpenMenu("game.rar");
  for (auto& row : rows) {
    SCOPED_TRACE(std::string(row.member) + " at " + std::to_string(row.percent) + "%");
    fs::remove_all(target);
    fs::create_directories(target);
    testing_support::ScriptedMessageBoxes local;
    bool hidden = false;
    Install("C:\\", [&](TProcessDlg* dlg) {
      if (Member() != row.member || Percent() < row.percent) return false;
      Button(dlg, "CancelBtn").click();
      hidden = !dlg->isVisible();
      return true;
    });
    EXPECT_TRUE(hidden);
    EXPECT_THAT(local.calls(), IsEmpty());
    auto tree = Digest(target);
    std::map<std::string, std::string> kept;
    for (const char* name : row.kept) kept[name] = reference.at(name);
    // Folders on the way of a kept member come with it.
    for (auto& [name, value] : tree)
      if (value == "<dir>" && !kept.count(name)) kept[name] = value;
    EXPECT_EQ(tree, kept);
    EXPECT_EQ(OpenFilesUnder(disc), 0) << "archive left open";
  }
  ExpectResponsive();
}

TEST_F(FaultRunTest, QuitDuringTheRunClosesTheMenuWhenTheRunIsOver) {
  fs::path archive = Copy({"game.rar"});
  OpenMenu("game.rar");
  bool stillOpen = false;
  Install("C:\\", [&](TProcessDlg*) {
    if (Member() != "DATA/LEVELS.DAT" || Percent() < 30) return false;
    QTest::mouseClick(MenuButton("QuitButton"), Qt::LeftButton);
    stillOpen = form->isVisible();
    return true;
  });
  EXPECT_TRUE(stillOpen) << "the menu went while the run was under way";
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess));
  EXPECT_EQ(Digest(target), Digest(UnrarReference(archive, scratch.path())));
  EXPECT_FALSE(form->isVisible()) << "Quit was forgotten";
  EXPECT_EQ(OpenFilesUnder(disc), 0) << "archive left open";
}

TEST_F(FaultRunTest, SecondInstallClickDuringTheRunIsIgnored) {
  fs::path archive = Copy({"game.rar"});
  auto reference = Digest(UnrarReference(archive, scratch.path()));
  OpenMenu("game.rar");
  Install("C:\\", [&](TProcessDlg*) {
    if (Member() != "DATA/LEVELS.DAT" || Percent() < 30) return false;
    QTest::mouseClick(MenuButton("InstallButton"), Qt::LeftButton);
    return true;
  });
  EXPECT_EQ(dialogs, 1) << "a second directory dialog came up";
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess));
  EXPECT_EQ(Digest(target), reference);
  EXPECT_EQ(OpenFilesUnder(disc), 0) << "archive left open";
  // Once the run is over, Install starts a new one.
  fs::remove_all(target);
  fs::create_directories(target);
  Install("C:\\");
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Digest(target), reference);
  ExpectResponsive();
}

}  // namespace
}  // namespace install_test
