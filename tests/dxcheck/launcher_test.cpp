// The launcher's whole run against a temporary Wine prefix: the DirectX version in
// system.reg, a fake wine on PATH that records what it was asked to run, and a
// fake game in D:\Data that records its current directory.
#include "dxcheck/launcher.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "dxcheck/dsetup/dsetup.h"
#include "platform/paths.h"
#include "support/testsupport.h"

namespace {

using namespace testing_support;
using platform::IDNO;
using platform::IDYES;

// Both questions, not installed and older version, carry this caption, so the tests tell them
// apart by their text.
constexpr char kQuestionCaption[] = "Velkaro";
constexpr char kNotInstalledText[] =
    "DirectX finns inte installerat på denna dator.\n\nDu behöver DirectX 5 för att kunna köra detta "
    "spel.\n\nVill du installera DirectX 5?\n";


// The game runs detached: wait for its record.
bool WaitForFile(const fs::path& path) {
  // At most 1000 polls 20 ms apart, so a game that fails to start costs about 20 seconds and then
  // fails the caller's ASSERT. The existence of the file is enough to go on, because WriteGame's
  // script moves a finished record into place.
  for (int i = 0; i < 1000; ++i) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The four backslashes in the literal put two into the file, the escaped form of one in a registry
// key. The text goes in unescaped, so it must hold no quote or backslash.
std::string RegistryVersion(const std::string& text) {
  return "[Software\\\\Microsoft\\\\DirectX] 1700000000\n\"Version\"=\"" + text + "\"\n";
}

// Members are destroyed in reverse order, so PATH is restored before the prefix that holds the
// fake wine goes. The two hooks capture this fixture and are put back in TearDown, while it still
// exists.
class LauncherTest : public ::testing::Test {
protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // The tests move the process into folders of the temporary prefix, so the folder it started in
    // is kept for TearDown to return to.
    oldCwd_ = cwd;
    prefix_.addDrive('C', std::string("hd"));
    disc_ = prefix_.addDrive('D', std::string("cdrom"));
    records_ = prefix_.path() / "records";
    fs::create_directories(records_);
    fs::path bin = prefix_.path() / "bin";
    // The fake wine writes its arguments one to a line, then its current directory, and exits with
    // the number in wine-exit, or 0 when no test has written that file. The paths stand in single
    // quotes, so blanks in them do no harm.
    WriteScript(bin / "wine", "printf '%s\\n' \"$@\" > '" + (records_ / "wine-args").string() + "'\n"
                              "pwd > '" + (records_ / "wine-pwd").string() + "'\n"
                              "exit $(cat '" + (records_ / "wine-exit").string() + "' 2>/dev/null || echo 0)");
    // The fake's folder comes first so that it is found ahead of an installed wine. The rest of
    // PATH stays because the scripts call cat and mv.
    path_.emplace("PATH", bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));
    fs::create_directories(disc_ / "Data");
    std::ofstream(disc_ / "Data" / "DXSETUP.EXE") << "MZ setup";
    WriteGame(disc_ / "Data");
    // Records the flags and reports success, so a test that answers Yes to the restart question
    // restarts nothing. The call returns the hook that was set before, which TearDown puts back.
    restartHook_ = platform::SetRestartHook([this](unsigned flags) {
      restarts_.push_back(flags);
      return true;
    });
    // The hook reads freeSpace_ at the time of the call, so a test can change the figures between
    // two runs without setting the hook again.
    freeSpaceHook_ = platform::SetDiskFreeSpaceHook([this](std::string_view root) {
      measured_.emplace_back(root);
      return freeSpace_;
    });
    ASSERT_TRUE(platform::SetCurrentDirectory("D:\\"));
  }

  void TearDown() override {
    platform::SetRestartHook(restartHook_);
    platform::SetDiskFreeSpaceHook(freeSpaceHook_);
    ASSERT_EQ(::chdir(oldCwd_.c_str()), 0);
  }

