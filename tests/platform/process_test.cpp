// Program starts: command-line rules, the Notepad rule, PATH search, wine for
// Windows executables. Launches are recorded, except where a fake program runs.
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/process.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

TEST(CommandLineTest, SplitsLikeTheCRuntime) {
  struct Row { const char* line; std::vector<std::string> args; };
  // In the third row the line is a\\"b c": the two backslashes before the quote become one and the
  // quote opens a quoted part, giving the single argument a\b c. With one backslash, as in the
  // fourth row, the quote itself is kept. A pair of quotes gives one empty argument, an empty line
  // gives none.
  const Row rows[] = {
      {"a b  c", {"a", "b", "c"}},
      {"\"a b\" c", {"a b", "c"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\\"b", {"a\"b"}},
      {"C:\\dir\\x", {"C:\\dir\\x"}},
      {"\"\"", {""}},
      {"", {}},
  };
  for (const auto& row : rows) EXPECT_EQ(platform::SplitCommandLine(row.line), row.args) << row.line;
}

class ProcessTest : public ::testing::Test {
protected:
  void SetUp() override {
    c = prefix.addDrive('c');
    d = prefix.addDrive('d', "cdrom");
    bin = prefix.path() / "bin";
    fs::create_directories(bin);
  }
  TempPrefix prefix;
  fs::path c, d, bin;
};

TEST_F(ProcessTest, NotepadTakesTheWholeRestAsOneWindowsFile) {
  WriteScript(bin / "notepad.EXE", "exit 0");
  ScopedEnv path("PATH", bin.string());
  fs::create_directories(d / "setup");
  RecordedLaunches launches;
  // NotePad.exe finds notepad.EXE and SETUP finds the folder setup, whatever the case. Read Me.txt
  // does not exist, so it keeps the spelling of the command, and its space does not split it
  // although nothing is quoted.
  ASSERT_TRUE(platform::CreateProcess("NotePad.exe D:\\SETUP\\Read Me.txt"));
  ASSERT_EQ(launches.launches().size(), 1u);
  EXPECT_EQ(launches.launches()[0].program, (bin / "notepad.EXE").string());
  EXPECT_EQ(launches.launches()[0].arguments, std::vector<std::string>{(d / "setup" / "Read Me.txt").string()});
}

// The bin folder holds xdg-open and no editor, so the Notepad command falls back to it. The file
// is passed as a host path and need not exist.
TEST_F(ProcessTest, WithoutNotepadTheDesktopOpensTheFile) {
  WriteScript(bin / "xdg-open", "exit 0");
  ScopedEnv path("PATH", bin.string());
  RecordedLaunches launches;
  ASSERT_TRUE(platform::CreateProcess("NotePad.exe C:\\x.txt"));
  ASSERT_EQ(launches.launches().size(), 1u);
  EXPECT_EQ(launches.launches()[0].program, (bin / "xdg-open").string());
  EXPECT_EQ(launches.launches()[0].arguments, std::vector<std::string>{(c / "x.txt").string()});
}

TEST_F(ProcessTest, NothingToStartIsReportedAsNotStarted) {
  ScopedEnv path("PATH", bin.string());
  RecordedLaunches launches;
  EXPECT_FALSE(platform::CreateProcess("NotePad.exe C:\\x.txt"));
  EXPECT_FALSE(platform::CreateProcess("nosuchprogram arg"));
  // A result of 2 is what Windows calls file not found; WinExec reports success by values above
  // 31.
  EXPECT_EQ(platform::WinExec("\"C:\\Data\\Game.exe\"", 1), 2u);
  EXPECT_TRUE(launches.launches().empty());
}

TEST_F(ProcessTest, WindowsExecutablesRunUnderWine) {
  WriteScript(bin / "wine", "exit 0");
  ScopedEnv path("PATH", bin.string());
  fs::create_directories(d / "Data Dir");
  // The first bytes decide how a program is started, not its extension: Game.exe begins with MZ
  // and goes to wine, while tool.exe is a script and is launched itself.
  std::ofstream(d / "Data Dir" / "Game.exe") << "MZ\x90";
  WriteScript(d / "Data Dir" / "tool.exe", "exit 0");
  RecordedLaunches launches;
  EXPECT_GT(platform::WinExec("\"D:\\DATA DIR\\GAME.EXE\"", 1), 31u);
  EXPECT_GT(platform::WinExec("\"D:\\Data Dir\\tool.exe\" -x", 1), 31u);
  ASSERT_EQ(launches.launches().size(), 2u);
  EXPECT_EQ(launches.launches()[0].program, (bin / "wine").string());
  EXPECT_EQ(launches.launches()[0].arguments, std::vector<std::string>{(d / "Data Dir" / "Game.exe").string()});
  EXPECT_EQ(launches.launches()[1].program, (d / "Data Dir" / "tool.exe").string());
  EXPECT_EQ(launches.launches()[1].arguments, std::vector<std::string>{"-x"});
}

TEST_F(ProcessTest, RealStartRunsWithoutAShell) {
  // A file name with shell syntax in it must arrive as it is.
  fs::path record = prefix.path() / "record.txt";
  // Written aside and moved into place, so the record is whole once it is there.
  WriteScript(bin / "NotePad.exe", "printf '%s' \"$1\" > '" + record.string() + ".tmp' && mv '" + record.string() +
                                       ".tmp' '" + record.string() + "'");
  // The fake editor comes first in the search; the system folders are needed too because its
  // script calls mv.
  ScopedEnv path("PATH", bin.string() + ":/usr/bin:/bin");
  fs::create_directories(c / "x");
  // No RecordedLaunches exists here, so the fake editor really runs. A shell in between would end
  // the command at the semicolon and run id.
  ASSERT_TRUE(platform::CreateProcess("NotePad.exe C:\\x\\a;touch b $(id).txt"));
  // The editor runs as a process of its own, so the record is awaited: 1000 turns of 10 ms, about
  // 10 seconds at most.
  for (int i = 0; i < 1000 && !fs::exists(record); ++i) usleep(10000);
  EXPECT_EQ(ReadFile(record), (c / "x" / "a;touch b $(id).txt").string());
}

TEST_F(ProcessTest, AWindowsEditorGetsTheWindowsPath) {
  WriteScript(bin / "wine", "exit 0");
  std::ofstream(bin / "NOTEPAD.EXE") << "MZ\x90";
  fs::permissions(bin / "NOTEPAD.EXE", fs::perms::owner_all);
  ScopedEnv path("PATH", bin.string());
  RecordedLaunches launches;
  ASSERT_TRUE(platform::CreateProcess("NotePad.exe D:\\FILE_ID.DIZ"));
  ASSERT_EQ(launches.launches().size(), 1u);
  EXPECT_EQ(launches.launches()[0].program, (bin / "wine").string());
  // Wine needs the host path of the program to run, but the document keeps its Windows path for
  // the editor inside. A native editor gets a host path instead, as in the first Notepad test.
  EXPECT_EQ(launches.launches()[0].arguments,
            (std::vector<std::string>{(bin / "NOTEPAD.EXE").string(), "D:\\FILE_ID.DIZ"}));
}

TEST(RestartTest, WinebootArgumentsAnswerTheFlagsAsWineDoes) {
  using platform::WinebootArguments;
  using Args = std::vector<std::string>;
  struct Row {
    const char* name;
    unsigned flags;
    Args arguments;
  };
  // EWX_FORCE swaps --end-session for --kill, while EWX_FORCEIFHUNG keeps it and adds --force.
  // Without EWX_REBOOT the list ends in --shutdown, for logging off as well.
  const Row rows[] = {
      {"restart", platform::EWX_REBOOT, {"wineboot", "--end-session"}},
      {"restart, force if hung", platform::EWX_REBOOT | platform::EWX_FORCEIFHUNG,
       {"wineboot", "--end-session", "--force"}},
      {"restart, force", platform::EWX_REBOOT | platform::EWX_FORCE, {"wineboot", "--kill"}},
      {"log off", platform::EWX_LOGOFF, {"wineboot", "--end-session", "--shutdown"}},
      {"shut down", platform::EWX_SHUTDOWN, {"wineboot", "--end-session", "--shutdown"}},
      {"power off, force", platform::EWX_POWEROFF | platform::EWX_FORCE, {"wineboot", "--kill", "--shutdown"}},
  };
  for (const Row& row : rows) EXPECT_EQ(WinebootArguments(row.flags), row.arguments) << row.name;
}

// The real call: a fake wine records what it was asked, and fakes of the host's
// reboot, shutdown and log-off tools record it if they ever run.
class RealRestartTest : public ProcessTest {
protected:
  void SetUp() override {
    ProcessTest::SetUp();
    records = prefix.path() / "records";
    fs::create_directories(records);
    // The format is repeated for each argument, so each one is recorded with a bar after it. A new
    // run replaces the record, and the move makes it appear only when whole.
    WriteScript(bin / "wine", "{ printf '%s|' \"$@\"; printf 'WINEPREFIX=%s\\n' \"$WINEPREFIX\"; } > '" +
                                  (records / "wine.tmp").string() + "' && mv '" + (records / "wine.tmp").string() +
                                  "' '" + (records / "wine").string() + "'");
    // With bin first on PATH these hide the host's own tools, so a wrong call leaves a file
    // instead of stopping the machine.
    for (const char* host : {"systemctl", "shutdown", "reboot", "loginctl", "poweroff"})
      WriteScript(bin / host, std::string("echo \"$@\" >> '") + (records / host).string() + "'");
  }
  // Waits up to about 10 seconds for the file to appear. A record left by an earlier call is
  // returned at once, so remove it before starting the next one.
  std::string Record(const char* name) {
    for (int i = 0; i < 1000 && !fs::exists(records / name); ++i) usleep(10000);
    return ReadFile(records / name);
  }
  fs::path records;
};

TEST_F(RealRestartTest, RestartsThePrefixNeverTheHost) {
  ScopedEnv path("PATH", bin.string() + ":/usr/bin:/bin");
  ASSERT_TRUE(platform::ExitWindowsEx(platform::EWX_REBOOT, 0));
  EXPECT_EQ(Record("wine"), "wineboot|--end-session|WINEPREFIX=" + prefix.prefix().string() + "\n");
  fs::remove(records / "wine");
  ASSERT_TRUE(platform::ExitWindowsEx(platform::EWX_LOGOFF, 0));
  EXPECT_EQ(Record("wine"), "wineboot|--end-session|--shutdown|WINEPREFIX=" + prefix.prefix().string() + "\n");

  // The prefix in use is ~/.wine when $WINEPREFIX is not set: wineboot is told so.
  fs::remove(records / "wine");
  TempDir home;
  fs::create_directories(home.path() / ".wine" / "dosdevices");
  ScopedEnv noPrefix("WINEPREFIX", "");
  ScopedEnv homeEnv("HOME", home.path().string());
  ASSERT_TRUE(platform::ExitWindowsEx(platform::EWX_REBOOT, 0));
  EXPECT_EQ(Record("wine"), "wineboot|--end-session|WINEPREFIX=" + (home.path() / ".wine").string() + "\n");

  // A start is not waited for, so a host tool called by mistake gets 200 ms to leave its file
  // before its absence is checked.
  usleep(200000);
  for (const char* host : {"systemctl", "shutdown", "reboot", "loginctl", "poweroff"})
    EXPECT_FALSE(fs::exists(records / host)) << host << " ran";
}

TEST_F(RealRestartTest, WithoutAPrefixOrWineThereIsNothingToRestart) {
  {
    // No $WINEPREFIX and no ~/.wine: the drive map has no prefix.
    TempDir home;
    ScopedEnv path("PATH", bin.string() + ":/usr/bin:/bin");
    ScopedEnv noPrefix("WINEPREFIX", "");
    ScopedEnv homeEnv("HOME", home.path().string());
    EXPECT_FALSE(platform::ExitWindowsEx(platform::EWX_REBOOT, 0));
  }
  {
    // The variables of the first block are out of scope here, so a prefix is available again and
    // only the lack of wine makes the call fail.
    TempDir emptyBin;
    ScopedEnv path("PATH", emptyBin.path().string());  // no wine
    EXPECT_FALSE(platform::ExitWindowsEx(platform::EWX_REBOOT, 0));
  }
  usleep(200000);
  EXPECT_FALSE(fs::exists(records / "wine"));
  for (const char* host : {"systemctl", "shutdown", "reboot", "loginctl", "poweroff"})
    EXPECT_FALSE(fs::exists(records / host)) << host << " ran";
}

TEST_F(RealRestartTest, AHookTakesThePlaceOfTheRestart) {
  // Wine and a prefix are there, yet with a hook installed the hook alone answers.
  ScopedEnv path("PATH", bin.string() + ":/usr/bin:/bin");
  unsigned seen = 0;
  // The hook refers to the local variable seen, so it must be replaced before the test ends. Its
  // false becomes the result of ExitWindowsEx.
  auto previous = platform::SetRestartHook([&](unsigned flags) {
    seen = flags;
    return false;
  });
  EXPECT_FALSE(platform::ExitWindowsEx(platform::EWX_REBOOT, 0));
  platform::SetRestartHook(previous);
  EXPECT_EQ(seen, platform::EWX_REBOOT);
  usleep(200000);
  EXPECT_FALSE(fs::exists(records / "wine"));
}

} // namespace
