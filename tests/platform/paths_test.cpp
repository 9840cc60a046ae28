// Windows paths through a temporary drive map, against real folders.
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

// Turns Windows paths into host paths and back, and reads drive types, attributes and listings,
// all against real folders behind a temporary drive map. Before each test the fixture maps C: and
// D: and creates D:\setup\Data and C:\Games; a test then adds its own drives or folders and
// compares the platform's answer with paths built from c and d. The drives must be mapped before a
// path on them is looked up. Folders made later in a test have to show up in the next lookup.
class PathsTest : public ::testing::Test {
protected:
  void SetUp() override {
    c = prefix.addDrive('c');
    // The type given here is what the drive type test reads back for D:. C: is added without one
    // and is reported as fixed.
    d = prefix.addDrive('d', "cdrom");
    fs::create_directories(d / "setup" / "Data");
    fs::create_directories(c / "Games");
  }
  TempPrefix prefix;
  fs::path c, d;
};

TEST_F(PathsTest, MapsComponentsByExactNameThenIgnoringCase) {
  struct Row { const char* windows; fs::path expected; };
  // Each component is looked up in the folder found so far. In D:\SETUP\New Folder\x, SETUP finds
  // setup, New Folder finds nothing, and from there the text is kept as given, so a path can name
  // something still to be created.
  const Row rows[] = {
      {"D:\\setup\\Data", d / "setup" / "Data"},
      {"D:\\SETUP\\DATA", d / "setup" / "Data"},           // the tree upper-cases paths
      {"d:/Setup/data/", d / "setup" / "Data"},            // forward slashes, trailing separator
      {"D:\\\\setup\\\\Data", d / "setup" / "Data"},        // doubled separators
      {"D:\\SETUP\\New Folder\\x", d / "setup" / "New Folder" / "x"},  // new components as given
      {"D:\\setup\\..\\..\\setup", d / "setup"},           // never above the root
      {"D:\\setup\\Data\\..\\New", d / "setup" / "New"},     // ".." goes to the parent, not the root
      {"C:\\Games \\Save. \\x.", c / "Games" / "Save" / "x"},  // trailing blanks and dots drop
      {"C:\\GAMES\\ Lead", c / "Games" / " Lead"},             // leading blanks stay
      {"C:\\", c},
      {"c:", c},
  };
  // The comparison is of text, not of equivalent paths, so a separator left at the end or doubled
  // in the result fails the row.
  for (const auto& row : rows) EXPECT_EQ(platform::HostPath(row.windows), row.expected.string()) << row.windows;
}

TEST_F(PathsTest, DosdevicesLinksRelativeOrAbsolute) {
  // The fixture's links are relative ("../drives/c"); Wine writes absolute ones
  // for folders outside the prefix.
  ASSERT_TRUE(fs::read_symlink(prefix.prefix() / "dosdevices" / "c:").is_relative());
  // The last argument asks for an absolute link, which the next assertion confirms before the
  // lookup relies on it.
  fs::path e = prefix.addDrive('e', prefix.path() / "elsewhere", "", true, true);
  ASSERT_TRUE(fs::read_symlink(prefix.prefix() / "dosdevices" / "e:").is_absolute());
  fs::create_directories(e / "Sub");
  EXPECT_EQ(platform::HostPath("C:\\Games"), (c / "Games").string());
  EXPECT_EQ(platform::HostPath("E:\\SUB"), (e / "Sub").string());
  // C:'s link is relative, so it has to be resolved to a full folder before a host path can be
  // matched against it.
  EXPECT_EQ(platform::WindowsPath((c / "Games").string()), "C:\\Games");
}

// An empty result means that there is no host path. The share name has no drive letter, so there
// is no entry in the map to start from.
TEST_F(PathsTest, UnmappedDrivesAndEmptyTextHaveNoHostPath) {
  EXPECT_EQ(platform::HostPath(""), "");
  EXPECT_EQ(platform::HostPath("Q:\\x"), "");
  EXPECT_EQ(platform::HostPath("\\\\server\\share"), "");
}

