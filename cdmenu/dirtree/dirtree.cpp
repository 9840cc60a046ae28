// Tdirtree: the drive and directory model, the filters, the icons and the
// expand and selection handling. The walk to a path and Reload are in
// dirtree_walk.cpp.
#include "cdmenu/dirtree/dirtree.h"

#include <QApplication>
#include <QIconEngine>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <unordered_map>

#include "cdmenu/dirtree/treeguards.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/text.h"

namespace {

constexpr const char* kUnreadPlaceholder = "u**";
constexpr const char* kSubDirPlaceholder = " ";

// The node's icon and, while it is selected, its open icon: one QIcon that
// answers with the other picture in QIcon::Selected mode, as a tree view with a
// separate selected image shows it.
class TwoStateIconEngine : public QIconEngine {
public:
  TwoStateIconEngine(QIcon normal, QIcon selected)
      : normal_(std::move(normal)), selected_(std::move(selected)) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Pick(mode).paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Pick(mode).pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Pick(mode).actualSize(size, mode, state);
  }
  QIconEngine* clone() const override { return new TwoStateIconEngine(normal_, selected_); }
  bool isNull() override { return normal_.isNull() && selected_.isNull(); }

private:
  const QIcon& Pick(QIcon::Mode mode) const { return mode == QIcon::Selected ? selected_ : normal_; }
  QIcon normal_, selected_;
};

QTreeWidgetItem* MakePlaceholder(const char* text) {
  auto* item = new QTreeWidgetItem(QStringList{QString::fromLatin1(text)});
  item->setData(0, Tdirtree::DataRole, 0);
  return item;
}

bool IsDotName(const std::string& name) { return name == "." || name == ".."; }

// Of names that differ only in ASCII letter case, the one the upper-cased path
// reaches on the host: the upper-case name itself, else the smallest by bytes.
bool Preferred(const std::string& candidate, const std::string& kept) {
  const bool candidateExact = candidate == dirtree_detail::AsciiUpper(candidate);
  const bool keptExact = kept == dirtree_detail::AsciiUpper(kept);
  if (candidateExact != keptExact) return candidateExact;
  return candidate < kept;
}

} // namespace

namespace dirtree_detail {

std::string AsciiUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

WaitCursor::WaitCursor() : active_(qApp != nullptr) {
  if (active_) QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
  if (active_) QApplication::restoreOverrideCursor();
}

} // namespace dirtree_detail

using dirtree_detail::AsciiUpper;
using dirtree_detail::WaitCursor;

Tdirtree::Tdirtree(QWidget* parent) : QTreeWidget(parent) {
  // Base defaults: a sunken border, lines, buttons and root lines. Expansion is
  // ours: the view may not open a node without asking the expand query first.
  setColumnCount(1);
  setHeaderHidden(true);
  setRootIsDecorated(true);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformRowHeights(true);
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);

  for (int i = 0; i < 26; ++i) driveDirs_[static_cast<size_t>(i)] = std::string(1, char('A' + i)) + ":\\";

  // Guarded: without a current directory or icons the tree works all the same.
  try {
    std::string current = platform::GetCurrentDirectory();
    if (!current.empty()) {
      char first = AsciiUpper(std::string(1, current[0]))[0];
      if (first >= 'A' && first <= 'Z') {
        std::string dir = AsciiUpper(current);
        if (dir.back() != '\\') dir += '\\';
        driveDirs_[static_cast<size_t>(first - 'A')] = dir;
      }
    }
    platform::SHFILEINFO info;
    shellIcons_ = platform::SHGetFileInfo("", &info,
                                          platform::SHGFI_SYSICONINDEX | platform::SHGFI_SMALLICON);
    if (shellIcons_) setIconSize(shellIcons_->IconSize());
  } catch (...) {
  }

  setSortingEnabled(false);
  dirType_ = tDirType{dtNormal, dtAll};
  ApplyWindowStyles();
}

Tdirtree::~Tdirtree() {
  // No selection change is acted on or reported while the tree is taken down.
  treeReady_ = false;
  destroying_ = true;
}

// --- Window ---

void Tdirtree::HandleNeeded() {
  if (!handleAllocated_) CreateWnd();
}

