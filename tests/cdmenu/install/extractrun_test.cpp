// The extraction run against the real UnRAR library and real archives.
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <set>

#include "cdmenu/install/extractrun.h"
#include "cdmenu/install/processdlg.h"
#include "installfixture.h"
#include "support/installtexts.h"
#include "support/system.h"
#include "platform/disk.h"
#include "support/widgets.h"

namespace install_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Tree = std::map<std::string, std::string>;
using testing_support::Button;
using testing_support::Child;
using testing_support::Window;
using testing_support::kArchiveNotFound;
using testing_support::kVolumeOpenError;
const char* const kSuccess = testing_support::kInstallSuccess;

// The progress dialog's labels, as the user reads them.
std::string Label(TProcessDlg* dlg, const char* name) { return Child<QLabel>(dlg, name).text().toStdString(); }

class ExtractRunTest : public ArchiveDiscTest {
protected:
  ExtractOutcome Run(const std::string& archive, const std::string& folder = "C:\\") {
    return ExtractArchive(owner, archive, folder);
  }
  // Calls `action` once with the progress dialog, at the first refresh it shows
  // (each refresh is waited for while `everyBlock` lives, so the run stands there).
  void AtFirstRefresh(std::function<void(TProcessDlg*)> action) {
    QObject::connect(&watch, &QTimer::timeout, [this, action] {
      TProcessDlg* dialog = Window<TProcessDlg>();
      if (!dialog || !dialog->isVisible() || acted) return;
      acted = true;
      action(dialog);
    });
    watch.start(0);
  }
  QWidget* owner = nullptr;
  RefreshEveryBlock everyBlock;
  QTimer watch;
  bool acted = false;
};

const ExtractOutcome kExtracted{ExtractEnd::Extracted};

TEST_F(ExtractRunTest, UnpacksWholeArchiveLikeUnrar) {
  for (const char* name : {"game.rar", "stored.rar"}) {
    SCOPED_TRACE(name);
    fs::path archive = Copy({name});
    fs::remove_all(target);
    fs::create_directories(target);
    testing_support::ScriptedMessageBoxes local;
    EXPECT_EQ(Run(std::string("D:\\") + name), kExtracted);
    EXPECT_EQ(TreeOf(target), TreeOf(UnrarReference(archive, scratch.path() / name)));
    EXPECT_THAT(Texts(local.calls()), ElementsAre(kSuccess));
    for (const auto& call : local.calls()) {
      EXPECT_EQ(call.caption, "Install");
      EXPECT_EQ(call.flags, platform::MB_OK | platform::MB_ICONINFORMATION);
    }
    EXPECT_EQ(Window<TProcessDlg>(), nullptr) << "the progress dialog outlived the run";
  }
}

TEST_F(ExtractRunTest, UnpacksIntoRelativeAndNestedTargetFolder) {
  Copy({"stored.rar"});
  fs::create_directories(target / "GAMES" / "Doom");
  // The host folder's letter case differs from the typed path.
  EXPECT_EQ(Run("D:\\stored.rar", "c:\\games\\DOOM\\"), kExtracted);
  EXPECT_TRUE(fs::is_regular_file(target / "GAMES" / "Doom" / "DATA" / "SOUND" / "INTRO.WAV"));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess));
}

TEST_F(ExtractRunTest, ShowsMemberAndVolumeNames) {
  Copy({"stored.rar"});
  std::vector<std::pair<std::string, std::string>> seen;  // (ArcName, FileName)
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (TProcessDlg* dlg = Window<TProcessDlg>()) {
      std::pair<std::string, std::string> now{Label(dlg, "ArcName"), Label(dlg, "FileName")};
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
    if (TProcessDlg* dlg = Window<TProcessDlg>()) names.push_back(Label(dlg, "FileName"));
  });
  watch.start(0);
  EXPECT_EQ(Run("D:\\names.rar"), kExtracted);
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess));
  EXPECT_EQ(ReadFile(target / "DATA" / "\u00c4ndring \u00dc.txt"), "Gr\u00fc\u00dfe\r\n");
  EXPECT_NE(std::find(names.begin(), names.end(), "DATA/\u00c4ndring \u00dc.txt"), names.end());
}

