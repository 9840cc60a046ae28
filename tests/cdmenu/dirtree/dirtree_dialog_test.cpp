// The tree in the directory dialog, at the dialog's own size: folders at any
// depth can be chosen by keys and by mouse, names show whole, and the chosen
// folder is scrolled into view.
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "cdmenu/install/installdlg.h"
#include "treefixture.h"

namespace {

class DialogTreeTest : public TreeTest {
protected:
  // C:\DEEP\LEVEL1\...\LEVEL11: twelve levels below the root of C:.
  DialogTreeTest() {
    std::string relative = "DEEP";
    names.push_back("DEEP");
    for (int i = 1; i <= 11; ++i) {
      names.push_back("LEVEL" + std::to_string(i));
      relative += "/" + names.back();
    }
    mk(c, relative);
    dlg = std::make_unique<TInstallDlg>(nullptr);
    dlg->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    tree = dlg->findChild<Tdirtree*>("DirTree");
    edit = dlg->findChild<QLineEdit*>("Edit1");
  }

  std::string Shown() const { return edit->text().toStdString(); }

  QModelIndex IndexOf(QTreeWidgetItem* node) const {
    if (!node) return {};
    QTreeWidgetItem* parent = node->parent();
    const int row = parent ? parent->indexOfChild(node) : tree->indexOfTopLevelItem(node);
    return tree->model()->index(row, 0, IndexOf(parent));
  }

  // Where the node's icon and name start and end, in viewport coordinates.
  std::pair<int, int> LabelSpan(QTreeWidgetItem* node) const {
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.widget = tree;
    option.font = tree->font();
    option.decorationSize = tree->iconSize();
    const int left = tree->visualItemRect(node).left();
    const int width = tree->itemDelegate()->sizeHint(option, IndexOf(node)).width();
    return {left, left + width};
  }

  std::vector<std::string> names;
  std::unique_ptr<TInstallDlg> dlg;
  Tdirtree* tree = nullptr;
  QLineEdit* edit = nullptr;
};

TEST_F(DialogTreeTest, KeysReachEveryLevelAndKeepItInView) {
  ASSERT_EQ(Shown(), "C:\\");
  tree->setFocus();
  std::string expected = "C:\\";
  for (size_t level = 0; level < names.size(); ++level) {
    QTest::keyClick(tree, Qt::Key_Right);  // opens the selected folder...
    QTest::keyClick(tree, Qt::Key_Right);  // ...and moves onto its first subfolder
    expected += names[level] + "\\";
    EXPECT_EQ(Shown(), expected) << "level " << level + 1;
    QTreeWidgetItem* node = tree->currentItem();
    ASSERT_NE(node, nullptr) << "level " << level + 1;
    auto [left, right] = LabelSpan(node);
    EXPECT_GE(left, 0) << "level " << level + 1 << ": name starts left of the view";
    EXPECT_LE(right, tree->viewport()->width()) << "level " << level + 1 << ": name ends right of the view";
  }
  EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);

  // Back up with Left: each press closes the folder or goes to its parent.
  for (size_t level = names.size(); level > 0; --level) {
    expected.erase(expected.size() - names[level - 1].size() - 1);
    QTest::keyClick(tree, Qt::Key_Left);  // closes it (nothing below opened)...
    QTest::keyClick(tree, Qt::Key_Left);  // ...and goes to its parent
    EXPECT_EQ(Shown(), expected) << "back to level " << level - 1;
  }
}

TEST_F(DialogTreeTest, ClickOnTheNameChoosesTheFolderAtEveryLevel) {
  QTreeWidgetItem* node = tree->currentItem();
  ASSERT_NE(node, nullptr);
  std::string expected = "C:\\";
  for (size_t level = 0; level < names.size(); ++level) {
    tree->ExpandNode(node);
    QTreeWidgetItem* child = Child(node, names[level]);
    ASSERT_NE(child, nullptr) << "level " << level + 1;
    tree->scrollTo(IndexOf(child));  // as the scroll bars would bring it into view
    auto [left, right] = LabelSpan(child);
    const QPoint onName((left + right) / 2, tree->visualItemRect(child).center().y());
    ASSERT_TRUE(tree->viewport()->rect().contains(onName)) << "level " << level + 1;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onName);
    expected += names[level] + "\\";
    EXPECT_EQ(Shown(), expected) << "level " << level + 1;
    // One level further in by 19 pixels, as Windows indents.
    EXPECT_EQ(tree->visualItemRect(child).left() - tree->visualItemRect(node).left(), 19)
        << "level " << level + 1;
    node = child;
  }
}