void Tdirtree::CreateWnd() {
  handleAllocated_ = true;
  ApplyWindowStyles();
  if (readOnStart_) ReadDrives();
}

void Tdirtree::DestroyWnd() {
  // The nodes outlive the window (they are rebuilt when ReadOnStart is True), the
  // selection does not, and its loss is not reported.
  recreating_ = true;
  setCurrentItem(nullptr);
  recreating_ = false;
  handleAllocated_ = false;
}

void Tdirtree::RecreateWnd() {
  if (!handleAllocated_) return;
  DestroyWnd();
  CreateWnd();
}

// Qt entry points run the tree's work as event handlers: an exception from an
// event of ours (OnAddDir, OnExpanding, OnChange...) is shown by the standard
// error box instead of unwinding through Qt.
void Tdirtree::showEvent(QShowEvent* event) {
  QTreeWidget::showEvent(event);
  platform::RunHandler([this] { HandleNeeded(); });
}

void Tdirtree::ApplyWindowStyles() {
  setEditTriggers(readonly_ ? QAbstractItemView::NoEditTriggers
                            : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  // Without focus the selection keeps its highlight unless HideSelection asks to
  // hide it.
  QPalette pal = palette();
  QPalette base = QApplication::palette(this);
  if (hideSelection_) {
    pal.setColor(QPalette::Inactive, QPalette::Highlight, base.color(QPalette::Inactive, QPalette::Base));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 base.color(QPalette::Inactive, QPalette::Text));
  } else {
    pal.setColor(QPalette::Inactive, QPalette::Highlight, base.color(QPalette::Inactive, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 base.color(QPalette::Inactive, QPalette::HighlightedText));
  }
  setPalette(pal);
}

// --- Properties ---

void Tdirtree::SetBorderStyle(TBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  setFrameShape(style == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
  RecreateWnd();
}

void Tdirtree::SetDirType(tDirType value) {
  if (value == dirType_) return;
  dirType_ = value;
  Reload();
}

void Tdirtree::SetAllowNetwork(bool value) {
  if (value == allowNetwork_) return;
  allowNetwork_ = value;
  Reload();
}

void Tdirtree::SetGoBelowRecycleBin(bool value) {
  if (value == goBelowRecycleBin_) return;
  goBelowRecycleBin_ = value;
  Reload();
}

void Tdirtree::SetReadonly(bool value) {
  readonly_ = value;
  ApplyWindowStyles();
}

void Tdirtree::SetHideSelection(bool value) {
  hideSelection_ = value;
  ApplyWindowStyles();
}

std::string Tdirtree::DriveDirs(char letter) const {
  const unsigned index = static_cast<unsigned>((letter | 0x20) - 'a');
  return index < driveDirs_.size() ? driveDirs_[index] : std::string();
}

// --- Filling ---

void Tdirtree::ReadDrives() {
  if (!handleAllocated_) return;
  treeReady_ = false;
  QPointer<Tdirtree> self(this);
  // Whatever OnAddDir does, the tree ends up usable: ready, redrawing, normal cursor.
  struct ReadyAtEnd {
    QPointer<Tdirtree>& tree;
    ~ReadyAtEnd() {
      if (tree) tree->treeReady_ = true;
    }
  };
  WaitCursor wait;
  {
    RedrawSuspension hold(this);
    ReadyAtEnd ready{self};
    nodePaths_.clear();
    clear();
    QCoreApplication::processEvents();
    if (!self) return;
    driveMask_ = platform::GetLogicalDrives();
    for (int n = 0; n < 26; ++n) {
      if (!DriveWanted(n)) continue;
      std::string root = std::string(1, char('A' + n)) + ":\\";
      if (!AcceptDir(root)) continue;
      QTreeWidgetItem* node = AddDriveNode(root);
      unsigned type = platform::GetDriveType(root);
      if (type < platform::DRIVE_FIXED || type == platform::DRIVE_CDROM)
        node->addChild(MakePlaceholder(kUnreadPlaceholder));
      else
        ProbeSubDirs(node);
    }
  }
  if (!self) return;
  if (QTreeWidgetItem* selected = Selected())
    scrollToItem(selected, QAbstractItemView::PositionAtTop);
}

bool Tdirtree::DriveWanted(int drive) const {
  if (drive < 0 || drive > 25 || !((driveMask_ >> drive) & 1u)) return false;
  if (allowNetwork_) return true;
  std::string root = std::string(1, char('A' + drive)) + ":\\";
  return platform::GetDriveType(root) != platform::DRIVE_REMOTE;
}

bool Tdirtree::AcceptDir(const std::string& path) const {
  bool doAdd = true;
  if (!goBelowRecycleBin_) {
    // The recycle-bin folder itself is listed, nothing below it, at any depth.
    const std::string lower = platform::CharLower(path);
    const std::string marker = "\\recycled\\";
    size_t at = lower.find(marker);
    if (at != std::string::npos && at + marker.size() < lower.size()) doAdd = false;
  }
  if (doAdd && onAddDir_) onAddDir_(path, doAdd);
  return doAdd;
}

bool Tdirtree::AttrAccepted(std::uint32_t attributes) const {
  using namespace platform;
  if (dirType_.Contains(dtAll)) return true;
  if ((attributes & FILE_ATTRIBUTE_HIDDEN) && !dirType_.Contains(dtHidden)) return false;
  if ((attributes & FILE_ATTRIBUTE_SYSTEM) && !dirType_.Contains(dtSystem)) return false;
  if ((attributes & FILE_ATTRIBUTE_ARCHIVE) && !dirType_.Contains(dtArchive)) return false;
  // dtReadonly selects by the read-only bit the way the other three select by theirs.
  if ((attributes & FILE_ATTRIBUTE_READONLY) && !dirType_.Contains(dtReadonly)) return false;
  constexpr std::uint32_t kSpecial =
      FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  return dirType_.Contains(dtNormal) || (attributes & kSpecial) != 0;
}

int Tdirtree::NodeIndex(const QTreeWidgetItem* node) const {
  if (!node) return -1;
  bool ok = false;
  int index = node->data(0, DataRole).toInt(&ok);
  return ok ? index : -1;
}

void Tdirtree::ProbeSubDirs(QTreeWidgetItem* node) {
  int index = NodeIndex(node);
  if (index < 0 || index >= static_cast<int>(nodePaths_.size())) return;
  const std::string& entry = nodePaths_[static_cast<size_t>(index)];
  if (entry.empty() || entry[0] == 'i') return;
  const std::string path = entry.substr(1);
  for (const platform::FindData& found : platform::FindFiles(path)) {
    if (!(found.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) || IsDotName(found.name)) continue;
    if (AcceptDir(path + found.name + "\\") && AttrAccepted(found.attributes)) {
      node->addChild(MakePlaceholder(kSubDirPlaceholder));
      break;
    }
  }
}

void Tdirtree::ReadSubDirs(QTreeWidgetItem* node) {
  if (!node) return;
  subDirNames_.clear();
  int index = NodeIndex(node);
  if (index < 0 || index >= static_cast<int>(nodePaths_.size())) return;
  if (nodePaths_[static_cast<size_t>(index)].front() == 'i') return;  // read once per fill
  qDeleteAll(node->takeChildren());
  nodePaths_[static_cast<size_t>(index)][0] = 'i';
  const std::string path = nodePaths_[static_cast<size_t>(index)].substr(1);

  // Names that differ only in letter case would give two nodes with one path;
  // the one the path reaches is listed.
  std::unordered_map<std::string, size_t> byPath;
  for (platform::FindData& found : platform::FindFiles(path)) {
    if (!(found.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) || IsDotName(found.name)) continue;
    if (!AcceptDir(path + found.name + "\\") || !AttrAccepted(found.attributes)) continue;
    auto [slot, added] = byPath.emplace(AsciiUpper(found.name), subDirNames_.size());
    if (added)
      subDirNames_.push_back(std::move(found.name));
    else if (Preferred(found.name, subDirNames_[slot->second]))
      subDirNames_[slot->second] = std::move(found.name);
  }
  platform::SortIgnoreCase(subDirNames_);

  // One insertion for all children: the view lays them out once.
  QList<QTreeWidgetItem*> children;
  children.reserve(static_cast<qsizetype>(subDirNames_.size()));
  for (const std::string& name : subDirNames_) children.append(MakeNode(path + name));
  node->addChildren(children);
}

void Tdirtree::ReadGrandChildren(QTreeWidgetItem* node) {
  if (!node) return;
  for (int i = 0; i < node->childCount(); ++i) ReadSubDirs(node->child(i));
}

QTreeWidgetItem* Tdirtree::MakeNode(const std::string& givenPath) {
  std::string path = givenPath;
  if (path.empty() || path.back() != '\\') path += '\\';
  platform::SHFILEINFO info;
  platform::SHGetFileInfo(path, &info,
                          platform::SHGFI_SYSICONINDEX | platform::SHGFI_DISPLAYNAME |
                              platform::SHGFI_SMALLICON);
  nodePaths_.push_back("u" + AsciiUpper(path));
  auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(info.displayName)});
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setData(0, DataRole, static_cast<int>(nodePaths_.size() - 1));
  item->setData(0, ImageIndexRole, info.iIcon);
  platform::SHFILEINFO open;
  platform::SHGetFileInfo(path, &open,
                          platform::SHGFI_SYSICONINDEX | platform::SHGFI_OPENICON |
                              platform::SHGFI_SMALLICON);
  item->setData(0, SelectedIndexRole, open.iIcon);
  item->setIcon(0, NodeIcon(info.iIcon, open.iIcon));
  return item;
}

