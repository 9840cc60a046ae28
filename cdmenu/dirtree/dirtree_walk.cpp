// Tdirtree: writing Directory (the walk from the drive level down to a path) and
// Reload after a filter changed.
#include "cdmenu/dirtree/dirtree.h"

#include "cdmenu/dirtree/treeguards.h"
#include "platform/text.h"

using dirtree_detail::AsciiUpper;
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

int Tdirtree::LookupEntry(const std::string& entry) const {
  for (size_t i = 0; i < nodePaths_.size(); ++i)
    if (platform::SameTextIgnoreCase(nodePaths_[i], entry)) return static_cast<int>(i);
  return -1;
}

// The node among `count` siblings (got by `at`) whose entry is the prefix: an
// unread one is read first, so the walk can go on below it.
template <typename At>
static QTreeWidgetItem* FindByIndex(int count, At at, int index) {
  if (index < 0) return nullptr;
  for (int i = 0; i < count; ++i)
    if (QTreeWidgetItem* node = at(i); node->data(0, Tdirtree::DataRole).toInt() == index) return node;
  return nullptr;
}

QTreeWidgetItem* Tdirtree::FindDriveNode(const std::string& prefix) {
  auto at = [this](int i) { return topLevelItem(i); };
  if (QTreeWidgetItem* unread = FindByIndex(topLevelItemCount(), at, LookupEntry("u" + prefix)))
    ReadSubDirs(unread);
  return FindByIndex(topLevelItemCount(), at, LookupEntry("i" + prefix));
}

QTreeWidgetItem* Tdirtree::FindSubDirNode(QTreeWidgetItem* parent, const std::string& prefix) {
  if (!parent) return nullptr;
  auto at = [parent](int i) { return parent->child(i); };
  if (QTreeWidgetItem* unread = FindByIndex(parent->childCount(), at, LookupEntry("u" + prefix)))
    ReadSubDirs(unread);
  return FindByIndex(parent->childCount(), at, LookupEntry("i" + prefix));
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
  scrollToItem(node, QAbstractItemView::PositionAtTop);
}

void Tdirtree::Reload() {
  const std::string previous = Directory();
  ReadDrives();
  SetDirectory(previous);
  if (topLevelItemCount() > 0 && !Selected()) SetDirectory(previous.substr(0, 3));
  if (topLevelItemCount() == 0 || Selected()) return;

  // The first drive that is not an unread removable, CD-ROM or undetermined one
  // (else the last drive), at the directory last selected on it.
  int i = 0;
  QTreeWidgetItem* drive = topLevelItem(0);
  while (drive->childCount() > 0 && drive->child(0)->text(0) == QLatin1String("u**") &&
         i + 1 < topLevelItemCount())
    drive = topLevelItem(++i);
  try {
    const std::string& entry = nodePaths_.at(static_cast<size_t>(NodeIndex(drive)));
    const std::string remembered = DriveDirs(entry.at(1));
    SetDirectory(remembered);
    if (Directory() != remembered) {
      Select(drive);
      Change(drive);
    }
  } catch (...) {
    // Guarded: a failure here leaves the tree as it is.
  }
}
