// Where the drives come from: a Wine prefix ($WINEPREFIX, else ~/.wine), and
// without one a C: of our own under the XDG data folder, never the home folder.
#include <gtest/gtest.h>

#include "platform/discs.h"
#include "platform/drivemap_internal.h"
#include "platform/drives.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

TEST(DriveMapTest, DriveCByEnvironment) {
  TempDir root;
  const fs::path home = root.path() / "home";
  const fs::path setPrefix = root.path() / "prefix";
  // Prefixes as Wine writes them: c: links relatively to drive_c.
  for (const fs::path& prefix : {setPrefix, home / ".wine"}) {
    fs::create_directories(prefix / "dosdevices");
    fs::create_directories(prefix / "drive_c");
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  }
  const fs::path bareHome = root.path() / "bare";
  fs::create_directories(bareHome);

  struct Row {
    const char* name;
    std::string winePrefix, homeFolder, xdgDataHome;
    fs::path driveC;
  };
  const Row rows[] = {
      {"$WINEPREFIX", setPrefix.string(), home.string(), "", setPrefix / "drive_c"},
      {"~/.wine", "", home.string(), "", home / ".wine" / "drive_c"},
      {"neither", "", bareHome.string(), "", bareHome / ".local/share/cdmenu/drive_c"},
      {"neither, XDG_DATA_HOME set", "", bareHome.string(), (root.path() / "data").string(),
       root.path() / "data/cdmenu/drive_c"},
      // The XDG rules: a relative path in the variable is invalid and ignored.
      {"neither, XDG_DATA_HOME relative", "", bareHome.string(), "relative-data",
       bareHome / ".local/share/cdmenu/drive_c"},
      {"a prefix folder without dosdevices", (root.path() / "nothing").string(), bareHome.string(), "",
       bareHome / ".local/share/cdmenu/drive_c"},
  };
  for (const Row& row : rows) {
    ScopedEnv prefix("WINEPREFIX", row.winePrefix);
    ScopedEnv homeEnv("HOME", row.homeFolder);
    ScopedEnv data("XDG_DATA_HOME", row.xdgDataHome);
    EXPECT_EQ(platform::DriveHostFolder('C'), row.driveC.string()) << row.name;
    EXPECT_TRUE(fs::is_directory(row.driveC)) << row.name;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
      EXPECT_NE(platform::DriveHostFolder(letter), row.homeFolder) << row.name << ": " << letter << ":";
  }
  EXPECT_EQ(platform::DriveHostFolder('Z'), "/");  // without a prefix Z: is the root
}

TEST(DriveMapTest, MountedMediaTakeTheLettersWineGivesThem) {
  TempDir root;
  const fs::path prefix = root.path() / "prefix";
  fs::create_directories(prefix / "dosdevices");
  fs::create_directories(prefix / "drive_c");
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  fs::create_directory_symlink("/media/user/MAPPED", prefix / "dosdevices" / "e:");
  fs::create_symlink("/dev/sr7", prefix / "dosdevices" / "f::");  // F:'s raw device
  const std::string mounts =
      "/dev/vda / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sr3 /media/user/MAPPED iso9660 ro 0 0\n"          // on E:'s folder: stays E:
      "/dev/sr7 /run/media/user/BY\\040DEVICE udf ro 0 0\n"  // F:'s device
      "/dev/sr9 /media/user/GAME\\040DISC iso9660 ro 0 0\n"  // next free letter
      "/dev/sdb1 /media/user/STICK vfat rw 0 0\n"
      "/dev/sdc1 /mnt/backup ext4 rw 0 0\n"                    // not a medium the desktop mounted
      "server:/share /net/share nfs4 rw 0 0\n";

  struct Row {
    char letter;
    std::string folder;
    unsigned type;
  };
  const Row withPrefix[] = {
      {'C', (prefix / "drive_c").string(), platform::DRIVE_FIXED},
      {'D', "/media/user/GAME DISC", platform::DRIVE_CDROM},
      {'E', "/media/user/MAPPED", platform::DRIVE_FIXED},  // the prefix's own link and type
      {'F', "/run/media/user/BY DEVICE", platform::DRIVE_CDROM},
      {'G', "/media/user/STICK", platform::DRIVE_REMOVABLE},
      {'H', "/net/share", platform::DRIVE_REMOTE},
      {'I', "", 0},
  };
  platform::DriveMap map = platform::MakeDriveMap(prefix.string(), mounts);
  for (const Row& row : withPrefix) {
    EXPECT_EQ(map.folders[row.letter - 'A'], row.folder) << "with a prefix, " << row.letter << ":";
    if (!row.folder.empty()) {
      EXPECT_EQ(map.types[row.letter - 'A'], row.type) << "with a prefix, " << row.letter << ":";
    }
  }

  // Without a prefix the same media take the letters from D: in mount order.
  ScopedEnv home("HOME", root.path().string());
  ScopedEnv data("XDG_DATA_HOME", "");
  map = platform::MakeDriveMap("", mounts);
  const char* order[] = {"/media/user/MAPPED", "/run/media/user/BY DEVICE", "/media/user/GAME DISC",
                         "/media/user/STICK", "/net/share"};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(map.folders[3 + i], order[i]) << "without a prefix, " << char('D' + i) << ":";
  EXPECT_EQ(map.folders[25], "/");
}

// The drive map reads its media from the platform's mount table, which a test
// replaces: a test's prefix brings an empty one, so what this machine has mounted
// takes no letter; a medium in it takes the next free letter, and goes with it.
TEST(DriveMapTest, MediaComeFromTheMountTable) {
  TempPrefix prefix;
  prefix.addDrive('C', "hd");
  EXPECT_EQ(platform::GetLogicalDrives(), 1u << 2) << "a medium of this machine took a letter";
  auto previous = platform::SetMountTableHook([] { return std::string("/dev/sr0 /media/user/GAME iso9660 ro 0 0\n"); });
  EXPECT_EQ(platform::GetLogicalDrives(), (1u << 2) | (1u << 3));
  EXPECT_EQ(platform::GetDriveType("D:\\"), platform::DRIVE_CDROM);
  EXPECT_EQ(platform::DriveHostFolder('D'), "/media/user/GAME");
  platform::SetMountTableHook(previous);
  EXPECT_EQ(platform::GetLogicalDrives(), 1u << 2);
}

} // namespace
