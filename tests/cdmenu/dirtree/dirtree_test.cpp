// The drive level, reading on expansion, the filters and the events of the tree.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>

#include "platform/shell.h"
#include "support/system.h"
#include "treefixture.h"

using Texts = std::vector<std::string>;

// Runs the tree against a temporary prefix of drives and folders and checks its nodes, path
// entries and events after each operation. A node's DataRole value is an index into NodePaths(),
// whose entry holds the node's path and whether it has been read, so node text and path are
// checked apart. Folders are made before the tree's window exists or its nodes are expanded,
// because each level is listed at that moment and kept. Creating the window fills the drive level,
// and expanding a node reads it. Rebuilding the tree makes new nodes, so tests look them up again
// afterwards.
TEST_F(TreeTest, ConstructedTreeHasNoWindowNodesOrSelection) {
  ProbeTree tree;
  EXPECT_FALSE(tree.HandleAllocated());
  EXPECT_EQ(tree.topLevelItemCount(), 0);
  EXPECT_FALSE(tree.TreeReady());
  EXPECT_EQ(tree.Directory(), "?");
  EXPECT_EQ(tree.DirType().Bits(), 0x30);
  EXPECT_TRUE(tree.ReadOnStart());
  EXPECT_TRUE(tree.AllowNetwork());
  EXPECT_TRUE(tree.GoBelowRecycleBin());
  EXPECT_TRUE(tree.Readonly());
  EXPECT_FALSE(tree.HideSelection());
  EXPECT_EQ(tree.BorderStyle(), bsSingle);
  EXPECT_EQ(tree.DriveDirs('c'), "C:\\");
  EXPECT_EQ(tree.ShellIcons(), &platform::SystemSmallImageList());
  // Reading the drives needs the window.
  tree.ReadDrives();
  EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST_F(TreeTest, WindowCreationFillsTheDriveLevel) {
  mk(c, "games");
  mk(d, "setup");
  ProbeTree tree;
  tree.HandleNeeded();

  EXPECT_TRUE(tree.TreeReady());
  EXPECT_EQ(RootTexts(tree),
            (Texts{"Removable Disk (A:)", "Local Disk (C:)", "CD Drive (D:)", "Network Drive (N:)"}));
  EXPECT_EQ(EntryTexts(tree), (Texts{"uA:\\", "uC:\\", "uD:\\", "uN:\\"}));
  // Removable and CD-ROM drives are not searched: the unread placeholder; the
  // fixed drive was probed and has a subdirectory; the empty network drive none.
  EXPECT_EQ(ChildTexts(DriveNode(tree, 'A')), Texts{"u**"});
  EXPECT_EQ(ChildTexts(DriveNode(tree, 'D')), Texts{"u**"});
  // The probe records that C: has some subdirectory but not which one: the child is a blank
  // placeholder, and "games" appears once the drive is read.
  EXPECT_EQ(ChildTexts(DriveNode(tree, 'C')), Texts{" "});
  EXPECT_EQ(DriveNode(tree, 'N')->childCount(), 0);
  EXPECT_EQ(tree.Directory(), "?");

  QTreeWidgetItem* drive = DriveNode(tree, 'C');
  // DataRole is the index into NodePaths(): entry 0 is A:, entry 1 is C:, in the order of the
  // entry list above.
  EXPECT_EQ(drive->data(0, Tdirtree::DataRole).toInt(), 1);
  EXPECT_FALSE(drive->icon(0).isNull());
  EXPECT_NE(drive->data(0, Tdirtree::ImageIndexRole), DriveNode(tree, 'D')->data(0, Tdirtree::ImageIndexRole));
}

TEST_F(TreeTest, ExpandingReadsTheNodeAndOneLevelAhead) {
  // "Alpha/inner/deeper" is three levels deep, so the test can tell the level read ahead from the
  // one left unread. "GAMMA" sorts last and is empty, which decides what the last read leaves
  // behind.
  for (const char* name : {"beta", "Alpha", "GAMMA", "été/sub", "Alpha/inner/deeper"}) mk(c, name);
  ProbeTree tree;
  tree.HandleNeeded();
  QTreeWidgetItem* drive = DriveNode(tree, 'C');

  ASSERT_TRUE(tree.ExpandNode(drive));
  EXPECT_TRUE(drive->isExpanded());
  // Sorted by name ignoring case under the user's locale, not by code point.
  EXPECT_EQ(ChildTexts(drive), (Texts{"Alpha", "beta", "été", "GAMMA"}));
  EXPECT_EQ(Entry(tree, drive), "iC:\\");
  // Upper-cased in ASCII only: the accented letters keep their case.
  EXPECT_EQ(Entry(tree, Child(drive, "été")), "iC:\\éTé\\");
  EXPECT_EQ(ChildTexts(Child(drive, "Alpha")), Texts{"inner"});
  // Expanding the drive reads C: and each folder in it, which is how "inner" gets its node.
  // "inner" itself was not read, hence the "u", and its path is upper-cased while its text is not.
  EXPECT_EQ(Entry(tree, Child(Child(drive, "Alpha"), "inner")), "uC:\\ALPHA\\INNER\\");
  EXPECT_EQ(tree.SubDirNames(), Texts{});  // the last read (GAMMA) found nothing

  // A folder made after its parent was read appears only with the next fill.
  mk(c, "Zeta");
  // Closing and opening again does not list the folder anew, because the entry is already marked
  // read. The count stays at 4 without "Zeta".
  tree.CollapseNode(drive);
  tree.ExpandNode(drive);
  EXPECT_EQ(drive->childCount(), 4);
  // The fill replaces every node, so the drive is looked up again from here on instead of going
  // through the older pointer.
  tree.ReadDrives();
  tree.ExpandNode(DriveNode(tree, 'C'));
  EXPECT_EQ(DriveNode(tree, 'C')->childCount(), 5);
}

TEST_F(TreeTest, RefusedExpansionLeavesTheNodeClosedButRead) {
  mk(c, "games/old");
  ProbeTree tree;
  tree.HandleNeeded();
  int asked = 0;
  tree.SetOnExpanding([&](Tdirtree* sender, QTreeWidgetItem* node, bool& allow) {
    EXPECT_EQ(sender, &tree);
    EXPECT_EQ(Text(node), "Local Disk (C:)");
    ++asked;
    // The handler answers through the reference. Reading does not depend on the answer: the
    // entries checked below are "i" although the node stays closed.
    allow = false;
  });
  QTreeWidgetItem* drive = DriveNode(tree, 'C');
  EXPECT_FALSE(tree.ExpandNode(drive));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(drive->isExpanded());
  EXPECT_EQ(Entry(tree, drive), "iC:\\");
  EXPECT_EQ(Entry(tree, Child(drive, "games")), "iC:\\GAMES\\");
}

TEST_F(TreeTest, UserClicksAndKeysGoThroughTheExpandQuery) {
  mk(c, "games");
  ProbeTree tree;
  tree.resize(300, 300);
  tree.show();
  // The clicks below need real item geometry, so the window has to be on screen before any
  // rectangle is taken.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  bool allow = false;
  int asked = 0;
  // The handler captures the outer variable by reference, so changing it later changes the answer
  // without installing another handler.
  tree.SetOnExpanding([&](Tdirtree*, QTreeWidgetItem*, bool& allowExpansion) {
    ++asked;
    allowExpansion = allow;
  });
  QTreeWidgetItem* drive = DriveNode(tree, 'C');
  QRect r = tree.visualItemRect(drive);
  // The expand button lies in the indentation to the left of the item's rectangle. With an
  // indentation of 20 and an item starting at x = 20, the click lands at x = 10.
  QPoint branch(r.left() - tree.indentation() / 2, r.center().y());
  const std::string before = tree.Directory();

  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, branch);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(drive->isExpanded());
  EXPECT_EQ(tree.Directory(), before);  // the button does not select
  EXPECT_EQ(ChildTexts(drive), Texts{"games"});  // read all the same

  allow = true;
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, branch);
  EXPECT_TRUE(drive->isExpanded());
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, branch);
  EXPECT_FALSE(drive->isExpanded());

  tree.setCurrentItem(drive);
  QTest::keyClick(&tree, Qt::Key_Right);
  EXPECT_TRUE(drive->isExpanded());
  // Two opening clicks, the first of them refused, and the Right key make three. The click that
  // closed the node asked nothing.
  EXPECT_EQ(asked, 3);
  QTest::keyClick(&tree, Qt::Key_Left);
  EXPECT_FALSE(drive->isExpanded());
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(drive).center());
  EXPECT_TRUE(drive->isExpanded());
  EXPECT_EQ(asked, 4);
}