QTreeWidgetItem* Tdirtree::AddDriveNode(std::string path) {
  QTreeWidgetItem* item = MakeNode(path);
  addTopLevelItem(item);
  return item;
}

void Tdirtree::AddDirNode(QTreeWidgetItem* parent, std::string path) {
  if (!parent) return;
  parent->addChild(MakeNode(path));
}

QIcon Tdirtree::NodeIcon(int image, int selectedImage) {
  if (!shellIcons_) return {};
  auto key = std::make_pair(image, selectedImage);
  auto it = iconCache_.find(key);
  if (it == iconCache_.end())
    it = iconCache_.emplace(key, QIcon(new TwoStateIconEngine(shellIcons_->Icon(image),
                                                               shellIcons_->Icon(selectedImage))))
             .first;
  return it->second;
}

bool Tdirtree::DirExists(const std::string& path) {
  std::uint32_t a = platform::GetFileAttributes(path);
  return a != platform::INVALID_FILE_ATTRIBUTES && (a & platform::FILE_ATTRIBUTE_DIRECTORY);
}

// --- Expanding, collapsing, selecting ---

bool Tdirtree::CanExpand(QTreeWidgetItem* node) {
  {
    WaitCursor wait;
    ReadSubDirs(node);
    ReadGrandChildren(node);
  }
  bool allow = true;
  if (onExpanding_) onExpanding_(this, node, allow);
  return allow;
}