// Names from DOS and Windows archives in their code page land and show in UTF-8,
// read in the code page they were written in; names from Unix that are not UTF-8
// read as Windows-1252.
TEST_F(ExtractRunTest, NamesFromDosAndWindowsLandAndShowInUtf8) {
  const std::string folder = "\u00c5sa", file = folder + "/\u00e4rlig \u00f6l.txt";
  const Tree windowsNames = {{folder, "<dir>"},
                             {file, "\u00c5sa \u00e4rlig \u00f6l\r\n"},
                             {"Caf\u00e9 \u00f6l \u00bd.txt", "half\r\n"},
                             {"DATA", "<dir>"},
                             {"DATA/SOUND", "<dir>"},
                             {"DATA/SOUND/INTRO.WAV", ""}};
  struct Row {
    const char* archive;
    Tree tree;
    std::string shown;  // a member name the dialog shows
  } rows[] = {
      {"names-oem-dos.rar", windowsNames, file},
      {"names-oem-win.rar", windowsNames, file},
      {"names-ansi-dos.rar", windowsNames, file},
      {"names-ansi-win.rar", windowsNames, file},
      {"names-unix.rar", {{"Gr\u00fc\u00dfe.txt", "utf-8\n"}, {"Gr\u00fc\u00dfe-latin1.txt", "latin-1\n"}},
       "Gr\u00fc\u00dfe-latin1.txt"},
      // Windows-1252 bytes that are letters in 850 too: read as what they look like.
      {"names-ansi-words.rar",
       {{"Caf\u00e9.txt", "word\r\n"}, {"\u0152uvre.txt", "word\r\n"}, {"r\u00e4kna.txt", "word\r\n"},
        {"Fa\u00e7ade.txt", "word\r\n"}, {"\u00c6ble.txt", "word\r\n"}, {"Preis\u20ac.txt", "word\r\n"}},
       "\u0152uvre.txt"},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.archive);
    CopyFrom("rar4", {row.archive});
    fs::remove_all(target);
    fs::create_directories(target);
    std::vector<std::string> names;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (TProcessDlg* dlg = Window<TProcessDlg>()) names.push_back(Label(dlg, "FileName"));
    });
    watch.start(0);
    testing_support::ScriptedMessageBoxes local;
    EXPECT_EQ(Run(std::string("D:\\") + row.archive), kExtracted);
    EXPECT_THAT(Texts(local.calls()), ElementsAre(kSuccess));
    Tree tree = TreeOf(target);
    if (tree.count("DATA/SOUND/INTRO.WAV")) tree["DATA/SOUND/INTRO.WAV"].clear();  // its bytes are not the point
    EXPECT_EQ(tree, row.tree);
    EXPECT_NE(std::find(names.begin(), names.end(), row.shown), names.end()) << "the dialog showed the name";
  }
}

// Members land where Windows puts them: an entry whose name differs only in
// letter case, any letter, is reused rather than doubled.
TEST_F(ExtractRunTest, EntriesDifferingOnlyInLetterCaseAreReused) {
  Copy({"stored.rar"});
  CopyFrom("rar4", {"names-oem-win.rar"});
  fs::create_directories(target / "Data" / "Sound");
  std::ofstream(target / "readme.txt") << "an older readme";
  fs::create_directories(target / "\u00e5SA");  // a small a with ring
  EXPECT_EQ(Run("D:\\stored.rar"), kExtracted);
  EXPECT_EQ(Run("D:\\names-oem-win.rar"), kExtracted);
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess, kSuccess));
  Tree tree = TreeOf(target);
  std::vector<std::string> names;
  for (auto& [name, value] : tree) names.push_back(name);
  EXPECT_THAT(names, ::testing::UnorderedElementsAre(
                         "readme.txt", "Data", "Data/Sound", "Data/Sound/INTRO.WAV", "Data/EMPTY.TXT",
                         "Data/EMPTYDIR", "\u00e5SA", "\u00e5SA/\u00e4rlig \u00f6l.txt",
                         "Caf\u00e9 \u00f6l \u00bd.txt"));
  EXPECT_EQ(tree["readme.txt"].substr(0, 20), "Welcome to the game.");
}

