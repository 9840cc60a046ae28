// The extraction run against the real UnRAR library and real archives.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <sys/mount.h>
#include <unistd.h>

#include "cdmenu/install/extractrun.h"
#include "cdmenu/install/processdlg.h"
#include "installfixture.h"

namespace install_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char* const kSuccess = "Files extracted sucessfully";

class ExtractRunTest : public DiscFixture {
protected:
  bool Run(const std::string& archive, const std::string& folder = "C:\\") {
    return ExtractArchive(owner, progress, archive, [folder] { return folder; });
  }
  // Calls `action` with the progress dialog at the first message pump of the run.
  void AtFirstPump(std::function<void(TProcessDlg*)> action) {
    QTimer::singleShot(0, [this, action] { action(progress.ProcessDlg); });
  }
  // Flips one byte of a copied archive at `offset` from the first occurrence of `marker`.
  void Damage(const fs::path& archive, const std::string& marker, std::ptrdiff_t offset) {
    std::string bytes = ReadFile(archive);
    std::size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos) << marker;
    bytes[at + offset] = static_cast<char>(bytes[at + offset] ^ 0x55);
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
  }

  QWidget* owner = nullptr;
  InstallProgress progress;
};

TEST_F(ExtractRunTest, UnpacksWholeArchiveLikeUnrar) {
  for (const char* name : {"game.rar", "stored.rar"}) {
    SCOPED_TRACE(name);
    fs::path archive = Copy({name});
    fs::remove_all(target);
    fs::create_directories(target);
    testing_support::ScriptedMessageBoxes local;
    EXPECT_TRUE(Run(std::string("D:\\") + name));
    EXPECT_EQ(TreeOf(target), TreeOf(UnrarReference(archive, scratch.path() / name)));
    ASSERT_EQ(local.calls().size(), 1u);
    EXPECT_EQ(local.calls()[0].text, kSuccess);
    EXPECT_EQ(local.calls()[0].caption, "Install");
    EXPECT_EQ(local.calls()[0].flags, platform::MB_OK | platform::MB_ICONINFORMATION);
    EXPECT_TRUE(progress.ProcessDlg.isNull()) << "the progress dialog outlived the run";
  }
}

TEST_F(ExtractRunTest, UnpacksIntoRelativeAndNestedTargetFolder) {
  Copy({"stored.rar"});
  fs::create_directories(target / "GAMES" / "Doom");
  // The host folder's letter case differs from the typed path.
  EXPECT_TRUE(Run("D:\\stored.rar", "c:\\games\\DOOM\\"));
  EXPECT_TRUE(fs::is_regular_file(target / "GAMES" / "Doom" / "DATA" / "SOUND" / "INTRO.WAV"));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess));
}

TEST_F(ExtractRunTest, ShowsMemberAndVolumeNames) {
  Copy({"stored.rar"});
  std::vector<std::pair<std::string, std::string>> seen;  // (ArcName, FileName)
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (TProcessDlg* dlg = progress.ProcessDlg) {
      std::pair<std::string, std::string> now{dlg->ArcName->text().toStdString(),
                                              dlg->FileName->text().toStdString()};
      if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
  });
  watch.start(0);
  Run("D:\\stored.rar");
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), (std::pair<std::string, std::string>{"stored.rar", "README.TXT"}));
  bool nested = false;
  for (auto& [arc, file] : seen) nested |= file == "DATA/SOUND/INTRO.WAV";
  EXPECT_TRUE(nested) << "member shown with its folders";
}

TEST_F(ExtractRunTest, NonAsciiNamesShowAndLandInUtf8) {
  Copy({"names.rar"});
  std::vector<std::string> names;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (TProcessDlg* dlg = progress.ProcessDlg) names.push_back(dlg->FileName->text().toStdString());
  });
  watch.start(0);
  EXPECT_TRUE(Run("D:\\names.rar"));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess));
  EXPECT_EQ(ReadFile(target / "DATA" / "\u00c4ndring \u00dc.txt"), "Gr\u00fc\u00dfe\r\n");
  EXPECT_NE(std::find(names.begin(), names.end(), "DATA/\u00c4ndring \u00dc.txt"), names.end());
}