  void WriteGame(const fs::path& folder) {
    fs::path record = records_ / "game-ran";
    // The record is written under a temporary name and then renamed, so WaitForFile cannot see it
    // while it is still empty or half written.
    WriteScript(folder / "Durmask.exe", "pwd > '" + record.string() + ".tmp' && mv '" + record.string() + ".tmp' '" +
                                            record.string() + "'");
  }
  void SetInstalled(const std::string& versionText) { prefix_.addRegistryText(RegistryVersion(versionText)); }
  // The stream is closed at the end of the statement and opening it truncates the file, so the
  // code is complete before the next run and replaces the last one.
  void SetWineExit(int code) { std::ofstream(records_ / "wine-exit") << code; }
  // Stays true once wine has run, until wine-args is removed. Tests that check several runs
  // therefore delete that file before each one.
  bool WineRan() const { return fs::exists(records_ / "wine-args"); }

  // Runs the launcher with the program's own setup library and every start recorded.
  std::vector<platform::Launch> RunRecorded() {
    // Starts are recorded while this object lives, so the list is returned by value when the call
    // ends.
    RecordedLaunches launches;
    dxcheck::Run(dxcheck::LinkedSetupLibrary());
    return launches.launches();
  }

  TempPrefix prefix_;
  fs::path disc_, records_;
  std::optional<ScopedEnv> path_;
  // A ScriptedMessageBoxes made inside a test takes the boxes of later runs, and this one keeps
  // the calls it already has.
  ScriptedMessageBoxes boxes_;
  std::vector<unsigned> restarts_;
  std::vector<std::string> measured_;
  // 8 * 512 * 100000 is 409,600,000 bytes, far above the 15 MB limit, so tests that leave this
  // alone get past the space check.
  std::optional<platform::DiskFreeSpace> freeSpace_ = platform::DiskFreeSpace{8, 512, 100000, 200000};

private:
  std::string oldCwd_;
  platform::RestartHook restartHook_;
  platform::DiskFreeSpaceHook freeSpaceHook_;
};

// Which installed versions count as older than the disc's 4.5.0.155, and the
// question each one gets (answered No, so nothing else happens).
TEST_F(LauncherTest, AsksOnlyWhenTheInstalledVersionIsOlder) {
  struct Row {
    const char* installed;  // registry text; null: no DirectX recorded
    bool asked;
    const char* versionLine;  // expected in the question; null: the not-installed text
  };
  // The first two rows sit on either side of the limit: 154 in the last part is older than 155,
  // while an equal version is not. Parts compare from the left, so 4.0.65535.1 is older although
  // its third part is the largest 16 bits hold. The question shows the numbers without their
  // leading zeros.
  const Row rows[] = {
      {"4.05.00.0154", true, "denna dator är 4.5.0.154\n"},
      {"4.05.00.0155", false, nullptr},
      {"4.06.00.0000", false, nullptr},
      {"4.09.00.0904", false, nullptr},
      {"4.04.00.0068", true, "denna dator är 4.4.0.68\nDirectX-versionen på CD-skivan är 4.5.0.155\n"},
      {"4.00.65535.1", true, "denna dator är 4.0.65535.1\n"},
      {nullptr, true, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.installed ? row.installed : "not installed");
    TempPrefix prefix;  // a fresh registry for each row
    prefix.addDrive('C', std::string("hd"));
    // The new prefix maps D: to the fixture's disc folder, so the game written in SetUp is still
    // found there.
    prefix.addDrive('D', disc_, "cdrom");
    if (row.installed) prefix.addRegistryText(RegistryVersion(row.installed));
    // Needed for every row, since a run that starts the game leaves the current directory in
    // D:\Data.
    EXPECT_TRUE(platform::SetCurrentDirectory("D:\\"));
    ScriptedMessageBoxes boxes;
    auto launches = RunRecorded();
    EXPECT_EQ(boxes.calls().size(), row.asked ? 1u : 0u);
    EXPECT_EQ(launches.size(), row.asked ? 0u : 1u);
    // The counts were already checked above. This keeps a row with no box from reading calls()[0].
    if (!row.asked || boxes.calls().size() != 1) continue;
    const auto& box = boxes.calls()[0];
    EXPECT_EQ(box.caption, kQuestionCaption);
    EXPECT_EQ(box.flags, platform::MB_YESNO);
    EXPECT_EQ(box.owner, nullptr);
    if (row.versionLine)
      EXPECT_NE(box.text.find(row.versionLine), std::string::npos) << box.text;
    else
      EXPECT_EQ(box.text, kNotInstalledText);
  }
  // One check covers all the rows, because the fake wine writes to the fixture's records folder
  // whichever prefix is in use.
  EXPECT_FALSE(WineRan());
}