// An archive that lost its end (a single one, or the last volume of a set) never
// reports success: the library ends its headers as at the real end, so the run
// looks at how the volume ends. What was written stays. Whole archives succeed,
// also those of RAR 2.x, which wrote no end-of-archive block.
TEST_F(ExtractRunTest, ArchiveCutShortSaysSoAndKeepsWhatWasWritten) {
  using testing_support::kUnexpectedEnd;
  const std::vector<std::string> kWhole = {kSuccess};
  const ExtractEnd Cut = ExtractEnd::CutShort, Failed = ExtractEnd::Failed, Whole = ExtractEnd::Extracted;
  struct Row {
    const char* folder;
    std::vector<const char*> volumes;  // the first is opened
    ExtractEnd end;
    std::vector<std::string> texts;
    std::vector<const char*> written;  // files that must be there afterwards
    std::vector<const char*> missing;  // files that must not
  } rows[] = {
      {"rar-cut", {"cut-end.rar"}, Cut, {kUnexpectedEnd}, {"README.TXT", "DATA/SOUND/INTRO.WAV", "DATA/EMPTY.TXT"}, {}},
      {"rar-cut", {"cut-member.rar"}, Cut, {kUnexpectedEnd}, {"README.TXT"}, {"DATA/SOUND/INTRO.WAV"}},
      {"rar-cut", {"cut-header.rar"}, Cut, {kUnexpectedEnd}, {"README.TXT"}, {"DATA/SOUND/INTRO.WAV"}},
      {"rar-cut", {"cut-set.part1.rar", "cut-set.part2.rar", "cut-set.part3.rar"}, Cut, {kUnexpectedEnd},
       {"DATA/MOVIE.BIN", "DATA/ZLAST.TXT"}, {}},
      {"rar4", {"cut-end.rar"}, Cut, {kUnexpectedEnd}, {"README.TXT", "DATA/LEVELS.DAT", "DATA/ZLAST.TXT"}, {}},
      {"rar4", {"cut-member.rar"}, Cut, {kUnexpectedEnd}, {"README.TXT"}, {"DATA/LEVELS.DAT"}},
      // The library reads the half header as one of an unknown method.
      {"rar4", {"cut-header.rar"}, Failed, {"Unknown archive format"}, {"README.TXT"}, {"DATA/LEVELS.DAT"}},
      {"rar4", {"cut-data.rar"}, Failed, {"CRC error"}, {"README.TXT", "DATA/LEVELS.DAT"}, {}},
      {"rar4", {"cut-set.part1.rar", "cut-set.part2.rar"}, Cut, {kUnexpectedEnd},
       {"DATA/SMALL.TXT", "DATA/MOVIE.BIN", "DATA/ZLAST.TXT"}, {}},
      {"rar4", {"whole.rar"}, Whole, kWhole, {"README.TXT", "DATA/LEVELS.DAT", "DATA/ZLAST.TXT"}, {}},
      {"rar4", {"set.part1.rar", "set.part2.rar"}, Whole, kWhole,
       {"DATA/SMALL.TXT", "DATA/MOVIE.BIN", "DATA/ZLAST.TXT"}, {}},
      {"rar4", {"names-oem-dos.rar"}, Whole, kWhole, {"DATA/SOUND/INTRO.WAV"}, {}},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(std::string(row.folder) + "/" + row.volumes.front());
    for (const char* volume : row.volumes) CopyFrom(row.folder, {volume});
    fs::remove_all(target);
    fs::create_directories(target);
    testing_support::ScriptedMessageBoxes local;
    EXPECT_EQ(Run(std::string("D:\\") + row.volumes.front()).end, row.end);
    EXPECT_EQ(Texts(local.calls()), row.texts);
    for (auto& call : local.calls()) {
      if (call.text != kSuccess) {
        EXPECT_EQ(call.flags, platform::MB_OK | platform::MB_ICONERROR);
      }
    }
    for (const char* file : row.written) EXPECT_TRUE(fs::is_regular_file(target / file)) << file;
    for (const char* file : row.missing) EXPECT_FALSE(fs::exists(target / file)) << file;
  }
}