TEST_F(TreeTest, NumpadStarOpensTheWholeSubtreeThroughTheExpandQuery) {
  for (const char* name : {"a/b/c/d", "a/e", "refused/inside/deeper", "z"}) mk(c, name);
  // D: has content too, so its staying closed shows that the key works below the current node and
  // not on the whole tree.
  mk(d, "setup");
  ProbeTree tree;
  tree.resize(300, 300);
  tree.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  std::vector<std::string> asked;
  tree.SetOnExpanding([&](Tdirtree*, QTreeWidgetItem* node, bool& allow) {
    // Looked up inside the handler because the wait cursor has to be in force while the subtree is
    // being opened; after the key press it must be gone again.
    const QCursor* cursor = QApplication::overrideCursor();
    EXPECT_TRUE(cursor && cursor->shape() == Qt::WaitCursor) << Text(node);
    asked.push_back(Text(node));
    allow = Text(node) != "refused";
  });
  tree.setCurrentItem(DriveNode(tree, 'C'));
  QTest::keyClick(&tree, Qt::Key_Asterisk, Qt::KeypadModifier);

  // Each node with folders below it is asked once, in the order shown; a refused
  // one stays closed with what lies below it.
  EXPECT_EQ(asked, (Texts{"Local Disk (C:)", "a", "b", "c", "refused"}));
  QTreeWidgetItem* a = Child(DriveNode(tree, 'C'), "a");
  EXPECT_TRUE(Child(Child(a, "b"), "c")->isExpanded());
  EXPECT_EQ(Entry(tree, Child(Child(Child(a, "b"), "c"), "d")), "iC:\\A\\B\\C\\D\\");
  EXPECT_FALSE(Child(DriveNode(tree, 'C'), "refused")->isExpanded());
  EXPECT_FALSE(DriveNode(tree, 'D')->isExpanded());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(tree.Directory(), "C:\\");
}

