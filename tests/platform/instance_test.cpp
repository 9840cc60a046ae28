// One program per disc: a second claim of the same disc tells the first and gets
// none, also by another path to the same folder; another disc has a claim of its
// own; a claim left behind by a killed program is taken anew; a runtime folder that
// others can enter holds no claim, and every start runs.
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/instance.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

class InstanceTest : public ::testing::Test {
protected:
  InstanceTest() {
    prefix.addDrive('D', run.path() / "disc-a", "cdrom");
    prefix.addDrive('E', run.path() / "disc-b", "cdrom");
    fs::create_directory_symlink(run.path() / "disc-a", run.path() / "link-a");
    prefix.addDrive('F', run.path() / "link-a", "hd", false);
    fs::create_directory(run.path() / "runtime");
    chmod((run.path() / "runtime").c_str(), 0700);
  }
  TempDir run;
  TempPrefix prefix;
  ScopedEnv runtime{"XDG_RUNTIME_DIR", (run.path() / "runtime").string()};
};

TEST_F(InstanceTest, ASecondStartOfTheSameDiscTellsTheFirst) {
  auto first = platform::ClaimInstance("cdmenu", "D:\\");
  ASSERT_NE(first, nullptr);
  int told = 0;
  first->OnAnotherStart = [&] { ++told; };
  EXPECT_EQ(platform::ClaimInstance("cdmenu", "D:\\"), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return told == 1; }, 2000)) << told;
  // The same folder by a link: the same disc.
  EXPECT_EQ(platform::ClaimInstance("cdmenu", "F:\\"), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return told == 2; }, 2000)) << told;
  // Another disc, and another program on the same disc, have their own.
  auto other = platform::ClaimInstance("cdmenu", "E:\\");
  EXPECT_NE(other, nullptr);
  EXPECT_NE(platform::ClaimInstance("dxcheck", "D:\\"), nullptr);
  // Once the first one has ended, the next start claims the disc; the claims that
  // ended leave nothing behind.
  first.reset();
  EXPECT_NE(platform::ClaimInstance("cdmenu", "D:\\"), nullptr);
  EXPECT_EQ(told, 2);
  other.reset();
  EXPECT_TRUE(fs::is_empty(run.path() / "runtime"));
}

TEST_F(InstanceTest, AClaimLeftByAKilledProgramIsTakenAnew) {
  pid_t child = fork();
  if (child == 0) {
    // Claims and ends at once, as a killed program ends: nothing removes its socket.
    auto claim = platform::ClaimInstance("cdmenu", "D:\\");
    _exit(claim ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(platform::ClaimInstance("cdmenu", "D:\\"), nullptr);
}

TEST_F(InstanceTest, AFolderOthersCanEnterHoldsNoClaim) {
  struct Row {
    const char* name;
    std::function<void()> setUp;
  };
  const fs::path runtime = run.path() / "runtime";
  const Row rows[] = {
      {"no runtime folder", [] { unsetenv("XDG_RUNTIME_DIR"); }},
      {"a runtime folder anyone can write into", [&] { chmod(runtime.c_str(), 0777); }},
      {"a runtime folder others can enter", [&] { chmod(runtime.c_str(), 0711); }},
      {"a link in place of the runtime folder", [&] {
         fs::create_directory(run.path() / "elsewhere");
         chmod((run.path() / "elsewhere").c_str(), 0700);
         setenv("XDG_RUNTIME_DIR", (run.path() / "link").c_str(), 1);
         fs::create_directory_symlink(run.path() / "elsewhere", run.path() / "link");
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(runtime);
    fs::create_directory(runtime);
    chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    row.setUp();
    auto first = platform::ClaimInstance("cdmenu", "D:\\");
    EXPECT_NE(first, nullptr);
    EXPECT_NE(platform::ClaimInstance("cdmenu", "D:\\"), nullptr) << "the second start did not run";
    // Nothing was made there, nor where the link leads.
    EXPECT_TRUE(fs::is_empty(runtime));
    EXPECT_TRUE(!fs::exists(run.path() / "elsewhere") || fs::is_empty(run.path() / "elsewhere"));
  }
}

} // namespace