// A password-protected archive is never asked a password for (the disc format has
// none); the run stops, withholds success and says why.
TEST_F(ExtractRunTest, EncryptedArchivesSayWhyTheyStop) {
  const std::string needed = "Archive is encrypted; a password is needed";
  struct Row {
    const char* archive;
    std::vector<std::string> texts;
  } rows[] = {
      {"locked-data.rar", {needed}},     // when unpacking its first member
      {"locked-headers.rar", {needed}},  // when reading its first header
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.archive);
    CopyFrom("rar-locked", {row.archive});
    testing_support::ScriptedMessageBoxes local;
    EXPECT_EQ(Run(std::string("D:\\") + row.archive), (ExtractOutcome{ExtractEnd::Failed, unrar::MissingPassword}));
    EXPECT_EQ(Texts(local.calls()), row.texts);
    for (auto& call : local.calls()) {
      EXPECT_EQ(call.caption, "Error");
      EXPECT_EQ(call.flags, platform::MB_OK | platform::MB_ICONERROR);
    }
    EXPECT_FALSE(fs::exists(target / "DATA" / "SECRET.TXT"));
  }
}

TEST_F(ExtractRunTest, VolumeSetShowsEachVolumeAndUnpacksLikeUnrar) {
  fs::path first = CopySet();
  std::vector<std::string> volumes;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (TProcessDlg* dlg = Window<TProcessDlg>()) {
      std::string now = Label(dlg, "ArcName");
      if (volumes.empty() || volumes.back() != now) volumes.push_back(now);
    }
  });
  watch.start(0);
  EXPECT_EQ(Run("D:\\set.part1.rar"), kExtracted);
  watch.stop();
  EXPECT_THAT(volumes, ElementsAre("set.part1.rar", "set.part2.rar", "set.part3.rar"));
  EXPECT_EQ(TreeOf(target), TreeOf(UnrarReference(first, scratch.path())));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess));
}