TEST_F(PathsTest, ExactNameWinsOverOtherCaseAndChoiceIsStable) {
  fs::create_directories(c / "Games" / "abc");
  fs::create_directories(c / "Games" / "ABC");
  EXPECT_EQ(platform::HostPath("C:\\Games\\ABC"), (c / "Games" / "ABC").string());
  // Abc equals neither name but matches both ignoring case. B is 0x42 and b is 0x62, so ABC sorts
  // first and is chosen whatever order the folder lists its entries in.
  EXPECT_EQ(platform::HostPath("C:\\Games\\Abc"), (c / "Games" / "ABC").string());  // smallest by byte order
}

TEST_F(PathsTest, SeesEntriesCreatedAfterAFolderWasRead) {
  // This first lookup finds nothing and gives the name back as asked. It also makes the test
  // meaningful: a listing remembered from here would still yield LATER below.
  EXPECT_EQ(platform::HostPath("C:\\GAMES\\LATER"), (c / "Games" / "LATER").string());
  fs::create_directories(c / "Games" / "later");
  EXPECT_EQ(platform::HostPath("C:\\GAMES\\LATER"), (c / "Games" / "later").string());
}

TEST_F(PathsTest, ReverseMappingUsesTheLongestDrive) {
  // E: lies inside C:'s folder, so the host path of x is under both drives. The longer folder wins
  // and gives E:\x, not C:\Games\x.
  fs::path nested = prefix.addDrive('e', c / "Games", "");
  EXPECT_EQ(platform::WindowsPath((c / "Games" / "x").string()), "E:\\x");
  // A drive's own folder keeps its backslash, because C: alone would mean the current folder of
  // that drive.
  EXPECT_EQ(platform::WindowsPath(c.string()), "C:\\");
  EXPECT_EQ(platform::WindowsPath((d / "setup").string()), "D:\\setup");
  EXPECT_EQ(platform::WindowsPath("/usr/bin"), "Z:\\usr\\bin");  // outside every drive
  (void)nested;
}

TEST_F(PathsTest, CurrentDirectoryRoundTripsAndRelativePathsFollowIt) {
  // The current folder belongs to the whole process, so it is kept here and put back at the end
  // for the tests that follow.
  fs::path old = fs::current_path();
  ASSERT_TRUE(platform::SetCurrentDirectory("D:\\SETUP"));
  // The folder was set as SETUP and comes back as setup, in the spelling on disk.
  EXPECT_EQ(platform::GetCurrentDirectory(), "D:\\setup");
  EXPECT_EQ(platform::HostPath("Data"), (d / "setup" / "Data").string());
  // A leading backslash without a letter starts at the root of the current drive, here D:, not at
  // C: and not at the host's root.
  EXPECT_EQ(platform::HostPath("\\setup"), (d / "setup").string());
  // "d:name" is relative to D:'s current folder; "c:name" to C:'s root here.
  EXPECT_EQ(platform::HostPath("d:Data"), (d / "setup" / "Data").string());
  EXPECT_EQ(platform::HostPath("c:Games"), (c / "Games").string());
  // A failed change must leave the current folder as it was, which the next line checks.
  EXPECT_FALSE(platform::SetCurrentDirectory("D:\\missing"));
  EXPECT_EQ(platform::GetCurrentDirectory(), "D:\\setup");
  fs::current_path(old);
}

TEST_F(PathsTest, DriveTypesComeFromTheRegistryAndMissingMediaStayListed) {
  prefix.addDrive('a', prefix.path() / "no-medium", "floppy", false);
  prefix.addDrive('n', "network");
  std::uint32_t drives = platform::GetLogicalDrives();
  // Bit 0 stands for A:, so C: is bit 2, D: bit 3 and N: bit 13, together 8205. A: counts although
  // its folder does not exist.
  EXPECT_EQ(drives, (1u << 0) | (1u << 2) | (1u << 3) | (1u << 13));
  EXPECT_EQ(platform::GetDriveType("A:\\"), platform::DRIVE_REMOVABLE);
  EXPECT_EQ(platform::GetDriveType("c:"), platform::DRIVE_FIXED);
  EXPECT_EQ(platform::GetDriveType("D:\\"), platform::DRIVE_CDROM);
  EXPECT_EQ(platform::GetDriveType("N:\\"), platform::DRIVE_REMOTE);
  EXPECT_EQ(platform::GetDriveType("Q:\\"), platform::DRIVE_NO_ROOT_DIR);
  EXPECT_FALSE(platform::DirectoryExists("A:\\"));
}

