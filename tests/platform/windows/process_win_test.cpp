// Programs on Windows: CreateProcess without a shell, waiting for the exit code, the
// working folder, and what the test seam sees of a command line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/casefold.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/platform/windows/wintest.h"

namespace {

// Keeps a path with blanks together as one word of a command line. Quotes inside the text aren't
// escaped, which is enough for Windows paths, as they can't contain one.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

TEST(ProcessWinTest, RunAndWaitGivesTheExitCodeOrNothing) {
  const std::string self = Quoted(wintest::ThisProgram());
  struct Row {
    const char* name;
    std::string line;
    // No value means that the program didn't start, which keeps that case apart from a program
    // that ran and returned a nonzero code.
    std::optional<int> code;
  };
  const Row rows[] = {
      {"zero", self + " --child exit 0", 0},
      {"seven", self + " --child exit 7", 7},
      {"missing program", "\"C:\\no such folder\\none.exe\"", std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(platform::RunAndWait(row.line), row.code) << row.name;
}

TEST(ProcessWinTest, RunAndWaitStartsTheProgramInTheFolderAsked) {
  wintest::TempFolder temp;
  ASSERT_TRUE(platform::CreateDirectory(temp.path() + "\\Work"));
  // The full path is needed because the child runs in Work, where a bare cwd.txt would end up
  // instead.
  const std::string report = temp.path() + "\\cwd.txt";
  auto code = platform::RunAndWait(Quoted(wintest::ThisProgram()) + " --child cwd " + Quoted(report),
                                   temp.path() + "\\Work");
  // Zero also tells that the child could open its report, as it returns 2 when that fails.
  ASSERT_EQ(code, 0);
  auto text = platform::ReadWholeFile(report);
  ASSERT_TRUE(text);
  EXPECT_TRUE(platform::EqualsIgnoringAsciiCase(std::string(text->begin(), text->end()), temp.path() + "\\Work"));
  // The program exists here, so the missing result comes from the folder alone.
  EXPECT_EQ(platform::RunAndWait(Quoted(wintest::ThisProgram()) + " --child exit 0", temp.path() + "\\Missing"),
            std::nullopt);
}

TEST(ProcessWinTest, TheSeamSeesTheProgramWindowsWouldStartAndItsArguments) {
  std::vector<platform::Launch> launches;
  // The hook takes the place of the real start, and its true counts as success. It holds a
  // reference to launches, so the previous hook must be back before this test returns.
  auto previous = platform::SetLaunchHook([&](const platform::Launch& l) {
    launches.push_back(l);
    return true;
  });
  EXPECT_TRUE(platform::CreateProcess("notepad.exe C:\\Disc\\Read Me.txt"));
  EXPECT_TRUE(platform::CreateProcess(Quoted(wintest::ThisProgram()) + " \"two words\" x"));
  // The result 2 is the Windows code for a file not found. The size check below shows that this
  // third call never reached the hook.
  EXPECT_EQ(platform::WinExec("\"C:\\no such folder\\none.exe\"", 1), 2u);
  platform::SetLaunchHook(previous);
  ASSERT_EQ(launches.size(), 2u);
  // Notepad is the system's own, found as CreateProcess finds it.
  std::string notepad = launches[0].program;
  // The name "notepad.exe" has 11 characters; the folder before it depends on the system and isn't
  // compared.
  EXPECT_TRUE(platform::EqualsIgnoringAsciiCase(notepad.substr(notepad.size() - 11), "notepad.exe")) << notepad;
  // The quotes are gone and the blank inside them didn't split the argument.
  EXPECT_EQ(launches[1].arguments, (std::vector<std::string>{"two words", "x"}));
}

TEST(ProcessWinTest, WinExecAndCreateProcessStartRealPrograms) {
  const std::string self = Quoted(wintest::ThisProgram());
  EXPECT_TRUE(platform::CreateProcess(self + " --child exit 0"));
  // WinExec reports success by a value above 31 and errors by lower ones.
  EXPECT_GT(platform::WinExec(self + " --child exit 0", 1), 31u);
  EXPECT_FALSE(platform::CreateProcess("\"C:\\no such folder\\none.exe\""));
  EXPECT_TRUE(platform::CanRunWindowsPrograms());
}

TEST(ProcessWinTest, TheRestartGoesThroughItsSeam) {
  unsigned asked = 0;
  // The hook answers in place of the system, so the test can ask for a restart without the machine
  // restarting.
  auto previous = platform::SetRestartHook([&](unsigned flags) {
    asked = flags;
    return true;
  });
  EXPECT_TRUE(platform::ExitWindowsEx(platform::EWX_REBOOT, 0));
  platform::SetRestartHook(previous);
  EXPECT_EQ(asked, platform::EWX_REBOOT);
}

} // namespace
