// The DirectX setup library: the version Wine's registry records, and running
// the disc's setup program under wine.
#include "dxcheck/dsetup/dsetup.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/testsupport.h"

namespace {

using namespace testing_support;

// Tests the two calls of the setup library against a temporary Wine prefix. The version calls read
// system.reg text written by the test, and a missing or malformed version must come back as zeros.
// The install calls run a shell script named wine, placed first in PATH, which records its
// arguments and current folder. PATH, HOME, WINEPREFIX and the current folder belong to the whole
// process, so each is put back when a test ends.
TEST(DirectXSetupGetVersion, ReadsTheVersionFromSystemReg) {
  struct Row {
    const char* name;
    std::string registry;
    // Two 16-bit fields go into each number, the first in the high half: 4.09.00.0904 gives
    // 0x00040009 and 904. This is why 65535 is the largest field and 65536 makes the whole version
    // invalid.
    std::uint32_t version, revision;
  };
  const Row rows[] = {
      {"Wine's own", "[Software\\\\Microsoft\\\\DirectX] 1700000000\n#time=1d9\n"
                     "\"InstalledVersion\"=hex:00,00,00,09,00,00,00,00\n\"Version\"=\"4.09.00.0904\"\n",
       0x00040009, 904},
      {"DirectX 5", "[Software\\\\Microsoft\\\\DirectX]\r\n\"Version\"=\"4.05.00.0155\"\r\n", 0x00040005, 155},
      {"any letter case", "[software\\\\MICROSOFT\\\\directx] 1\n\"version\"=\"4.04.00.0068\"\n", 0x00040004, 68},
      {"largest fields", "[Software\\\\Microsoft\\\\DirectX]\n\"Version\"=\"65535.65535.65535.65535\"\n",
       0xFFFFFFFF, 0xFFFFFFFF},
      {"no key", "", 0, 0},
      {"other key only", "[Software\\\\Wow6432Node\\\\Microsoft\\\\DirectX]\n\"Version\"=\"4.09.00.0904\"\n"
                         "[Software\\\\Microsoft\\\\DirectX\\\\Sub]\n\"Version\"=\"4.09.00.0904\"\n", 0, 0},
      {"value in the next key", "[Software\\\\Microsoft\\\\DirectX]\n\"Other\"=\"1\"\n\n[Software\\\\Wine]\n"
                                "\"Version\"=\"4.09.00.0904\"\n", 0, 0},
      {"three fields", "[Software\\\\Microsoft\\\\DirectX]\n\"Version\"=\"4.09.00\"\n", 0, 0},
      {"field too large", "[Software\\\\Microsoft\\\\DirectX]\n\"Version\"=\"4.65536.00.0904\"\n", 0, 0},
      {"signs and blanks", "[Software\\\\Microsoft\\\\DirectX]\n\"Version\"=\"4.+9.00.0904 \"\n", 0, 0},
      {"not a string", "[Software\\\\Microsoft\\\\DirectX]\n\"Version\"=dword:00040009\n", 0, 0},
      {"unterminated", "[Software\\\\Microsoft\\\\DirectX]\n\"Version\"=\"4.09.00.0904\n", 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempPrefix prefix;
    prefix.addRegistryText(row.registry);
    // Starting values that no row expects, so the zeros of a failed call must have been written by
    // it.
    std::uint32_t version = 0xDEAD, revision = 0xBEEF;
    int result = DirectXSetupGetVersion(&version, &revision);
    EXPECT_EQ(version, row.version);
    EXPECT_EQ(revision, row.revision);
    EXPECT_EQ(result, row.version ? 1 : 0);
  }
}

TEST(DirectXSetupGetVersion, NoPrefixMeansNotInstalled) {
  TempDir home;
  ScopedEnv prefix("WINEPREFIX", (home.path() / "missing").string());
  std::uint32_t version = 7, revision = 7;
  EXPECT_EQ(DirectXSetupGetVersion(&version, &revision), 0);
  EXPECT_EQ(version, 0u);
  EXPECT_EQ(revision, 0u);

  // Without $WINEPREFIX the prefix is ~/.wine, as for Wine itself.
  ScopedEnv noPrefix("WINEPREFIX", "");
  // Moves the home folder too, or the call would read the real ~/.wine of whoever runs the test.
  ScopedEnv homeEnv("HOME", home.path().string());
  home.write(".wine/system.reg", "[Software\\\\Microsoft\\\\DirectX]\n\"Version\"=\"4.07.00.0700\"\n");
  EXPECT_EQ(DirectXSetupGetVersion(&version, &revision), 1);
  EXPECT_EQ(version, 0x00040007u);
  EXPECT_EQ(revision, 700u);
}

// Gives each test a drive D: as the current folder and the recording script in place of wine.
class DirectXInstall : public ::testing::Test {
protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // Kept before the change of folder, since TearDown has to leave the temporary disc before
    // prefix_ is destroyed.
    oldCwd_ = cwd;
    disc_ = prefix_.addDrive('D', std::string("cdrom"));
    fs::path bin = prefix_.path() / "bin";
    log_ = prefix_.path() / "wine.log";
    // Each argument is written with a bar after it, then the working folder on the same line. The
    // exit status comes from WINE_EXIT, which a test sets before the call.
    WriteScript(bin / "wine", "printf '%s|' \"$@\" > '" + log_.string() + "'\npwd >> '" + log_.string() +
                                  "'\nexit $WINE_EXIT");
    // The script's folder comes first so that it wins over an installed wine; the system folders
    // stay for the shell.
    path_.emplace("PATH", bin.string() + ":/usr/bin:/bin");
    ASSERT_EQ(::chdir(disc_.c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(::chdir(oldCwd_.c_str()), 0); }

  std::string WineLog() const { return ReadFile(log_); }

  TempPrefix prefix_;
  fs::path disc_, log_;
  // Optional because its value depends on the prefix folder, which is put together in SetUp.
  // Declared after prefix_, it is destroyed first and restores PATH.
  std::optional<ScopedEnv> path_;
  std::string oldCwd_;
};

TEST_F(DirectXInstall, RunsTheSetupProgramUnderWineAndWaits) {
  struct Row {
    const char* name;
    const char* setupFile;  // written below D:\ (null: none)
    const char* source;
    int wineExit;
    int result;
  };
  const Row rows[] = {
      {"success", "Data/DXSETUP.EXE", "Data", 0, DSETUPERR_SUCCESS},
      {"setup fails", "Data/DXSETUP.EXE", "Data", 1, DSETUPERR_INTERNAL},
      {"any letter case", "data/DxSetup.Exe", "DATA", 0, DSETUPERR_SUCCESS},
      {"drive path", "Setup/DirectX/dxsetup.exe", "d:\\setup\\directx\\", 0, DSETUPERR_SUCCESS},
      {"no setup program", "Data/README.TXT", "Data", 0, DSETUPERR_SOURCEFILENOTFOUND},
      {"no source folder", nullptr, "Data", 0, DSETUPERR_CANTFINDDIR},
      {"unmapped drive", nullptr, "Q:\\Data", 0, DSETUPERR_CANTFINDDIR},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears what the last row wrote. This also deletes the folder the process stands in, so it
    // must enter the new one before a relative source such as Data can be found.
    fs::remove_all(disc_);
    fs::create_directories(disc_);
    if (::chdir(disc_.c_str()) != 0) {  // the new D: is the current folder
      ADD_FAILURE() << "cannot change into " << disc_;
      continue;
    }
    // A record left by the row before would look like a run of wine in rows where none may happen.
    fs::remove(log_);
    fs::path setup;
    if (row.setupFile) {
      setup = disc_ / row.setupFile;
      fs::create_directories(setup.parent_path());
      std::ofstream(setup) << "MZ";
    }
    ScopedEnv exitCode("WINE_EXIT", std::to_string(row.wineExit));
    EXPECT_EQ(DirectXSetupA(nullptr, row.source, DSETUP_DXCORE | DSETUP_DSOUNDDRV | DSETUP_DDRAWDRV), row.result);
    // DSETUPERR_INTERNAL counts as run: wine was started and ended with status 1. The other errors
    // come before any start and must leave no record.
    bool ran = row.result == DSETUPERR_SUCCESS || row.result == DSETUPERR_INTERNAL;
    // wine has ended when the call returns: its record is complete.
    EXPECT_EQ(WineLog(), ran ? setup.string() + "|" + setup.parent_path().string() + "\n" : "");
  }
}

TEST_F(DirectXInstall, WithoutWineNothingIsInstalled) {
  disc_ = prefix_.addDrive('D', std::string("cdrom"));
  std::ofstream(disc_ / "DXSETUP.EXE") << "MZ";
  TempDir emptyBin;
  // The only folder in PATH is empty, so neither the script nor an installed wine can be found.
  ScopedEnv noWine("PATH", emptyBin.path().string());
  EXPECT_EQ(DirectXSetupA(nullptr, ".", DSETUP_DXCORE), DSETUPERR_BADWINDOWSVERSION);
  // Without a source the missing folder is reported, even though wine is missing as well.
  EXPECT_EQ(DirectXSetupA(nullptr, nullptr, DSETUP_DXCORE), DSETUPERR_CANTFINDDIR);
}

} // namespace
