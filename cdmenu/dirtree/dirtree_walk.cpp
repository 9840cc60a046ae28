// Tdirtree: writing Directory (the walk from the drive level down to a path) and
// Reload after a filter changed.
#include "cdmenu/dirtree/dirtree.h"

#include "cdmenu/dirtree/treeguards.h"
#include "platform/casefold.h"

using platform::AsciiUpper;
using dirtree_detail::WaitCursor;

int Tdirtree::CountBackslashes(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\\';
  return n;
}

std::string Tdirtree::PathPrefix(const std::string& text, int k) {
  int seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && ++seen == k) return text.substr(0, i + 1);
  }
  return text;
}

int Tdirtree::LookupEntry(const std::string& path) const {
  auto it = entryByPath_.find(platform::FoldCase(path));
  return it == entryByPath_.end() ? -1 : it->second;
}

// The node of `prefix` if it is a child of `parent` (a drive when parent is
// null), read first when it has not been read, so the walk can go on below it.
QTreeWidgetItem* Tdirtree::FindChildNode(QTreeWidgetItem* parent, const std::string& prefix) {
  const int index = LookupEntry(prefix);
  if (index < 0) return nullptr;
  QTreeWidgetItem* node = nodePaths_[static_cast<size_t>(index)].node;
  if (node->parent() != parent) return nullptr;
  QPointer<Tdirtree> self(this);
  ReadSubDirs(node);
  if (!self) return nullptr;
  return Holds(index, node) && nodePaths_[static_cast<size_t>(index)].read ? node : nullptr;
}

QTreeWidgetItem* Tdirtree::FindDriveNode(const std::string& prefix) { return FindChildNode(nullptr, prefix); }

QTreeWidgetItem* Tdirtree::FindSubDirNode(QTreeWidgetItem* parent, const std::string& prefix) {
  return parent ? FindChildNode(parent, prefix) : nullptr;
}

void Tdirtree::SetDirectory(const std::string& text) {
  if (text == "?" || text.empty()) return;
  std::string path = text;
  if (path.back() != '\\') path += '\\';
  // A drive root ("C:\") is walked without asking: a drive without a medium is
  // selected all the same.
  if (path.size() != 3 && !DirExists(path.substr(0, path.size() - 1))) return;
  const int n = CountBackslashes(path);
  if (n == 0) return;

  WaitCursor wait;
  RedrawSuspension hold(this);  // creates the window, which fills the drive level
  path = AsciiUpper(path);
  QTreeWidgetItem* node = nullptr;
  for (int k = 1; k <= n; ++k) {
    const std::string prefix = PathPrefix(path, k);
    node = k == 1 ? FindDriveNode(prefix) : FindSubDirNode(node, prefix);
    if (!node) return;  // what the walk read stays read
  }
  Select(node);
  scrollTo(indexFromItem(node), QAbstractItemView::PositionAtTop);
}

void Tdirtree::Reload() {
  // A slow listing lets the windows paint meanwhile, which may take the tree away.
  QPointer<Tdirtree> self(this);
  const std::string previous = Directory();
  ReadDrives();
  if (self) SetDirectory(previous);
  if (self && topLevelItemCount() > 0 && !Selected()) SetDirectory(previous.substr(0, 3));
  if (!self || topLevelItemCount() == 0 || Selected()) return;

  // The first drive that is not an unread removable, CD-ROM or undetermined one
  // (else the last drive), at the directory last selected on it.
  int i = 0;
  QTreeWidgetItem* drive = topLevelItem(0);
  while (drive->childCount() > 0 && Kind(drive->child(0)) == NodeKind::UnreadPlaceholder &&
         i + 1 < topLevelItemCount())
    drive = topLevelItem(++i);
  try {
    const NodeEntry* entry = EntryOf(drive);
    if (!entry) return;
    const std::string remembered = DriveDirs(entry->path.at(0));
    SetDirectory(remembered);
    if (self && Directory() != remembered) {
      Select(drive);
      Change(drive);
    }
  } catch (...) {
    // Guarded: a failure here leaves the tree as it is.
  }
}