TEST_F(ExtractRunTest, VolumeSetShowsEachVolumeAndUnpacksLikeUnrar) {
  fs::path first = CopySet();
  std::vector<std::string> volumes;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (TProcessDlg* dlg = progress.ProcessDlg) {
      std::string now = dlg->ArcName->text().toStdString();
      if (volumes.empty() || volumes.back() != now) volumes.push_back(now);
    }
  });
  watch.start(0);
  EXPECT_TRUE(Run("D:\\set.part1.rar"));
  watch.stop();
  EXPECT_THAT(volumes, ElementsAre("set.part1.rar", "set.part2.rar", "set.part3.rar"));
  EXPECT_EQ(TreeOf(target), TreeOf(UnrarReference(first, scratch.path())));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess));
}

TEST_F(ExtractRunTest, MissingVolumeIsNamedAndStopsTheRun) {
  CopySet();
  fs::remove(disc / "set.part3.rar");
  EXPECT_TRUE(Run("D:\\set.part1.rar"));
  EXPECT_THAT(Texts(boxes.calls()),
              ElementsAre("Can't find file D:\\set.part3.rar.\rProcess stopped...", "Volume open error"));
  std::string last;
  for (int i = 0; i < 10; ++i) last += "after the volume switch\r\n";
  EXPECT_EQ(ReadFile(target / "DATA" / "ZLAST.TXT"), last) << "earlier member kept";
  EXPECT_FALSE(fs::exists(target / "DATA" / "MOVIE.BIN")) << "the library drops the partial member";
}

TEST_F(ExtractRunTest, ArchiveThatCannotBeOpenedIsReported) {
  fs::create_directories(disc / "FOLDER.RAR");
  std::ofstream(disc / "EMPTY.RAR").flush();
  std::ofstream(disc / "TEXT.RAR") << "this is no archive at all";
  struct Row {
    const char* archive;
    std::vector<std::string> texts;
  } rows[] = {
      {"D:\\", {"Can't find file to extract.\rProcess stopped..."}},  // Rar empty: the folder
      {"D:\\MISSING.RAR", {"Can't find file to extract.\rProcess stopped..."}},
      {"D:\\FOLDER.RAR", {"Can't find file to extract.\rProcess stopped..."}},
      {"D:\\EMPTY.RAR", {"D:\\EMPTY.RAR is not RAR archive"}},
      {"D:\\text.rar", {"D:\\text.rar is not RAR archive"}},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.archive);
    testing_support::ScriptedMessageBoxes local;
    EXPECT_FALSE(Run(row.archive));
    EXPECT_EQ(Texts(local.calls()), row.texts);
    for (auto& call : local.calls()) {
      EXPECT_EQ(call.caption, "Error");
      EXPECT_EQ(call.flags, platform::MB_OK | platform::MB_ICONERROR);
    }
    EXPECT_TRUE(progress.ProcessDlg.isNull());
  }
  EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(ExtractRunTest, ArchiveWithoutMembersSucceeds) {
  Copy({"empty.rar"});
  EXPECT_TRUE(Run("D:\\empty.rar"));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess));
  EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(ExtractRunTest, DamagedDataGivesCrcErrorAndKeepsEarlierMembers) {
  fs::path archive = Copy({"stored.rar"});
  // Stored data of INTRO.WAV follows its header name.
  Damage(archive, "DATA/SOUND/INTRO.WAV", 100);
  EXPECT_TRUE(Run("D:\\stored.rar"));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre("CRC error"));
  EXPECT_TRUE(fs::is_regular_file(target / "README.TXT"));
  EXPECT_FALSE(fs::exists(target / "DATA" / "EMPTYDIR")) << "the loop went on after the error";
}

TEST_F(ExtractRunTest, BrokenHeaderIsReportedWithoutSuccess) {
  fs::path archive = Copy({"stored.rar"});
  Damage(archive, "DATA/EMPTY.TXT", 2);
  EXPECT_TRUE(Run("D:\\stored.rar"));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre("File header broken"));
  EXPECT_TRUE(fs::is_regular_file(target / "DATA" / "SOUND" / "INTRO.WAV"));
}

