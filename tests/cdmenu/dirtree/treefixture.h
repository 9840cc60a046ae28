#pragma once
// A temporary prefix with a drive of each kind (A: removable without a medium,
// C: fixed, D: CD-ROM, N: network), and a tree that opens its operations to tests.
#include <QApplication>
#include <gtest/gtest.h>
#include <string>
#include <sys/xattr.h>
#include <vector>

#include "cdmenu/dirtree/dirtree.h"
#include "support/testsupport.h"

class ProbeTree : public Tdirtree {
public:
  using Tdirtree::AcceptDir;
  using Tdirtree::AttrAccepted;
  using Tdirtree::ReadDrives;
  using Tdirtree::ReadSubDirs;
  bool Editing() const { return state() == QAbstractItemView::EditingState; }
};

inline std::string Text(const QTreeWidgetItem* node) { return node->text(0).toStdString(); }

// An entry as "u" (unread) or "i" (read) followed by its path.
inline std::string EntryText(const NodeEntry& entry) { return (entry.read ? "i" : "u") + entry.path; }

inline std::vector<std::string> EntryTexts(const Tdirtree& tree) {
  std::vector<std::string> texts;
  for (const NodeEntry& entry : tree.NodePaths()) texts.push_back(EntryText(entry));
  return texts;
}

inline std::vector<std::string> ChildTexts(const QTreeWidgetItem* node) {
  std::vector<std::string> texts;
  for (int i = 0; i < node->childCount(); ++i) texts.push_back(Text(node->child(i)));
  return texts;
}

inline std::vector<std::string> RootTexts(const QTreeWidget& tree) {
  std::vector<std::string> texts;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) texts.push_back(Text(tree.topLevelItem(i)));
  return texts;
}

class TreeTest : public ::testing::Test {
protected:
  using path = std::filesystem::path;

  TreeTest() {
    floppy = prefix.addDrive('A', prefix.path() / "no-medium", "floppy", false);
    c = prefix.addDrive('C', "hd");
    d = prefix.addDrive('D', "cdrom");
    n = prefix.addDrive('N', "network");
  }

  path mk(const path& drive, const std::string& relative) const {
    std::filesystem::create_directories(drive / relative);
    return drive / relative;
  }

  // The DOS attribute as Samba and Wine store it.
  static void SetDosAttribute(const path& folder, const std::string& value) {
    ASSERT_EQ(::setxattr(folder.c_str(), "user.DOSATTRIB", value.data(), value.size(), 0), 0)
        << folder;
  }

  // The node of a drive letter at the root level.
  static QTreeWidgetItem* DriveNode(const Tdirtree& tree, char letter) {
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
      QTreeWidgetItem* node = tree.topLevelItem(i);
      int index = node->data(0, Tdirtree::DataRole).toInt();
      if (tree.NodePaths().at(static_cast<size_t>(index)).path == std::string(1, letter) + ":\\")
        return node;
    }
    return nullptr;
  }

  static QTreeWidgetItem* Child(QTreeWidgetItem* node, const std::string& text) {
    for (int i = 0; node && i < node->childCount(); ++i)
      if (Text(node->child(i)) == text) return node->child(i);
    return nullptr;
  }

  static std::string Entry(const Tdirtree& tree, const QTreeWidgetItem* node) {
    return EntryText(tree.NodePaths().at(static_cast<size_t>(node->data(0, Tdirtree::DataRole).toInt())));
  }

  testing_support::TempPrefix prefix;
  path floppy, c, d, n;
};