TEST_F(TreeTest, RemovableDriveWithoutMediumLosesItsButtonWhenOpened) {
  ProbeTree tree;
  tree.HandleNeeded();
  QTreeWidgetItem* drive = DriveNode(tree, 'A');
  ASSERT_EQ(drive->childCount(), 1);
  EXPECT_FALSE(tree.ExpandNode(drive));
  // Reading found nothing, so the placeholder goes and with it the button. The entry still counts
  // as read, unlike that of a listing that gave up.
  EXPECT_EQ(drive->childCount(), 0);
  EXPECT_EQ(Entry(tree, drive), "iA:\\");
}

// A disc whose listings do not end: the expansion gives up (the window painting
// meanwhile), the drive shows as one without a medium and stays unread; once the
// disc answers again, the next expansion reads it.
TEST_F(TreeTest, AListingThatHangsGivesUpAndALaterExpansionTriesAgain) {
  namespace fs = std::filesystem;
  // Declared before the drive, so it is destroyed after it: the folder behind the disc and the
  // mount point outlast the mount.
  testing_support::TempDir scratch;
  fs::path folder = scratch.mkdir("disc");
  fs::create_directories(folder / "Setup" / "Data");
  std::ofstream(folder / "README.TXT") << "a file the tree never looks at";
  // The listing of the disc's root stalls while this file exists. Removing it further down is what
  // lets the disc answer again.
  fs::path hanging = scratch.write("hanging", "");
  testing_support::ScopedDiscDrive drive(folder, scratch.path() / "e",
                                         {"--stall", "readdir:/", "--stall-while", hanging.string()});
  if (!drive.mounted()) GTEST_SKIP() << "FUSE cannot mount here";
  prefix.addDrive('E', scratch.path() / "e", "cdrom", false);
  ProbeTree tree;
  tree.HandleNeeded();
  QTreeWidgetItem* e = DriveNode(tree, 'E');
  ASSERT_TRUE(e);
  int ticks = 0;
  QTimer painting;
  // The counter can rise during ExpandNode only if events are handled while it waits. A 50 ms
  // timer fires about 40 times in the 2 seconds, so asking for 20 leaves room for a slow machine.
  QObject::connect(&painting, &QTimer::timeout, [&] { ++ticks; });
  painting.start(50);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(tree.ExpandNode(e));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(2000));
  EXPECT_LT(took, std::chrono::milliseconds(4000));
  EXPECT_GE(ticks, 20) << "the program's timers and painting stopped while the listing hung";
  EXPECT_EQ(e->childCount(), 0);
  // Still "u": marking the drive as read here would keep the second expansion from listing it.
  EXPECT_EQ(Entry(tree, e), "uE:\\");

  fs::remove(hanging);
  ASSERT_TRUE(tree.ExpandNode(e));
  EXPECT_EQ(ChildTexts(e), Texts{"Setup"});
  EXPECT_EQ(ChildTexts(Child(e, "Setup")), Texts{"Data"});
  EXPECT_EQ(Entry(tree, e), "iE:\\");
}