TEST_F(LauncherTest, OlderVersionQuestionIsTheWholeText) {
  SetInstalled("4.04.00.0068");
  RunRecorded();
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_EQ(boxes_.calls()[0].text,
            "Den version av DirectX som är installerad på denna dator är äldre än versionen på CD-skivan. "
            "Du behöver DirectX 5 för att kunna köra detta spel.\n\n"
            "DirectX-versionen på denna dator är 4.4.0.68\n"
            "DirectX-versionen på CD-skivan är 4.5.0.155\n\n"
            "Vill du installera den nyare versionen?\n");
}

// Every row of the outcome table, DirectX missing, with the real setup library
// running the fake wine.
TEST_F(LauncherTest, Outcomes) {
  struct Row {
    const char* name;
    std::vector<int> answers;  // to the boxes in order
    std::uint64_t freeBytes;
    int wineExit;
    std::vector<std::string> captions;  // boxes expected
    bool installs, restarts, starts;
  };
  // 15728639 is one byte less than 15 * 1024 * 1024. Of the rows that answer Yes, just the failed
  // installation goes on to the game: too little room ends the run, and so does a successful
  // installation, whichever way the restart question is answered.
  const Row rows[] = {
      {"No to the question", {IDNO}, 100 << 20, 0, {"Velkaro"}, false, false, false},
      {"too little room", {IDYES, platform::IDOK}, 15728639, 0, {"Velkaro", "Install Error!"}, false, false, false},
      {"install fails", {IDYES, platform::IDOK}, 100 << 20, 1, {"Velkaro", "Installationsfel!"}, true, false, true},
      {"restart now", {IDYES, IDYES}, 100 << 20, 0, {"Velkaro", "Starta om?"}, true, true, false},
      {"restart later", {IDYES, IDNO}, 100 << 20, 0, {"Velkaro", "Starta om?"}, true, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove(records_ / "wine-args");
    restarts_.clear();
    SetWineExit(row.wineExit);
    // With one sector per cluster and one byte per sector, the cluster count is the byte count. It
    // is cast to 32 bits, so freeBytes must stay below 4 GB; 100 << 20 is 104,857,600.
    freeSpace_ = platform::DiskFreeSpace{1, 1, static_cast<std::uint32_t>(row.freeBytes), 0xFFFFFFFF};
    ScriptedMessageBoxes boxes;
    for (int answer : row.answers) boxes.answer(answer);
    auto launches = RunRecorded();

    std::vector<std::string> captions;
    for (const auto& call : boxes.calls()) {
      captions.push_back(call.caption);
      EXPECT_EQ(call.owner, nullptr);
      EXPECT_EQ(call.flags & 0xF0, 0u) << "no icon on " << call.caption;
    }
    EXPECT_EQ(captions, row.captions);
    EXPECT_EQ(WineRan(), row.installs);
    EXPECT_EQ(restarts_, row.restarts ? std::vector<unsigned>{platform::EWX_REBOOT} : std::vector<unsigned>{});
    EXPECT_EQ(launches.size(), row.starts ? 1u : 0u);
    // The row with the failed installation starts the game and so changes the current directory.
    // The next run would then look for Data in the wrong place.
    platform::SetCurrentDirectory("D:\\");
  }
}

TEST_F(LauncherTest, MessagesOfTheInstallation) {
  // The limit is 15360 * 1024 = 15728640 bytes. One byte less is shown as 15359 Kb, because the
  // division by 1024 rounds down.
  freeSpace_ = platform::DiskFreeSpace{1, 1, 15728639, 0xFFFFFFFF};
  boxes_.answer(IDYES);
  RunRecorded();
  ASSERT_EQ(boxes_.calls().size(), 2u);
  EXPECT_EQ(boxes_.calls()[1].text,
            "Du har för lite utrymme kvar på C: för att kunna installera DirectX.\n"
            "Du behöver minst 15360 Kb för att installera DirectX. Du har 15359 Kb kvar.\n\n"
            "DirectX behövs för att köra detta spel. Frigör mer hårddiskutrymme\n"
            "till DirectX och kör programmet igen.");
  EXPECT_EQ(boxes_.calls()[1].flags, platform::MB_OK);
  // The space is measured once, on the root of C:, although the current directory is on D:.
  EXPECT_EQ(measured_, std::vector<std::string>{"C:\\"});

  freeSpace_ = platform::DiskFreeSpace{8, 512, 100000, 200000};
  SetWineExit(0);
  ScriptedMessageBoxes restart;
  restart.answer(IDYES);
  RunRecorded();
  ASSERT_EQ(restart.calls().size(), 2u);
  EXPECT_EQ(restart.calls()[1].text,
            "För att spelet ska fungera måste du starta om datorn. Vill du starta om datorn nu?");
  EXPECT_EQ(restart.calls()[1].flags, platform::MB_YESNO);

  SetWineExit(2);
  ScriptedMessageBoxes failed;
  failed.answer(IDYES);
  RunRecorded();
  ASSERT_EQ(failed.calls().size(), 2u);
  EXPECT_EQ(failed.calls()[1].text, "DirectX-installationen misslyckades.");
  EXPECT_EQ(failed.calls()[1].flags, platform::MB_OK);
}

// The free-space test at its edge, above 4 GB (where a 32-bit product would
// wrap to almost nothing), and when C: cannot be measured at all.
TEST_F(LauncherTest, FreeSpaceOnC) {
  struct Row {
    const char* name;
    std::optional<platform::DiskFreeSpace> space;
    const char* lowSpaceKb;  // null: enough room, the installation runs
  };
  // 8 * 512 * 1048577 is 4,294,971,392 bytes, which 32 bits would cut to 4096. The largest figures
  // multiply to nearly 2 to the power 96, more than 64 bits hold, and must still count as enough
  // room.
  const Row rows[] = {
      {"exactly 15 MB", platform::DiskFreeSpace{1, 1, 15728640, 0xFFFFFFFF}, nullptr},
      {"one byte short", platform::DiskFreeSpace{1, 1, 15728639, 0xFFFFFFFF}, "Du har 15359 Kb kvar."},
      {"4 GB and 4 KB", platform::DiskFreeSpace{8, 512, 1048577, 0xFFFFFFFF}, nullptr},
      {"largest figures", platform::DiskFreeSpace{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, nullptr},
      {"empty disk", platform::DiskFreeSpace{8, 512, 0, 1000}, "Du har 0 Kb kvar."},
      {"query fails", std::nullopt, "Du har 0 Kb kvar."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove(records_ / "wine-args");
    freeSpace_ = row.space;
    ScriptedMessageBoxes boxes;
    boxes.answer(IDYES);
    RunRecorded();
    EXPECT_EQ(boxes.calls().size(), 2u);
    // A row with the wrong number of boxes is skipped, not fatal, so the remaining rows still run.
    if (boxes.calls().size() != 2) continue;
    if (row.lowSpaceKb) {
      EXPECT_EQ(boxes.calls()[1].caption, "Install Error!");
      EXPECT_NE(boxes.calls()[1].text.find(row.lowSpaceKb), std::string::npos) << boxes.calls()[1].text;
      EXPECT_FALSE(WineRan());
    } else {
      EXPECT_EQ(boxes.calls()[1].caption, "Starta om?");
      EXPECT_TRUE(WineRan());
    }
  }
}

// The setup library is called with "Data", relative to the current directory,
// and runs the disc's setup program under wine in that folder.
TEST_F(LauncherTest, InstallsFromTheDataFolder) {
  // The lower-case name shows that the setup program is found whatever its case, and that wine is
  // given the name as it stands on the disc.
  fs::rename(disc_ / "Data" / "DXSETUP.EXE", disc_ / "Data" / "dxsetup.exe");
  boxes_.answer(IDYES);
  RunRecorded();
  // With one argument to a line, equality with a single line also proves that wine got no other
  // argument.
  EXPECT_EQ(ReadFile(records_ / "wine-args"), (disc_ / "Data" / "dxsetup.exe").string() + "\n");
  EXPECT_EQ(ReadFile(records_ / "wine-pwd"), (disc_ / "Data").string() + "\n");

  std::vector<std::string> sources;
  std::vector<std::uint32_t> flags;
  // The version query is the real one and the installation is replaced, so the arguments can be
  // checked at the call itself. Comparing whole lists below also proves that it was called once.
  dxcheck::SetupLibrary recording{DirectXSetupGetVersion, [&](void* window, const char* source, std::uint32_t f) {
                                    EXPECT_EQ(window, nullptr);
                                    sources.emplace_back(source);
                                    flags.push_back(f);
                                    return 0;
                                  }};
  ScriptedMessageBoxes boxes;
  boxes.answer(IDYES);
  dxcheck::Run(recording);
  EXPECT_EQ(sources, std::vector<std::string>{"Data"});
  EXPECT_EQ(flags, std::vector<std::uint32_t>{0x10018});
}

// Install results as the setup library defines them: 0 and 1 are success and
// ask for the restart; any other value is a failure and the game starts anyway.
// Without a setup program or without wine, nothing can be installed.
TEST_F(LauncherTest, InstallResults) {
  for (int result : {0, 1, -1, -9, 2}) {
    SCOPED_TRACE(result);
    dxcheck::SetupLibrary setup{DirectXSetupGetVersion, [result](void*, const char*, std::uint32_t) { return result; }};
    ScriptedMessageBoxes boxes;
    boxes.answer(IDYES);
    RecordedLaunches launches;
    dxcheck::Run(setup);
    ASSERT_EQ(boxes.calls().size(), 2u);
    bool success = result == 0 || result == 1;
    EXPECT_EQ(boxes.calls()[1].caption, success ? "Starta om?" : "Installationsfel!");
    EXPECT_EQ(launches.launches().size(), success ? 0u : 1u);
    platform::SetCurrentDirectory("D:\\");
  }

  fs::remove(disc_ / "Data" / "DXSETUP.EXE");
  ScriptedMessageBoxes noSetup;
  noSetup.answer(IDYES);
  EXPECT_EQ(RunRecorded().size(), 1u);
  ASSERT_EQ(noSetup.calls().size(), 2u);
  EXPECT_EQ(noSetup.calls()[1].caption, "Installationsfel!");
  // The loop above replaced the installation with a lambda, so this holds for the whole test: a
  // missing setup program fails before wine is started.
  EXPECT_FALSE(WineRan());
}

// A version query that fails may leave its outputs as they were: the launcher
// then counts DirectX as not installed.
TEST_F(LauncherTest, FailedVersionQueryMeansNotInstalled) {
  // The query returns 0 and writes neither output. The single box below shows that the installing
  // function, which would lead to a second one, was not reached.
  dxcheck::SetupLibrary failing{[](std::uint32_t*, std::uint32_t*) { return 0; },
                                [](void*, const char*, std::uint32_t) { return -9; }};
  RecordedLaunches launches;
  dxcheck::Run(failing);
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_EQ(boxes_.calls()[0].text, kNotInstalledText);
  EXPECT_TRUE(launches.launches().empty());
}

// The game really starts, as "<current directory>\Data\Durmask.exe" in D:\Data,
// or from the current directory itself when there is no Data folder.
TEST_F(LauncherTest, StartsTheGame) {
  SetInstalled("4.09.00.0904");
  {
    // The recorder lives just for this block; the run after it really starts the game.
    RecordedLaunches launches;
    dxcheck::Run(dxcheck::LinkedSetupLibrary());
    ASSERT_EQ(launches.launches().size(), 1u);
    EXPECT_EQ(launches.launches()[0].program, (disc_ / "Data" / "Durmask.exe").string());
    EXPECT_TRUE(launches.launches()[0].arguments.empty());
    EXPECT_EQ(platform::GetCurrentDirectory(), "D:\\Data");
  }
  ASSERT_TRUE(platform::SetCurrentDirectory("D:\\"));
  dxcheck::Run(dxcheck::LinkedSetupLibrary());
  ASSERT_TRUE(WaitForFile(records_ / "game-ran"));
  EXPECT_EQ(ReadFile(records_ / "game-ran"), (disc_ / "Data").string() + "\n");
  EXPECT_TRUE(boxes_.calls().empty());

  // The real game is a Windows program: it runs under wine, in D:\Data.
  fs::path script = disc_ / "Data" / "Durmask.exe";
  // The script is set aside under another name because the file that replaces it has to be called
  // Durmask.exe as well.
  fs::rename(script, disc_ / "Data" / "game.sh");
  // The script started directly, but a file that begins with MZ, the mark of a Windows program, is
  // handed to wine with its path as the argument.
  std::ofstream(script) << "MZ game";
  // A file made by ofstream has no execute permission, unlike the script it replaces.
  fs::permissions(script, fs::perms::owner_all);
  ASSERT_TRUE(platform::SetCurrentDirectory("D:\\"));
  {
    RecordedLaunches launches;
    dxcheck::Run(dxcheck::LinkedSetupLibrary());
    ASSERT_EQ(launches.launches().size(), 1u);
    const auto& launch = launches.launches()[0];
    EXPECT_EQ(fs::path(launch.program).filename(), "wine");
    EXPECT_EQ(launch.arguments, std::vector<std::string>{script.string()});
    EXPECT_EQ(launch.workingFolder, (disc_ / "Data").string());
  }
  fs::remove(script);
  fs::rename(disc_ / "Data" / "game.sh", script);

  // Without this, WaitForFile would find the record of the earlier run and return at once.
  fs::remove(records_ / "game-ran");
  fs::remove_all(disc_ / "Data");
  WriteGame(disc_);
  ASSERT_TRUE(platform::SetCurrentDirectory("D:\\"));
  dxcheck::Run(dxcheck::LinkedSetupLibrary());
  ASSERT_TRUE(WaitForFile(records_ / "game-ran"));
  EXPECT_EQ(ReadFile(records_ / "game-ran"), disc_.string() + "\n");
}

// Blanks and a current directory far longer than 512 characters reach the game
// whole.
TEST_F(LauncherTest, StartsTheGameFromALongFolderWithBlanks) {
  SetInstalled("4.09.00.0904");
  std::string windows = "D:";
  fs::path host = disc_;
  // Each part has 12 + 40 = 52 characters and a backslash, so twelve of them after "D:" make 638.
  // The Windows path and the host path grow together and name the same folder.
  for (int i = 0; i < 12; ++i) {
    std::string part = "Game Folder " + std::string(40, static_cast<char>('a' + i));
    windows += "\\" + part;
    host /= part;
  }
  WriteGame(host / "Data");
  ASSERT_GT(windows.size(), 512u);
  ASSERT_TRUE(platform::SetCurrentDirectory(windows));
  dxcheck::Run(dxcheck::LinkedSetupLibrary());
  ASSERT_TRUE(WaitForFile(records_ / "game-ran"));
  EXPECT_EQ(ReadFile(records_ / "game-ran"), (host / "Data").string() + "\n");
}

} // namespace
