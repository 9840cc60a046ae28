// Display names and small icons of drives and folders.
#include <fstream>
#include <gtest/gtest.h>

#include "platform/shell.h"
#include "support/testsupport.h"

using namespace platform;

namespace {

// The icon flags are added to each query, so a display name test asks for the icon index too.
// Starting iIcon at -1 lets the checks below notice a call that never sets it.
SHFILEINFO Query(const std::string& path, unsigned flags) {
  SHFILEINFO info;
  info.iIcon = -1;
  SHGetFileInfo(path, &info, flags | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  return info;
}

} // namespace

TEST(Shell, DriveNamesShowLabelOrKindWithTheLetter) {
  testing_support::TempPrefix prefix;
  // With createFolder false the link for A: points at nothing, like a drive without a medium. Its
  // name must then come from the drive type alone.
  prefix.addDrive('A', prefix.path() / "no-medium", "floppy", false);
  prefix.addDrive('C', "hd");
  prefix.addDrive('D', "cdrom");
  prefix.addDrive('N', "network");
  auto e = prefix.addDrive('E', "hd");
  // The temporary stream closes at the end of this statement, so the label is on disk before the
  // first query. The newline must not appear in the name.
  std::ofstream(e / ".windows-label") << "GAME DISC\n";

  struct Row {
    const char* path;
    const char* name;
  };
  for (const Row& row : {Row{"A:\\", "Removable Disk (A:)"}, Row{"c:\\", "Local Disk (C:)"},
                         Row{"C:", "Local Disk (C:)"}, Row{"D:\\", "CD Drive (D:)"},
                         Row{"N:\\", "Network Drive (N:)"}, Row{"E:\\", "GAME DISC (E:)"}})
    EXPECT_EQ(Query(row.path, SHGFI_DISPLAYNAME).displayName, row.name) << row.path;

  // Drive icons by type; all from the one shared list, and real pictures.
  ShellImageList& list = SystemSmallImageList();
  const int fixed = Query("C:\\", 0).iIcon, cd = Query("D:\\", 0).iIcon;
  const int removable = Query("A:\\", 0).iIcon, network = Query("N:\\", 0).iIcon;
  // E: has a label but the same hd type as C:, so the label changes the name and not the icon.
  EXPECT_EQ(Query("E:\\", 0).iIcon, fixed);
  for (int icon : {fixed, cd, removable, network}) {
    EXPECT_GE(icon, 0);
    // EXPECT_GE does not end the test, so this keeps a negative index away from Icon.
    if (icon >= 0) {
      EXPECT_FALSE(list.Icon(icon).isNull()) << icon;
    }
  }
  EXPECT_NE(fixed, cd);
  EXPECT_NE(fixed, removable);
  EXPECT_NE(fixed, network);
}

TEST(Shell, FoldersShowTheStoredNameAndClosedOrOpenIcons) {
  testing_support::TempPrefix prefix;
  auto c = prefix.addDrive('C', "hd");
  std::filesystem::create_directories(c / "Program Files" / "Common Files");
  std::filesystem::create_directories(c / "été");

  // The name comes from the folder on disk, not from the spelling in the path.
  EXPECT_EQ(Query("C:\\PROGRAM FILES\\COMMON FILES\\", SHGFI_DISPLAYNAME).displayName, "Common Files");
  EXPECT_EQ(Query("C:\\éTé\\", SHGFI_DISPLAYNAME).displayName, "été");
  const int closed = Query("C:\\Program Files\\", 0).iIcon;
  const int open = Query("C:\\Program Files\\", SHGFI_OPENICON).iIcon;
  EXPECT_NE(closed, open);
  EXPECT_FALSE(SystemSmallImageList().Icon(open).isNull());
  // Count() is one past the last valid index and must give a null icon.
  EXPECT_TRUE(SystemSmallImageList().Icon(SystemSmallImageList().Count()).isNull());
}

TEST(Shell, EmptyPathGivesTheOneSharedList) {
  SHFILEINFO info;
  // An empty path still returns the list, and the pointers are compared to prove that no second
  // list is built.
  ShellImageList* first = SHGetFileInfo("", &info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  EXPECT_EQ(first, &SystemSmallImageList());
  EXPECT_EQ(SHGetFileInfo("", &info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON), first);
  EXPECT_EQ(first->IconSize(), QSize(16, 16));
}