// A missing volume is named and stops the run, without success: one inside a member
// is followed by the library's failure to open it; one between two members by
// nothing else. The members before it stay whole, the one it cuts goes.
TEST_F(ExtractRunTest, MissingVolumeIsNamedAndStopsTheRun) {
  struct Row {
    const char* name;
    std::vector<const char*> volumes;  // the set; the first is opened
    const char* gone;                  // the volume taken off the disc
    ExtractOutcome outcome;
    std::vector<std::string> texts;
    std::vector<const char*> kept, missing;
  } rows[] = {
      {"inside a member", {"set.part1.rar", "set.part2.rar", "set.part3.rar"}, "set.part3.rar",
       {ExtractEnd::Failed, unrar::OpenError},
       {"Can't find file D:\\set.part3.rar.\rProcess stopped...", kVolumeOpenError}, {"DATA/ZLAST.TXT"},
       {"DATA/MOVIE.BIN"}},
      {"between two members", {"members.part1.rar", "members.part2.rar", "members.part3.rar"}, "members.part2.rar",
       {ExtractEnd::VolumeMissing}, {"Can't find file D:\\members.part2.rar.\rProcess stopped..."},
       {"DATA/FIRST.BIN"}, {"DATA/SECOND.BIN", "DATA/LAST.TXT"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::path first;
    for (const char* volume : row.volumes) {
      fs::path copied = Copy({volume});
      if (first.empty()) first = copied;
    }
    const Tree whole = TreeOf(UnrarReference(first, scratch.path() / row.gone));
    fs::remove(disc / row.gone);
    fs::remove_all(target);
    fs::create_directories(target);
    testing_support::ScriptedMessageBoxes local;
    EXPECT_EQ(Run("D:\\" + first.filename().string()), row.outcome);
    EXPECT_EQ(Texts(local.calls()), row.texts);
    const Tree tree = TreeOf(target);
    for (const char* file : row.kept) EXPECT_EQ(tree.count(file) ? tree.at(file) : "<none>", whole.at(file)) << file;
    for (const char* file : row.missing) EXPECT_EQ(tree.count(file), 0u) << file;
  }
}

TEST_F(ExtractRunTest, ArchiveThatCannotBeOpenedIsReported) {
  fs::create_directories(disc / "FOLDER.RAR");
  std::ofstream(disc / "EMPTY.RAR").flush();
  std::ofstream(disc / "TEXT.RAR") << "this is no archive at all";
  const ExtractOutcome notFound{ExtractEnd::ArchiveNotFound}, notRar{ExtractEnd::OpenFailed, unrar::BadArchive};
  struct Row {
    const char* archive;
    ExtractOutcome outcome;
    std::vector<std::string> texts;
  } rows[] = {
      {"D:\\", notFound, {kArchiveNotFound}},  // Rar empty: the folder
      {"D:\\MISSING.RAR", notFound, {kArchiveNotFound}},
      {"D:\\FOLDER.RAR", notFound, {kArchiveNotFound}},
      {"D:\\EMPTY.RAR", notRar, {"D:\\EMPTY.RAR is not RAR archive"}},
      {"D:\\text.rar", notRar, {"D:\\text.rar is not RAR archive"}},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.archive);
    testing_support::ScriptedMessageBoxes local;
    EXPECT_EQ(Run(row.archive), row.outcome);
    EXPECT_EQ(Texts(local.calls()), row.texts);
    for (auto& call : local.calls()) {
      EXPECT_EQ(call.caption, "Error");
      EXPECT_EQ(call.flags, platform::MB_OK | platform::MB_ICONERROR);
    }
    EXPECT_EQ(Window<TProcessDlg>(), nullptr);
  }
  EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(ExtractRunTest, ArchiveWithoutMembersSucceeds) {
  Copy({"empty.rar"});
  EXPECT_EQ(Run("D:\\empty.rar"), kExtracted);
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess));
  EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(ExtractRunTest, DamagedDataGivesCrcErrorAndKeepsEarlierMembers) {
  fs::path archive = Copy({"stored.rar"});
  // Stored data of INTRO.WAV follows its header name.
  Damage(archive, "DATA/SOUND/INTRO.WAV", 100);
  EXPECT_EQ(Run("D:\\stored.rar"), (ExtractOutcome{ExtractEnd::Failed, unrar::BadData}));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre("CRC error"));
  EXPECT_TRUE(fs::is_regular_file(target / "README.TXT"));
  EXPECT_FALSE(fs::exists(target / "DATA" / "EMPTYDIR")) << "the loop went on after the error";
}

TEST_F(ExtractRunTest, BrokenHeaderIsReportedWithoutSuccess) {
  fs::path archive = Copy({"stored.rar"});
  Damage(archive, "DATA/EMPTY.TXT", 2);
  EXPECT_EQ(Run("D:\\stored.rar"), ExtractOutcome{ExtractEnd::HeaderBroken});
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre("File header broken"));
  EXPECT_TRUE(fs::is_regular_file(target / "DATA" / "SOUND" / "INTRO.WAV"));
}

TEST_F(ExtractRunTest, CancelHidesDialogAtOnceAndStopsWithoutSuccess) {
  Copy({"game.rar"});
  bool hiddenAtOnce = false;
  AtFirstRefresh([&](TProcessDlg* dlg) {
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(dlg->isVisible());
    Button(dlg, "CancelBtn").click();
    hiddenAtOnce = !dlg->isVisible();
  });
  EXPECT_EQ(Run("D:\\game.rar"), ExtractOutcome{ExtractEnd::Cancelled});
  EXPECT_TRUE(hiddenAtOnce);
  EXPECT_THAT(boxes.calls(), IsEmpty());
  EXPECT_FALSE(fs::exists(target / "README.TXT")) << "cancelled member left behind";
  EXPECT_FALSE(fs::exists(target / "DATA" / "LEVELS.DAT")) << "the run went on after Cancel";
}

TEST_F(ExtractRunTest, CloseBoxAndEscapeOnlyHide) {
  Copy({"stored.rar"});
  AtFirstRefresh([&](TProcessDlg* dlg) {
    ASSERT_TRUE(dlg);
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible()) << "Escape does nothing";
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->CancelRequested());
  });
  EXPECT_EQ(Run("D:\\stored.rar"), kExtracted);
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess));
  EXPECT_TRUE(fs::is_directory(target / "DATA" / "EMPTYDIR"));
}