TEST_F(TreeTest, RecycleBinRuleWhenNotGoingBelowIt) {
  ProbeTree tree;
  tree.SetGoBelowRecycleBin(false);
  struct Row {
    const char* path;
    bool accepted;
  };
  // The bin itself is accepted and a folder below it is not, at the root or deeper, in either
  // letter case. The name must match a whole component: RECYCLEDX and OLDRECYCLED do not count as
  // the bin.
  for (const Row& row : {Row{"C:\\", true}, Row{"C:\\RECYCLED\\", true}, Row{"C:\\RECYCLED\\X\\", false},
                         Row{"C:\\Recycled\\x\\", false}, Row{"C:\\OLD\\RECYCLED\\", true},
                         Row{"C:\\OLD\\RECYCLED\\X\\", false}, Row{"C:\\RECYCLEDX\\", true},
                         Row{"C:\\RECYCLEDX\\Y\\", true}, Row{"C:\\RECYCLED\\RECYCLED\\", false},
                         Row{"C:\\OLDRECYCLED\\X\\", true}})
    EXPECT_EQ(tree.AcceptDir(row.path), row.accepted) << row.path;

  // The same on disk: the folder is listed, nothing below it.
  mk(c, "Recycled/x");
  mk(c, "old/RECYCLED/x");
  mk(c, "recycledx/y");
  tree.HandleNeeded();
  QTreeWidgetItem* drive = DriveNode(tree, 'C');
  tree.ExpandNode(drive);
  tree.ExpandNode(Child(drive, "old"));
  EXPECT_EQ(Child(drive, "Recycled")->childCount(), 0);
  EXPECT_EQ(Child(Child(drive, "old"), "RECYCLED")->childCount(), 0);
  EXPECT_EQ(ChildTexts(Child(drive, "recycledx")), Texts{"y"});
}