TEST_F(PathsTest, AttributesFollowNamesModesAndTheDosAttribute) {
  fs::create_directories(c / ".config");
  fs::create_directories(c / "Marked");
  std::string marked = (c / "Marked").string();
  // The attribute is text, four characters without a closing NUL. 0x22 is 0x20 for archive plus
  // 0x02 for hidden; the directory flag expected for Marked comes from the folder itself.
  if (setxattr(marked.c_str(), "user.DOSATTRIB", "0x22", 4, 0) != 0)
    GTEST_SKIP() << "this file system keeps no user extended attributes (" << c << ")";
  using namespace platform;
  EXPECT_EQ(GetFileAttributes("C:\\.config"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(GetFileAttributes("C:\\Games"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes("C:\\MARKED"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(GetFileAttributes("C:\\nothing"), INVALID_FILE_ATTRIBUTES);

  // The root of a drive lists no dot entries, while a folder below it does. Games is empty here,
  // so these two are its whole listing.
  auto root = FindFiles("C:\\");
  auto games = FindFiles("C:\\GAMES");
  // This has to be an assertion that ends the test, since the next lines index both entries.
  ASSERT_EQ(games.size(), 2u);  // only "." and ".."
  EXPECT_EQ(games[0].name, ".");
  EXPECT_EQ(games[1].name, "..");
  for (const auto& entry : root) EXPECT_NE(entry.name, ".");
}

TEST_F(PathsTest, CreateDirectoryMakesOneLevel) {
  EXPECT_TRUE(platform::CreateDirectory("C:\\Games\\New"));
  EXPECT_TRUE(fs::is_directory(c / "Games" / "New"));
  EXPECT_FALSE(platform::CreateDirectory("C:\\Games\\New"));          // exists
  EXPECT_FALSE(platform::CreateDirectory("C:\\Games\\A\\B"));         // parent missing
  EXPECT_FALSE(fs::exists(c / "Games" / "A"));
  EXPECT_TRUE(platform::CreateDirectory("C:\\Games\\Blank. "));        // the name Windows gives it
  EXPECT_TRUE(fs::is_directory(c / "Games" / "Blank"));
}

TEST_F(PathsTest, NamesMatchIgnoringTheCaseOfEveryLetter) {
  fs::create_directories(c / "Sort" / "\xc3\x84pple");  // Äpple
  fs::create_directories(c / "Sort" / "\x8fsa");         // not UTF-8: matched exactly only
  struct Row {
    const char* windows;
    fs::path expected;
  };
  // The two spellings of the first letter differ only in their second UTF-8 byte, A4 against 84,
  // so folding ASCII letters alone would miss them. In the last row only the ASCII letters s and a
  // differ, and still nothing matches, because the name as a whole is not UTF-8.
  const Row rows[] = {
      {"c:\\sort\\\xc3\xa4pple", c / "Sort" / "\xc3\x84pple"},      // äpple finds Äpple
      {"C:\\SORT\\\xc3\x84PPLE", c / "Sort" / "\xc3\x84pple"},
      {"C:\\Sort\\\x8fsa", c / "Sort" / "\x8fsa"},
      {"C:\\Sort\\\x8fSA", c / "Sort" / "\x8fSA"},                     // no match: kept as given
  };
  for (const auto& row : rows) EXPECT_EQ(platform::HostPath(row.windows), row.expected.string()) << row.windows;
  EXPECT_FALSE(platform::CreateDirectory("c:\\sort\\\xc3\xa4pple"));  // it exists already
}

TEST_F(PathsTest, ADrivesOwnFolderIsNeverCreated) {
  prefix.addDrive('a', prefix.path() / "no-medium", "floppy", false);
  prefix.addDrive('e', prefix.path() / "gone", "", false);
  // The last two spellings come down to E:'s root once the dots are worked out, so the rule has to
  // look at the resolved path and not at the text.
  for (const char* path : {"A:\\", "a:", "E:\\", "E:\\.", "E:\\x\\.."}) {
    EXPECT_FALSE(platform::CreateDirectory(path)) << path;
  }
  // A false result is not enough: the folders behind the drives must not have appeared as a side
  // effect.
  EXPECT_FALSE(fs::exists(prefix.path() / "no-medium"));
  EXPECT_FALSE(fs::exists(prefix.path() / "gone"));
  EXPECT_FALSE(platform::CreateDirectory("E:\\Games"));  // its parent, the drive, is missing
}

} // namespace