bool Tdirtree::CanCollapse(QTreeWidgetItem* node) {
  bool allow = true;
  if (onCollapsing_) onCollapsing_(this, node, allow);
  return allow;
}

bool Tdirtree::ExpandNode(QTreeWidgetItem* node) {
  if (!node || node->isExpanded() || node->childCount() == 0) return false;
  if (!CanExpand(node)) return false;
  // Reading may have left it without children (a drive without a medium): it
  // then just loses its button.
  if (node->childCount() == 0) return false;
  node->setExpanded(true);
  if (onExpanded_) onExpanded_(this, node);
  return true;
}

bool Tdirtree::CollapseNode(QTreeWidgetItem* node) {
  if (!node || !node->isExpanded()) return false;
  if (!CanCollapse(node)) return false;
  node->setExpanded(false);
  // As in a Windows tree, a selection hidden by the collapse moves to the node.
  for (QTreeWidgetItem* p = currentItem() ? currentItem()->parent() : nullptr; p; p = p->parent()) {
    if (p == node) {
      setCurrentItem(node);
      break;
    }
  }
  if (onCollapsed_) onCollapsed_(this, node);
  return true;
}

QTreeWidgetItem* Tdirtree::Selected() const { return handleAllocated_ ? currentItem() : nullptr; }