TEST(TreeAttributes, DirTypeSelectsByAttributeBits) {
  ProbeTree tree;
  constexpr std::uint32_t D = 0x10, R = 0x01, H = 0x02, S = 0x04, A = 0x20;
  struct Row {
    tDirType type;
    std::uint32_t attributes;
    bool accepted;
  };
  const Row rows[] = {
      {{dtNormal, dtAll}, D | H | S | A | R, true},
      {{dtNormal}, D, true},
      {{dtNormal}, D | A, false},
      {{dtNormal}, D | H, false},
      {{dtNormal, dtHidden}, D | H, true},
      {{dtNormal, dtHidden}, D | H | S, false},
      {{dtHidden}, D | H, true},
      {{dtHidden}, D, false},
      {{dtHidden, dtSystem, dtArchive}, D | A, true},
      {{dtHidden, dtSystem, dtArchive}, D, false},
      {{}, D, false},
      {{}, D | H, false},
      // dtReadonly selects by the read-only bit like the other three.
      {{dtNormal}, D | R, false},
      {{dtNormal, dtReadonly}, D | R, true},
      {{dtReadonly}, D | R, true},
      {{dtReadonly}, D, false},
  };
  for (const Row& row : rows) {
    // This tree never gets a window, so the setter stores the filter and no drive is read.
    tree.SetDirType(row.type);
    // Each attribute besides D needs its own member in the set, and a folder with none of them
    // needs dtNormal. D | H | S against {dtNormal, dtHidden} fails on S, while D | H passes
    // {dtHidden} without dtNormal.
    EXPECT_EQ(tree.AttrAccepted(row.attributes), row.accepted)
        << "DirType 0x" << std::hex << int(row.type.Bits()) << " attributes 0x" << row.attributes;
  }
}

TEST_F(TreeTest, HiddenAndArchiveFoldersFollowDirType) {
  mk(c, "plain");
  SetDosAttribute(mk(c, "archived"), "0x20");
  // 0x22 is hidden plus archive. With {dtHidden} alone the archive bit rules this folder out.
  SetDosAttribute(mk(c, "secret"), "0x22");
  mk(c, ".dot");
  ProbeTree tree;
  tree.HandleNeeded();
  tree.ExpandNode(DriveNode(tree, 'C'));
  EXPECT_EQ(ChildTexts(DriveNode(tree, 'C')), (Texts{".dot", "archived", "plain", "secret"}));

  // Changing the filter rebuilds the tree, so the drive has to be expanded again before its
  // children can be compared.
  tree.SetDirType({dtNormal});
  tree.ExpandNode(DriveNode(tree, 'C'));
  EXPECT_EQ(ChildTexts(DriveNode(tree, 'C')), Texts{"plain"});
  tree.SetDirType({dtHidden});
  tree.ExpandNode(DriveNode(tree, 'C'));
  // ".dot" has no stored attribute and is listed as hidden because of its leading dot.
  EXPECT_EQ(ChildTexts(DriveNode(tree, 'C')), Texts{".dot"});
  tree.SetDirType({});
  EXPECT_EQ(DriveNode(tree, 'C')->childCount(), 0);  // not even a probe placeholder
}

TEST_F(TreeTest, OnAddDirSeesStoredNamesAndCanRefuse) {
  mk(c, "Program Files/Common Files");
  mk(c, "windows/system");
  ProbeTree tree;
  std::vector<std::string> asked;
  tree.SetOnAddDir([&](std::string name, bool& add) {
    asked.push_back(name);
    // Drives are asked about as well, so refusing "A:\" removes a root node. Names the handler
    // leaves alone are added, so the flag arrives as true.
    if (name == "A:\\" || name == "C:\\windows\\") add = false;
  });
  tree.HandleNeeded();
  EXPECT_EQ(RootTexts(tree), (Texts{"Local Disk (C:)", "CD Drive (D:)", "Network Drive (N:)"}));
  QTreeWidgetItem* drive = DriveNode(tree, 'C');
  tree.ExpandNode(drive);
  tree.ExpandNode(Child(drive, "Program Files"));
  EXPECT_EQ(ChildTexts(drive), Texts{"Program Files"});
  // Upper-cased parent, last component as stored; asked again when the drive is read.
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "C:\\PROGRAM FILES\\Common Files\\"), 1);
  EXPECT_GE(std::count(asked.begin(), asked.end(), "C:\\windows\\"), 1);
  // A refused folder gets no node and is never read, so nothing below it is asked about.
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "C:\\WINDOWS\\system\\"), 0);
}