TEST_F(DialogTreeTest, NamesShowWholeAndTheBarComesWhenNeeded) {
  // Narrow names fit: no horizontal scroll bar.
  ProbeTree narrow;
  narrow.resize(400, 159);
  narrow.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&narrow));
  EXPECT_EQ(narrow.horizontalScrollBar()->maximum(), 0);

  // In the dialog the drive names alone are wider than the tree.
  tree->SetDirectory("c:\\deep\\level1\\level2\\level3\\level4\\level5");
  const int column = tree->columnWidth(0);
  std::vector<QTreeWidgetItem*> shown;
  for (QTreeWidgetItem* node = tree->topLevelItem(0); node; node = tree->itemBelow(node)) shown.push_back(node);
  ASSERT_FALSE(shown.empty());
  for (QTreeWidgetItem* node : shown) {
    auto [left, right] = LabelSpan(node);
    EXPECT_LE(right + tree->horizontalScrollBar()->value(), column) << Text(node) << " is cut";
  }
  EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
}

// The selected row shows where the focus is: the highlight while the tree has it,
// and while the edit has it the colour a Windows tree keeps a selection in without
// the focus (the button face), never the highlight of the focused tree.
TEST_F(DialogTreeTest, SelectedRowShowsWhetherTheTreeHasTheFocus) {
  QApplication::setActiveWindow(dlg.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  QTreeWidgetItem* node = tree->currentItem();
  ASSERT_NE(node, nullptr);
  const QPalette colours = QApplication::palette(tree);
  const QColor focused = colours.color(QPalette::Active, QPalette::Highlight);
  const QColor unfocused = colours.color(QPalette::Active, QPalette::Button);
  ASSERT_NE(focused, unfocused);
  // A point of the row's label right of the letters, and the row's colour there (the
  // style may shade the focused row a little).
  const QPoint inLabel(LabelSpan(node).second - 2, tree->visualItemRect(node).center().y());
  auto rowColour = [&] { return tree->viewport()->grab().toImage().pixelColor(inLabel); };
  auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 12;
  };
  struct Row { const char* name; QWidget* focus; QColor colour; } rows[] = {
      {"the edit has the focus at first", edit, unfocused},
      {"the tree takes the focus", tree, focused},
      {"back to the edit", edit, unfocused},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.focus->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(row.focus->hasFocus());
    const QColor shown = rowColour();
    EXPECT_TRUE(near(shown, row.colour)) << shown.name().toStdString() << " instead of "
                                         << row.colour.name().toStdString();
  }
}

// A name the tree cuts at its edge, the right one or (scrolled right) the left one,
// shows whole as a tooltip; a name it shows whole has none.
TEST_F(DialogTreeTest, CutNamesShowWholeAsATooltip) {
  const std::string longName = "A FOLDER WHOSE NAME IS FAR TOO LONG FOR THE TREE";
  mk(c, longName);
  mk(c, "X");
  tree->Reload();  // the folders made after the tree read C:
  tree->SetDirectory("c:\\x\\");
  QTreeWidgetItem* drive = tree->currentItem()->parent();
  ASSERT_NE(drive, nullptr);
  // The short name first: a tooltip once shown takes a moment to go.
  struct Row { const char* name; std::string node; bool scrolledRight, tip; } rows[] = {
      {"a short name", "X", false, false},
      {"a long name scrolled right, cut at the left edge", longName, true, true},
      {"a long name cut at the right edge", longName, false, true},
  };
  QScrollBar* across = tree->horizontalScrollBar();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QTreeWidgetItem* node = Child(drive, row.node);
    ASSERT_NE(node, nullptr);
    ASSERT_GT(across->maximum(), 0) << "the long name fits the tree";
    across->setValue(row.scrolledRight ? across->maximum() : 0);
    const QRect shown = tree->visualItemRect(node);
    ASSERT_EQ(shown.left() < 0, row.scrolledRight);
    const QPoint at(std::max(shown.left(), 0) + 20, shown.center().y());
    QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &help);
    EXPECT_EQ(QToolTip::isVisible(), row.tip);
    if (row.tip) {
      EXPECT_EQ(QToolTip::text().toStdString(), row.node);
    }
  }
}

}  // namespace