void Tdirtree::Select(QTreeWidgetItem* node) {
  if (node) {
    std::vector<QTreeWidgetItem*> ancestors;
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) ancestors.push_back(p);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
      if (!(*it)->isExpanded()) ExpandNode(*it);
  }
  setCurrentItem(node);
}

void Tdirtree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeWidget::currentChanged(current, previous);
  // The view makes the first node current when it gets the focus with none;
  // like the caret of a Windows tree, the current node is also the selected one.
  if (current.isValid() && !selectionModel()->isSelected(current))
    selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
  QTreeWidgetItem* node = itemFromIndex(current);
  platform::RunHandler([this, node] { Change(node); });
}

void Tdirtree::Change(QTreeWidgetItem* node) {
  if (destroying_ || recreating_ || !treeReady_) return;
  int index = NodeIndex(node);
  if (node && index >= 0 && index < static_cast<int>(nodePaths_.size())) {
    std::string dir = AsciiUpper(nodePaths_[static_cast<size_t>(index)].substr(1));
    if (!dir.empty() && dir[0] >= 'A' && dir[0] <= 'Z') driveDirs_[static_cast<size_t>(dir[0] - 'A')] = dir;
  }
  if (onChange_) onChange_(this, node);
}

std::string Tdirtree::Directory() const {
  QTreeWidgetItem* node = Selected();
  int index = NodeIndex(node);
  if (!node || index < 0 || index >= static_cast<int>(nodePaths_.size())) return "?";
  return AsciiUpper(nodePaths_[static_cast<size_t>(index)].substr(1));
}

// --- User input: every expansion asks the expand query first ---

bool Tdirtree::OnBranch(QTreeWidgetItem* node, const QPoint& pos) const {
  QRect r = visualItemRect(node);
  if (r.isNull()) return false;
  if (isRightToLeft()) return pos.x() > r.right() && pos.x() <= r.right() + indentation();
  return pos.x() < r.left() && pos.x() >= r.left() - indentation();
}

void Tdirtree::mousePressEvent(QMouseEvent* event) {
  QTreeWidgetItem* node = itemAt(event->position().toPoint());
  if (node && event->button() == Qt::LeftButton && node->childCount() > 0 &&
      OnBranch(node, event->position().toPoint())) {
    platform::RunHandler([&] { node->isExpanded() ? CollapseNode(node) : ExpandNode(node); });
    event->accept();
    return;
  }
  QTreeWidget::mousePressEvent(event);
}

void Tdirtree::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidgetItem* node = itemAt(event->position().toPoint());
  if (!node || event->button() != Qt::LeftButton) {
    QTreeWidget::mouseDoubleClickEvent(event);
    return;
  }
  QPointer<Tdirtree> self(this);
  if (!OnBranch(node, event->position().toPoint())) {
    QTreeWidget::mouseDoubleClickEvent(event);  // itemDoubleClicked, OnDblClick
    if (!self) return;
  }
  if (node->childCount() > 0)
    platform::RunHandler([&] { node->isExpanded() ? CollapseNode(node) : ExpandNode(node); });
  event->accept();
}

void Tdirtree::keyPressEvent(QKeyEvent* event) {
  QTreeWidgetItem* node = currentItem();
  if (node && state() != QAbstractItemView::EditingState) {
    const bool forward = isRightToLeft() ? event->key() == Qt::Key_Left : event->key() == Qt::Key_Right;
    const bool back = isRightToLeft() ? event->key() == Qt::Key_Right : event->key() == Qt::Key_Left;
    const bool plus = event->key() == Qt::Key_Plus || event->key() == Qt::Key_Asterisk;
    if ((forward || plus) && !node->isExpanded() && node->childCount() > 0) {
      platform::RunHandler([&] { ExpandNode(node); });
      event->accept();
      return;
    }
    if ((back || event->key() == Qt::Key_Minus) && node->isExpanded()) {
      platform::RunHandler([&] { CollapseNode(node); });
      event->accept();
      return;
    }
    if (plus || event->key() == Qt::Key_Minus) {
      event->accept();
      return;
    }
  }
  QTreeWidget::keyPressEvent(event);
}
