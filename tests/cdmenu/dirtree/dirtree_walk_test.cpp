// Writing Directory (the walk to a path), reading it, and Reload after a filter
// changed.
#include "treefixture.h"

using Texts = std::vector<std::string>;

class WalkTest : public TreeTest {
protected:
  WalkTest() {
    mk(c, "Games/Old");
    mk(c, "Program Files/Common Files");
    mk(c, "Sort/Äpple");
    mk(c, "Sort/Straße");
    SetDosAttribute(mk(c, "Games/Hidden"), "0x02");
  }
};

TEST_F(WalkTest, WritingDirectorySelectsThePathOrNothing) {
  struct Row {
    const char* written;
    const char* read;             // what Directory reads afterwards
    const char* before = nullptr;  // selected first
  };
  const Row rows[] = {
      {"c:\\", "C:\\"},
      {"C:", "C:\\"},
      {"c:\\games", "C:\\GAMES\\"},
      {"c:\\games\\", "C:\\GAMES\\"},
      {"C:\\GAMES\\old", "C:\\GAMES\\OLD\\"},
      {"c:\\program files\\common files", "C:\\PROGRAM FILES\\COMMON FILES\\"},
      {"A:", "A:\\"},  // no medium: the existence test is skipped for a root
      {"", "?"},
      {"?", "?"},
      {"c:/games", "?"},
      {"c:\\\\games", "?"},
      {"c:\\games\\..\\games", "?"},
      {"c:\\missing", "?"},
      {"games", "?"},
      {"\\\\server\\share", "?"},
      {"Q:\\", "?"},
      // Letter case is folded for every letter; only ASCII letters are upper-cased.
      {"c:\\sort\\äpple", "C:\\SORT\\ÄPPLE\\"},
      {"C:\\SORT\\ÄPPLE", "C:\\SORT\\ÄPPLE\\"},  // as Directory reads it, and Reload writes it back
      {"c:\\sort\\strasse", "C:\\SORT\\STRAßE\\"},
      // The walk reads C: and GAMES, then ends early: the selection stays.
      {"c:\\games\\..\\games", "C:\\PROGRAM FILES\\", "c:\\program files"},
  };
  for (const Row& row : rows) {
    ProbeTree tree;
    if (row.before) tree.SetDirectory(row.before);
    const std::string start = tree.Directory();
    int changes = 0;
    tree.SetOnChange([&](Tdirtree* sender, QTreeWidgetItem* node) {
      EXPECT_EQ(sender, &tree);
      EXPECT_EQ(node, tree.Selected());
      ++changes;
    });
    tree.SetDirectory(row.written);
    EXPECT_EQ(tree.Directory(), row.read) << "writing \"" << row.written << '"';
    EXPECT_EQ(changes, row.read == start ? 0 : 1) << "writing \"" << row.written << '"';
  }
}

TEST_F(WalkTest, WalkCreatesTheWindowReadsOnTheWayAndOpensTheAncestors) {
  ProbeTree tree;
  std::string seen;
  tree.SetOnChange([&](Tdirtree* sender, QTreeWidgetItem*) { seen = sender->Directory(); });
  tree.SetDirectory("c:\\games\\old");
  EXPECT_TRUE(tree.HandleAllocated());
  EXPECT_EQ(seen, "C:\\GAMES\\OLD\\");
  EXPECT_EQ(tree.DriveDirs('C'), "C:\\GAMES\\OLD\\");
  QTreeWidgetItem* old = tree.Selected();
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(Text(old), "Old");
  EXPECT_TRUE(old->parent()->isExpanded());
  EXPECT_TRUE(old->parent()->parent()->isExpanded());
  EXPECT_EQ(Entry(tree, old), "iC:\\GAMES\\OLD\\");
  EXPECT_EQ(Entry(tree, Child(DriveNode(tree, 'C'), "Program Files")), "iC:\\PROGRAM FILES\\");
}

TEST_F(WalkTest, WalkToAnUnlistedFolderReadsTheFoldersAbove) {
  ProbeTree tree;
  tree.SetDirType({dtNormal});
  tree.SetDirectory("c:\\games");
  tree.ReadDrives();
  int changes = 0;
  tree.SetOnChange([&](Tdirtree*, QTreeWidgetItem*) { ++changes; });

  tree.SetDirectory("c:\\games\\hidden\\");
  EXPECT_EQ(tree.Directory(), "?");
  EXPECT_EQ(changes, 0);
  QTreeWidgetItem* games = Child(DriveNode(tree, 'C'), "Games");
  EXPECT_EQ(Entry(tree, games), "iC:\\GAMES\\");
  EXPECT_EQ(ChildTexts(games), Texts{"Old"});

  // A folder made after its parent was read ends the walk the same way.
  mk(c, "Games/New");
  tree.SetDirectory("c:\\games\\new");
  EXPECT_EQ(tree.Directory(), "?");
}