TEST_F(ExtractRunTest, ErrorOnEmptyMemberIsIgnored) {
  Copy({"stored.rar"});
  // A folder with something in it stands where the empty file is to be written.
  fs::create_directories(target / "DATA" / "EMPTY.TXT" / "KEEP");
  EXPECT_EQ(Run("D:\\stored.rar"), kExtracted);
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(kSuccess));
  EXPECT_TRUE(fs::is_directory(target / "DATA" / "EMPTYDIR")) << "later members follow";
}

TEST_F(ExtractRunTest, SymlinksOnMemberPathsAreReplacedNotFollowed) {
  Copy({"stored.rar"});
  fs::path outsideFile = scratch.write("outside.txt", "precious");
  fs::path outsideFolder = scratch.mkdir("elsewhere");
  fs::create_symlink(outsideFile, target / "README.TXT");
  fs::create_directory_symlink(outsideFolder, target / "DATA");
  EXPECT_EQ(Run("D:\\stored.rar"), kExtracted);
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
  AtFirstRefresh([&](TProcessDlg*) { delete window; });
  EXPECT_EQ(Run("D:\\game.rar"), ExtractOutcome{ExtractEnd::OwnerGone});
  EXPECT_THAT(Texts(boxes.calls()), IsEmpty());
  EXPECT_FALSE(fs::exists(target / "DATA")) << "the run went on without its window";
}

// What the run wrote goes through to the disk before the success box: its folder
// and every file it wrote are handed to the flush; a flush that fails withholds
// success and says "Write error", the files staying where they are.
TEST_F(ExtractRunTest, WhatTheRunWroteIsFlushedBeforeTheSuccessBox) {
  Copy({"stored.rar"});
  for (bool flushes : {true, false}) {
    SCOPED_TRACE(flushes ? "the flush succeeds" : "the flush fails");
    fs::remove_all(target);
    fs::create_directories(target);
    std::atomic<int> flushed{0};
    std::string folder;
    std::set<std::string> files;
    platform::FlushToDiskHook previousFlush =
        platform::SetFlushToDiskHook([&](const std::string& f, const std::vector<std::string>& written) {
          folder = f;
          files = {written.begin(), written.end()};
          ++flushed;
          return flushes;
        });
    std::vector<std::pair<std::string, int>> boxesAtFlushes;
    platform::MessageBoxHook previousBox = platform::SetMessageBoxHook([&](const platform::MessageBoxCall& call) {
      boxesAtFlushes.emplace_back(call.text, flushed.load());
      return platform::IDOK;
    });
    ExtractOutcome outcome = Run("D:\\stored.rar");
    platform::SetMessageBoxHook(previousBox);
    platform::SetFlushToDiskHook(previousFlush);
    const ExtractOutcome expected = flushes ? kExtracted : ExtractOutcome{ExtractEnd::Failed, unrar::WriteError};
    EXPECT_EQ(outcome, expected);
    using Box = std::pair<std::string, int>;
    EXPECT_THAT(boxesAtFlushes, ElementsAre(Box{flushes ? kSuccess : "Write error", 1})) << "the box came before the flush";
    EXPECT_EQ(fs::path(folder), target);
    std::set<std::string> unpacked;
    for (auto& [name, bytes] : TreeOf(target))
      if (bytes != "<dir>") unpacked.insert((target / name).string());
    EXPECT_EQ(files, unpacked);
  }
}

