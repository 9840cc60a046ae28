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
  ASSERT_TRUE(platform::CreateProcess("NotePad.exe D:\\SETUP\\Read Me.txt"));
  ASSERT_EQ(launches.launches().size(), 1u);
  EXPECT_EQ(launches.launches()[0].program, (bin / "notepad.EXE").string());
  EXPECT_EQ(launches.launches()[0].arguments, std::vector<std::string>{(d / "setup" / "Read Me.txt").string()});
}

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
  EXPECT_EQ(platform::WinExec("\"C:\\Data\\Game.exe\"", 1), 2u);
  EXPECT_TRUE(launches.launches().empty());
}

TEST_F(ProcessTest, WindowsExecutablesRunUnderWine) {
  WriteScript(bin / "wine", "exit 0");
  ScopedEnv path("PATH", bin.string());
  fs::create_directories(d / "Data Dir");
  TempDir unused;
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
  WriteScript(bin / "NotePad.exe", "printf '%s' \"$1\" > '" + record.string() + "'");
  ScopedEnv path("PATH", bin.string());
  fs::create_directories(c / "x");
  ASSERT_TRUE(platform::CreateProcess("NotePad.exe C:\\x\\a;touch b $(id).txt"));
  for (int i = 0; i < 200 && !fs::exists(record); ++i) usleep(10000);
  std::ifstream in(record);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, (c / "x" / "a;touch b $(id).txt").string());
}

TEST(RestartTest, GoesThroughTheSeam) {
  unsigned seen = 99;
  auto previous = platform::SetRestartHook([&](unsigned flags) { seen = flags; return true; });
  EXPECT_TRUE(platform::ExitWindowsEx(platform::EWX_REBOOT, 0));
  EXPECT_EQ(seen, platform::EWX_REBOOT);
  platform::SetRestartHook(previous);
}

} // namespace