TEST_F(TreeTest, ThrowingOnAddDirLeavesTheTreeUsable) {
  mk(c, "games/old");
  ProbeTree tree;
  bool fail = true;
  tree.SetOnAddDir([&](std::string name, bool&) {
    // "C:\" has 3 characters and passes; the first longer name, a folder, throws.
    if (fail && name.size() > 3) throw std::runtime_error("refused");
  });
  // These three states change while the tree reads. An exception that skipped restoring them would
  // leave a wait cursor, a frozen view or a tree that counts as unfilled.
  auto usable = [&](const char* where) {
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << where;
    EXPECT_TRUE(tree.updatesEnabled()) << where;
    EXPECT_TRUE(tree.TreeReady()) << where;
  };
  EXPECT_THROW(tree.HandleNeeded(), std::runtime_error);  // in the probe of drive C
  usable("fill");
  fail = false;
  // A complete fill with the handler quiet, so that the next exception comes from the expansion
  // and not from the fill.
  tree.ReadDrives();
  fail = true;
  EXPECT_THROW(tree.ExpandNode(DriveNode(tree, 'C')), std::runtime_error);
  usable("expand");
  fail = false;
  tree.ReadDrives();
  fail = true;
  EXPECT_THROW(tree.SetDirectory("c:\\games"), std::runtime_error);
  usable("walk");
}

TEST_F(TreeTest, AllowNetworkLeavesNetworkDrivesOut) {
  // A second network drive, ahead of C: in the order, so that leaving out just the last drive
  // would not pass.
  prefix.addDrive('B', "network");
  ProbeTree tree;
  tree.HandleNeeded();
  tree.SetAllowNetwork(false);
  EXPECT_EQ(RootTexts(tree), (Texts{"Removable Disk (A:)", "Local Disk (C:)", "CD Drive (D:)"}));
}

TEST_F(TreeTest, NamesDifferingOnlyInCaseGiveOneNode) {
  // Each row in a folder of its own; the one listed is the one that the
  // upper-cased path reaches. Case is folded for every letter, not only ASCII.
  struct Row {
    const char* folder;
    Texts names;
    const char* listed;
  };
  const Row rows[] = {
      {"ascii", {"Data", "DATA", "data"}, "DATA"},
      {"accented", {"äpple", "Äpple"}, "Äpple"},
      {"sharp s", {"STRASSE", "Straße"}, "STRASSE"},
  };
  // "Straße" folds to "strasse", two letters for one, so comparing letter by letter would leave
  // two nodes in that folder.
  for (const Row& row : rows)
    for (const std::string& name : row.names) mk(c, std::string(row.folder) + "/" + name);
  ProbeTree tree;
  tree.HandleNeeded();
  tree.ExpandNode(DriveNode(tree, 'C'));
  for (const Row& row : rows) {
    QTreeWidgetItem* folder = Child(DriveNode(tree, 'C'), row.folder);
    EXPECT_NE(folder, nullptr) << row.folder;
    // A missing folder fails its own row, and the remaining rows are still checked.
    if (!folder) continue;
    tree.ReadSubDirs(folder);
    EXPECT_EQ(ChildTexts(folder), Texts{row.listed}) << row.folder;
  }
}