// A read that never ends: a close request to the owner (Quit) waits for the end
// of the run as long as the library can end it; after Cancel, the run is left to
// the stuck read within the grace, and nothing is said.
TEST_F(ExtractRunTest, QuitWaitsForTheRunUnlessCancelLeftItStuckInARead) {
  fs::path folder = scratch.mkdir("disc");
  fs::copy_file(DataDir() / "rar" / "game.rar", folder / "GAME.RAR");
  struct Row {
    const char* name;
    const char* stall;  // of the read, as disc-drive takes it
    bool cancel;
    ExtractEnd end;
  } rows[] = {
      {"Quit alone waits for the end", "read:/GAME.RAR:300000-300001=1.5", false, ExtractEnd::Extracted},
      {"Quit after Cancel", "read:/GAME.RAR:300000-300001", true, ExtractEnd::Abandoned},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path at = scratch.path() / (std::string("drive-") + (row.cancel ? "cancel" : "quit"));
    const fs::path log = scratch.path() / (at.filename().string() + ".log");
    testing_support::ScopedDiscDrive drive(folder, at, {"--stall", row.stall, "--log", log.string()});
    if (!drive.mounted()) GTEST_SKIP() << "FUSE cannot mount here";
    prefix.addDrive('F', at, "cdrom", false);
    fs::remove_all(target);
    fs::create_directories(target);
    QWidget window;
    owner = &window;
    QTimer stalled;
    QObject::connect(&stalled, &QTimer::timeout, [&] {
      if (ReadFile(log).find(" stalls") == std::string::npos) return;
      stalled.stop();
      TProcessDlg* dialog = Window<TProcessDlg>();
      ASSERT_TRUE(dialog);
      if (row.cancel) Button(dialog, "CancelBtn").click();
      window.close();
    });
    stalled.start(20);
    testing_support::ScriptedMessageBoxes local;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run("F:\\GAME.RAR").end, row.end);
    const auto took = std::chrono::steady_clock::now() - start;
    owner = nullptr;
    if (row.cancel) {
      EXPECT_THAT(local.calls(), IsEmpty());
      EXPECT_LT(took, std::chrono::milliseconds(1500) + AbandonGrace());
    } else {
      EXPECT_THAT(Texts(local.calls()), ElementsAre(kSuccess));
      EXPECT_GE(took, std::chrono::milliseconds(1500));
    }
  }
}

// A run whose window goes while it unpacks and that then fails still tells why, in
// a box that belongs to no window rather than to the one that went. A view stands
// in for the progress dialog (which would go with the window) and takes the window
// away at the run's first refresh.
TEST_F(ExtractRunTest, AFailureAfterTheWindowWentIsToldWithoutAnOwner) {
  struct GoneAtFirstRefresh : ExtractProgress {
    QPointer<QWidget> window;
    void ShowVolume(const std::string&) override {}
    void ShowMember(const std::string&) override {}
    void SetPercent(int) override { delete window.data(); }
    bool CancelRequested() const override { return false; }
  };
  struct Row {
    const char* name;
    std::function<std::string()> disc;  // lays out the disc; returns the archive's name
    std::vector<std::string> texts;
  } rows[] = {
      {"damaged data",
       [&] {
         Damage(Copy({"stored.rar"}), "DATA/SOUND/INTRO.WAV", 100);
         return "stored.rar";
       },
       {"CRC error"}},
      {"a volume missing between two members",
       [&] {
         Copy({"members.part1.rar", "members.part3.rar"});
         return "members.part1.rar";
       },
       {"Can't find file D:\\members.part2.rar.\rProcess stopped..."}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string archive = row.disc();
    GoneAtFirstRefresh view;
    view.window = new QWidget;
    testing_support::ScriptedMessageBoxes local;
    ExtractArchive(view.window, "D:\\" + archive, "C:\\", view, Pacer(std::chrono::milliseconds(0)));
    EXPECT_TRUE(view.window.isNull()) << "the window did not go";
    EXPECT_EQ(Texts(local.calls()), row.texts);
    for (const auto& call : local.calls()) EXPECT_EQ(call.owner, nullptr) << call.text;
  }
}

// A full disk: a 1 MiB file system mounted for the test (needs root).
TEST_F(ExtractRunTest, FullDiskGivesWriteError) {
  Copy({"game.rar"});
  fs::path small = scratch.mkdir("small");
  testing_support::ScopedTmpfs mount(small, "size=1m");
  if (!mount.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
  prefix.addDrive('E', small, "hd", false);
  EXPECT_EQ(Run("D:\\game.rar", "E:\\"), (ExtractOutcome{ExtractEnd::Failed, unrar::WriteError}));
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre("Write error"));
}

}  // namespace
}  // namespace install_test