TEST_F(WalkTest, ReloadReturnsToTheSelectionOrItsDrive) {
  ProbeTree tree;
  tree.SetDirectory("c:\\games\\old");
  int changes = 0;
  tree.SetOnChange([&](Tdirtree*, QTreeWidgetItem*) { ++changes; });

  tree.SetGoBelowRecycleBin(false);  // rebuilt, back at the same folder
  EXPECT_EQ(tree.Directory(), "C:\\GAMES\\OLD\\");
  EXPECT_EQ(changes, 1);

  tree.SetGoBelowRecycleBin(false);  // the same value does nothing
  EXPECT_EQ(changes, 1);

  tree.SetDirectory("c:\\sort\\äpple");
  tree.SetGoBelowRecycleBin(true);  // back at the folder whose name is not all ASCII
  EXPECT_EQ(tree.Directory(), "C:\\SORT\\ÄPPLE\\");

  tree.SetDirectory("c:\\games\\hidden");
  EXPECT_EQ(tree.Directory(), "C:\\GAMES\\HIDDEN\\");
  tree.SetDirType({dtNormal});  // the hidden folder is gone: its drive is selected
  EXPECT_EQ(tree.Directory(), "C:\\");
  EXPECT_EQ(Child(Child(DriveNode(tree, 'C'), "Games"), "Hidden"), nullptr);
}

TEST_F(WalkTest, ReloadWithoutSelectionGoesToTheRememberedFolderOfTheFirstReadableDrive) {
  ProbeTree tree;
  tree.SetDirectory("c:\\program files");
  tree.ReadDrives();  // nothing selected now; C: remembers PROGRAM FILES
  ASSERT_EQ(tree.Directory(), "?");
  std::vector<std::string> seen;
  tree.SetOnChange([&](Tdirtree* sender, QTreeWidgetItem*) { seen.push_back(sender->Directory()); });

  // A: (removable) is passed over for C:, the first drive that is read at once.
  tree.SetAllowNetwork(false);
  EXPECT_EQ(tree.Directory(), "C:\\PROGRAM FILES\\");
  EXPECT_EQ(seen, Texts{"C:\\PROGRAM FILES\\"});

  // When the remembered folder is no longer listed, the drive itself, reported
  // twice (once by the selection, once more directly).
  tree.ReadDrives();
  seen.clear();
  tree.SetOnAddDir([](std::string name, bool& add) { add = name != "C:\\Program Files\\"; });
  tree.SetAllowNetwork(true);
  EXPECT_EQ(tree.Directory(), "C:\\");
  EXPECT_EQ(seen, (Texts{"C:\\", "C:\\"}));
  EXPECT_EQ(tree.DriveDirs('C'), "C:\\");
}

TEST_F(WalkTest, ReloadWithoutWindowOnlyStoresTheFilter) {
  ProbeTree tree;
  tree.SetDirType({dtNormal});
  EXPECT_FALSE(tree.HandleAllocated());
  EXPECT_EQ(tree.topLevelItemCount(), 0);
  tree.SetDirectory("c:\\games\\hidden");  // the new filter holds at the first fill
  EXPECT_EQ(tree.Directory(), "?");
}

TEST(WalkHelpers, PrefixesAndBackslashes) {
  EXPECT_EQ(Tdirtree::CountBackslashes("C:\\GAMES\\OLD\\"), 3);
  EXPECT_EQ(Tdirtree::CountBackslashes("C:"), 0);
  EXPECT_EQ(Tdirtree::PathPrefix("C:\\GAMES\\OLD\\", 1), "C:\\");
  EXPECT_EQ(Tdirtree::PathPrefix("C:\\GAMES\\OLD\\", 2), "C:\\GAMES\\");
  EXPECT_EQ(Tdirtree::PathPrefix("C:\\GAMES\\OLD\\", 3), "C:\\GAMES\\OLD\\");
  EXPECT_EQ(Tdirtree::PathPrefix("C:\\GAMES", 4), "C:\\GAMES");
}