TEST_F(ExtractRunTest, CancelHidesDialogAtOnceAndStopsWithoutSuccess) {
  Copy({"game.rar"});
  bool hiddenAtOnce = false;
  AtFirstPump([&](TProcessDlg* dlg) {
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(dlg->isVisible());
    dlg->CancelBtn->click();
    hiddenAtOnce = !dlg->isVisible();
  });
  EXPECT_TRUE(Run("D:\\game.rar"));
  EXPECT_TRUE(hiddenAtOnce);
  EXPECT_THAT(boxes.calls(), IsEmpty());
  EXPECT_FALSE(fs::exists(target / "README.TXT")) << "cancelled member left behind";
  EXPECT_FALSE(fs::exists(target / "DATA" / "LEVELS.DAT")) << "the run went on after Cancel";
}

TEST_F(ExtractRunTest, CloseBoxAndEscapeOnlyHide) {
  Copy({"stored.rar"});
  AtFirstPump([&](TProcessDlg* dlg) {
    ASSERT_TRUE(dlg);
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible()) << "Escape does nothing";
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->CancelTag(), 0);
  });
  EXPECT_TRUE(Run("D:\\stored.rar"));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess));
  EXPECT_TRUE(fs::is_directory(target / "DATA" / "EMPTYDIR"));
}

TEST_F(ExtractRunTest, ErrorOnEmptyMemberIsIgnored) {
  Copy({"stored.rar"});
  // A folder with something in it stands where the empty file is to be written.
  fs::create_directories(target / "DATA" / "EMPTY.TXT" / "KEEP");
  EXPECT_TRUE(Run("D:\\stored.rar"));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess));
  EXPECT_TRUE(fs::is_directory(target / "DATA" / "EMPTYDIR")) << "later members follow";
}

TEST_F(ExtractRunTest, SymlinksOnMemberPathsAreReplacedNotFollowed) {
  Copy({"stored.rar"});
  fs::path outsideFile = scratch.write("outside.txt", "precious");
  fs::path outsideFolder = scratch.mkdir("elsewhere");
  fs::create_symlink(outsideFile, target / "README.TXT");
  fs::create_directory_symlink(outsideFolder, target / "DATA");
  EXPECT_TRUE(Run("D:\\stored.rar"));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess));
  EXPECT_EQ(ReadFile(outsideFile), "precious");
  EXPECT_TRUE(fs::is_empty(outsideFolder)) << "a member was written through the folder link";
  EXPECT_FALSE(fs::is_symlink(target / "README.TXT"));
  EXPECT_FALSE(fs::is_symlink(target / "DATA"));
  EXPECT_EQ(ReadFile(target / "README.TXT").substr(0, 20), "Welcome to the game.");
  EXPECT_TRUE(fs::is_regular_file(target / "DATA" / "SOUND" / "INTRO.WAV"));
}

TEST_F(ExtractRunTest, OwnerGoneDuringRunEndsQuietly) {
  Copy({"game.rar"});
  auto* window = new QWidget;
  owner = window;
  AtFirstPump([&](TProcessDlg*) { delete window; });
  EXPECT_TRUE(Run("D:\\game.rar"));
  EXPECT_THAT(Texts(boxes.calls()), IsEmpty());
  EXPECT_FALSE(fs::exists(target / "DATA")) << "the run went on without its window";
}

// A full disk: a 1 MiB file system mounted for the test (needs root).
TEST_F(ExtractRunTest, FullDiskGivesWriteError) {
  Copy({"game.rar"});
  fs::path small = scratch.path() / "small";
  fs::create_directories(small);
  if (geteuid() != 0 || ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{small};
  prefix.addDrive('E', small, "hd", false);
  EXPECT_TRUE(Run("D:\\game.rar", "E:\\"));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre("Write error"));
}

}  // namespace
}  // namespace install_test