TEST_F(TreeTest, ReadOnStartAndWindowRecreation) {
  mk(c, "games");
  ProbeTree tree;
  tree.SetReadOnStart(false);
  tree.HandleNeeded();
  EXPECT_EQ(tree.topLevelItemCount(), 0);
  tree.SetReadOnStart(true);  // only stored
  EXPECT_EQ(tree.topLevelItemCount(), 0);

  int changes = 0;
  tree.SetOnChange([&](Tdirtree*, QTreeWidgetItem*) { ++changes; });
  tree.Reload();
  tree.SetDirectory("c:\\games");
  EXPECT_EQ(tree.Directory(), "C:\\GAMES\\");
  // Writing Directory has reported a change; the count restarts so that it covers the window
  // re-creation alone, which drops the selection without an event.
  changes = 0;
  tree.SetBorderStyle(bsNone);  // re-creates the window: rebuilt from the drive level
  EXPECT_EQ(tree.Directory(), "?");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(EntryTexts(tree), (Texts{"uA:\\", "uC:\\", "uD:\\", "uN:\\"}));
  EXPECT_FALSE(DriveNode(tree, 'C')->isExpanded());
}

TEST_F(TreeTest, CollapsingMovesAHiddenSelectionToTheNode) {
  mk(c, "games/old");
  ProbeTree tree;
  // Writing the path creates the window and opens the folders above "old", so "games" is already
  // expanded and can be collapsed.
  tree.SetDirectory("c:\\games\\old");
  QTreeWidgetItem* games = tree.Selected()->parent();
  int collapsed = 0;
  // Adds 1 for "games" and 0 for another node, so the final count also shows which node was
  // reported.
  tree.SetOnCollapsed([&](Tdirtree*, QTreeWidgetItem* node) { collapsed += node == games; });
  EXPECT_TRUE(tree.CollapseNode(games));
  EXPECT_EQ(tree.Directory(), "C:\\GAMES\\");
  EXPECT_EQ(collapsed, 1);
}

TEST_F(TreeTest, FailingEventDuringUserInputIsShownAndTheTreeGoesOn) {
  mk(c, "games/old");
  testing_support::ScriptedMessageBoxes boxes;
  ProbeTree tree;
  tree.resize(300, 300);
  tree.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  // Set after the window has been filled, so the first call that can throw comes from the key
  // press.
  tree.SetOnAddDir([](std::string name, bool&) {
    if (name == "C:\\GAMES\\old\\") throw std::runtime_error("Cannot look at " + name);
  });
  QTreeWidgetItem* drive = DriveNode(tree, 'C');
  tree.setCurrentItem(drive);
  QTest::keyClick(&tree, Qt::Key_Right);  // reads GAMES one level ahead: OnAddDir throws

  ASSERT_EQ(boxes.calls().size(), 1u);
  // The handler's text ends in a backslash; the full stop is added when the message is shown. From
  // user input the exception ends in this box, whereas a direct ExpandNode call passes it to the
  // caller.
  EXPECT_EQ(boxes.calls()[0].text, "Cannot look at C:\\GAMES\\old\\.");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(drive->isExpanded());
  // The folder counts as read although its listing was cut short by the exception.
  EXPECT_EQ(Entry(tree, Child(drive, "games")), "iC:\\GAMES\\");
}

TEST_F(TreeTest, EditableLabelsLeaveThePathsAlone) {
  mk(c, "games");
  ProbeTree tree;
  tree.resize(300, 300);
  tree.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  tree.SetDirectory("c:\\games");
  QTest::keyClick(&tree, Qt::Key_F2);
  EXPECT_FALSE(tree.Editing());  // Readonly: no editing

  tree.SetReadonly(false);
  QTest::keyClick(&tree, Qt::Key_F2);
  ASSERT_TRUE(tree.Editing());
  auto* editor = tree.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("Renamed");
  // Stands in for typing and leaving the editor. The commit has to come first, while the editor
  // still holds the new text.
  emit tree.itemDelegate()->commitData(editor);
  emit tree.itemDelegate()->closeEditor(editor);
  EXPECT_EQ(Text(tree.Selected()), "Renamed");
  // Directory is taken from the node's entry and not from its label, so renaming the label changes
  // neither the path nor the folder on disk.
  EXPECT_EQ(tree.Directory(), "C:\\GAMES\\");
  EXPECT_TRUE(std::filesystem::is_directory(c / "games"));
}
