// Tdirtree: the drive and directory model, the filters, the icons and the
// expand and selection handling. The walk to a path and Reload are in
// dirtree_walk.cpp.
#include "cdmenu/dirtree/dirtree.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QIconEngine>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "cdmenu/dirtree/treeguards.h"
#include "platform/casefold.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/text.h"

namespace {

constexpr const char* kUnreadPlaceholderText = "u**";
constexpr const char* kSubDirPlaceholderText = " ";
// How long a listing may take before the tree gives up on it: a disc that does
// not answer leaves the folder empty, as a drive without a medium.
constexpr std::chrono::milliseconds kListingLimit(2000);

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

// Dotted connecting lines and boxed plus and minus buttons, as a Windows tree
// draws them; everything else as the program's own style draws it.
class BranchLineStyle : public QProxyStyle {
public:
  BranchLineStyle()
      : QProxyStyle(QApplication::style()->name()), lines_(QStyleFactory::create(QStringLiteral("Windows"))) {}
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_IndicatorBranch && lines_)
      lines_->drawPrimitive(element, option, painter, widget);
    else
      QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

private:
  std::unique_ptr<QStyle> lines_;
};

QTreeWidgetItem* MakePlaceholder(NodeKind kind) {
  const char* text = kind == NodeKind::UnreadPlaceholder ? kUnreadPlaceholderText : kSubDirPlaceholderText;
  auto* item = new QTreeWidgetItem(QStringList{QString::fromLatin1(text)});
  item->setData(0, Tdirtree::KindRole, static_cast<int>(kind));
  return item;
}

// Of names in `folder` that differ only in letter case, the one that the
// node's path (the folder and the name upper-cased in ASCII) reaches on the host.
std::string ReachedName(const std::string& folder, const std::string& name) {
  const std::string host = platform::HostPath(folder + platform::AsciiUpper(name));
  const size_t slash = host.rfind('/');
  return slash == std::string::npos ? std::string() : host.substr(slash + 1);
}

} // namespace

namespace dirtree_detail {

WaitCursor::WaitCursor() : active_(qApp != nullptr) {
  if (active_) QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
  if (active_) QApplication::restoreOverrideCursor();
}

} // namespace dirtree_detail

using platform::AsciiUpper;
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
  // As a Windows tree: 19 pixels a level, whole names, and a horizontal scroll bar
  // when they do not fit. The one column is sized by FitColumn.
  setIndentation(kLevelIndent);
  setTextElideMode(Qt::ElideNone);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(QHeaderView::Fixed);
  auto* lines = new BranchLineStyle;
  lines->setParent(this);
  setStyle(lines);
  // An edited label needs measuring again.
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) {
    if (NodeEntry* entry = EntryOf(node)) entry->width = -1;
  });

  for (int i = 0; i < 26; ++i) driveDirs_[static_cast<size_t>(i)] = std::string(1, char('A' + i)) + ":\\";

  // Guarded: without a current directory or icons the tree works all the same.
  try {
    std::string current = platform::GetCurrentDirectory();
    if (!current.empty()) {
      char first = AsciiUpper(current[0]);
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
  ApplySelectionColours();
}

// The selection as a Windows tree draws it: the highlight while the tree has the
// focus; without the focus the button face (the inactive selection colour), or
// nothing when HideSelection asks to hide it. Whether the window is active plays
// no part: a tree in an inactive window has no focus.
void Tdirtree::ApplySelectionColours() {
  const QPalette base = QApplication::palette(this);
  QColor back = base.color(QPalette::Active, QPalette::Highlight);
  QColor text = base.color(QPalette::Active, QPalette::HighlightedText);
  if (!hasFocus()) {
    back = base.color(QPalette::Active, hideSelection_ ? QPalette::Base : QPalette::Button);
    text = base.color(QPalette::Active, hideSelection_ ? QPalette::Text : QPalette::ButtonText);
  }
  QPalette pal = palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(group, QPalette::Highlight, back);
    pal.setColor(group, QPalette::HighlightedText, text);
  }
  setPalette(pal);
}

// A name that the view cuts at its left or right edge shows whole in a tooltip, as
// a Windows tree shows it.
bool Tdirtree::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QTreeWidget::viewportEvent(event);
  auto* help = static_cast<QHelpEvent*>(event);
  QTreeWidgetItem* node = itemAt(help->pos());
  const QRect row = node ? visualItemRect(node) : QRect();
  if (node) {
    const NodeEntry* entry = EntryOf(node);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int width = entry && entry->width >= 0 ? entry->width
                                                 : itemDelegate()->sizeHint(option, indexFromItem(node)).width();
    if (row.left() < 0 || row.left() + width > viewport()->width()) {
      QToolTip::showText(help->globalPos(), node->text(0), viewport(), row);
      return true;
    }
  }
  QToolTip::hideText();
  event->ignore();
  return true;
}

void Tdirtree::focusInEvent(QFocusEvent* event) {
  ApplySelectionColours();
  QTreeWidget::focusInEvent(event);
}

void Tdirtree::focusOutEvent(QFocusEvent* event) {
  ApplySelectionColours();
  QTreeWidget::focusOutEvent(event);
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
    entryByPath_.clear();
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
        node->addChild(MakePlaceholder(NodeKind::UnreadPlaceholder));
      else
        ProbeSubDirs(node);
      if (!self) return;
    }
  }
  if (!self) return;
  if (QTreeWidgetItem* selected = Selected())
    scrollTo(indexFromItem(selected), QAbstractItemView::PositionAtTop);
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

NodeKind Tdirtree::Kind(const QTreeWidgetItem* node) {
  return static_cast<NodeKind>(node->data(0, KindRole).toInt());
}

int Tdirtree::NodeIndex(const QTreeWidgetItem* node) const {
  if (!node) return -1;
  bool ok = false;
  int index = node->data(0, DataRole).toInt(&ok);
  return ok && index >= 0 && index < static_cast<int>(nodePaths_.size()) ? index : -1;
}

NodeEntry* Tdirtree::EntryOf(const QTreeWidgetItem* node) {
  const int index = NodeIndex(node);
  return index < 0 ? nullptr : &nodePaths_[static_cast<size_t>(index)];
}

const NodeEntry* Tdirtree::EntryOf(const QTreeWidgetItem* node) const {
  return const_cast<Tdirtree*>(this)->EntryOf(node);
}

bool Tdirtree::Holds(int index, const QTreeWidgetItem* node) const {
  return index >= 0 && index < static_cast<int>(nodePaths_.size()) && nodePaths_[static_cast<size_t>(index)].node == node;
}

std::optional<std::vector<platform::FindData>> Tdirtree::ListFolders(int entryIndex) {
  const std::string listed = nodePaths_[static_cast<size_t>(entryIndex)].listed;
  QTreeWidgetItem* const node = nodePaths_[static_cast<size_t>(entryIndex)].node;
  // A listing that takes long leaves the windows painted meanwhile (user input
  // waits), and one that does not end gives up.
  QPointer<Tdirtree> self(this);
  bool waited = false;
  std::optional<std::vector<platform::FindData>> folders = platform::FindFolders(listed, kListingLimit, [&waited] {
    waited = true;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  // The input that waited is taken once the loop runs again, which it is told to.
  if (waited) QAbstractEventDispatcher::instance()->wakeUp();
  // What was painted meanwhile may have refilled or taken down the tree.
  if (!self || !Holds(entryIndex, node)) return std::nullopt;
  // The medium did not answer: nothing below the node, as without a medium,
  // until a later read.
  if (!folders) nodePaths_[static_cast<size_t>(entryIndex)].read = false;
  return folders;
}

void Tdirtree::ProbeSubDirs(QTreeWidgetItem* node) {
  const int index = NodeIndex(node);
  if (index < 0 || nodePaths_[static_cast<size_t>(index)].read) return;
  std::optional<std::vector<platform::FindData>> folders = ListFolders(index);
  if (!folders) return;
  const std::string path = nodePaths_[static_cast<size_t>(index)].path;
  for (const platform::FindData& found : *folders) {
    if (AcceptDir(path + found.name + "\\") && AttrAccepted(found.attributes)) {
      node->addChild(MakePlaceholder(NodeKind::SubDirPlaceholder));
      break;
    }
  }
}

bool Tdirtree::ReadSubDirs(QTreeWidgetItem* node) {
  if (!node) return true;
  subDirNames_.clear();
  const int index = NodeIndex(node);
  if (index < 0 || nodePaths_[static_cast<size_t>(index)].read) return true;  // read once per fill
  qDeleteAll(node->takeChildren());
  nodePaths_[static_cast<size_t>(index)].read = true;
  std::optional<std::vector<platform::FindData>> folders = ListFolders(index);
  if (!folders) return false;  // the tree may be gone: nothing of it is touched
  const std::string path = nodePaths_[static_cast<size_t>(index)].path;
  const std::string listed = nodePaths_[static_cast<size_t>(index)].listed;

  // Names that differ only in letter case would give two nodes with one path;
  // the one the path reaches is listed.
  std::unordered_map<std::string, size_t> byPath;
  for (platform::FindData& found : *folders) {
    if (!AcceptDir(path + found.name + "\\") || !AttrAccepted(found.attributes)) continue;
    auto [slot, added] = byPath.emplace(platform::FoldCase(found.name), subDirNames_.size());
    if (added)
      subDirNames_.push_back(std::move(found.name));
    else if (std::string reached = ReachedName(listed, found.name); !reached.empty())
      subDirNames_[slot->second] = std::move(reached);
  }
  platform::SortIgnoreCase(subDirNames_);

  // One insertion for all children: the view lays them out once.
  QList<QTreeWidgetItem*> children;
  children.reserve(static_cast<qsizetype>(subDirNames_.size()));
  for (const std::string& name : subDirNames_) children.append(MakeNode(listed + name, NodeKind::Directory));
  node->addChildren(children);
  return true;
}

void Tdirtree::ReadGrandChildren(QTreeWidgetItem* node) {
  if (!node) return;
  // Once a listing gave up, the medium does not answer: the rest stays unread.
  for (int i = 0; i < node->childCount(); ++i)
    if (!ReadSubDirs(node->child(i))) break;
}

QTreeWidgetItem* Tdirtree::MakeNode(const std::string& listedPath, NodeKind kind) {
  std::string path = listedPath;
  if (path.empty() || path.back() != '\\') path += '\\';
  platform::SHFILEINFO info;
  platform::SHGetFileInfo(path, &info,
                          platform::SHGFI_SYSICONINDEX | platform::SHGFI_DISPLAYNAME |
                              platform::SHGFI_SMALLICON);
  auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(info.displayName)});
  const int index = static_cast<int>(nodePaths_.size());
  nodePaths_.push_back({false, AsciiUpper(path), item, -1, path});
  entryByPath_.emplace(platform::FoldCase(path), index);  // the first entry of a path counts
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setData(0, DataRole, index);
  item->setData(0, KindRole, static_cast<int>(kind));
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
  QTreeWidgetItem* item = MakeNode(path, NodeKind::Drive);
  addTopLevelItem(item);
  return item;
}

void Tdirtree::AddDirNode(QTreeWidgetItem* parent, std::string path) {
  if (!parent) return;
  parent->addChild(MakeNode(path, NodeKind::Directory));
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

bool Tdirtree::DirExists(const std::string& path) { return platform::DirectoryExists(path); }

// --- Expanding, collapsing, selecting ---

bool Tdirtree::CanExpand(QTreeWidgetItem* node) {
  {
    WaitCursor wait;
    const int index = NodeIndex(node);
    QPointer<Tdirtree> self(this);
    ReadSubDirs(node);
    // A slow listing let the windows paint meanwhile, which may have taken the
    // tree or the node away.
    if (!self || !Holds(index, node)) return false;
    ReadGrandChildren(node);
    if (!self || !Holds(index, node)) return false;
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

bool Tdirtree::Expandable(QTreeWidgetItem* node) const {
  const NodeEntry* entry = EntryOf(node);
  return node->childCount() > 0 || (entry && !entry->read);
}

bool Tdirtree::ExpandNode(QTreeWidgetItem* node) {
  if (!node || node->isExpanded() || !Expandable(node)) return false;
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
  if (const NodeEntry* entry = EntryOf(node)) {
    const std::string& dir = entry->path;
    if (!dir.empty() && dir[0] >= 'A' && dir[0] <= 'Z') driveDirs_[static_cast<size_t>(dir[0] - 'A')] = dir;
  }
  if (onChange_) onChange_(this, node);
}

std::string Tdirtree::Directory() const {
  const NodeEntry* entry = EntryOf(Selected());
  return entry ? entry->path : "?";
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
  if (Expandable(node))
    platform::RunHandler([&] { node->isExpanded() ? CollapseNode(node) : ExpandNode(node); });
  event->accept();
}

void Tdirtree::keyPressEvent(QKeyEvent* event) {
  QTreeWidgetItem* node = currentItem();
  if (node && state() != QAbstractItemView::EditingState) {
    const int key = event->key();
    const bool forward = isRightToLeft() ? key == Qt::Key_Left : key == Qt::Key_Right;
    const bool back = isRightToLeft() ? key == Qt::Key_Right : key == Qt::Key_Left;
    const bool plus = key == Qt::Key_Plus;
    const bool minus = key == Qt::Key_Minus;
    if (key == Qt::Key_Asterisk) {
      platform::RunHandler([&] { ExpandSubtree(node); });
      event->accept();
      return;
    }
    // As in a Windows tree: Right opens a closed node, then moves to its first
    // child; Left closes an open node, then moves to its parent. Plus and minus
    // only open and close.
    if (forward || plus) {
      if (!node->isExpanded() && Expandable(node))
        platform::RunHandler([&] { ExpandNode(node); });
      else if (forward && node->isExpanded() && node->childCount() > 0)
        setCurrentItem(node->child(0));
      event->accept();
      return;
    }
    if (back || minus) {
      if (node->isExpanded())
        platform::RunHandler([&] { CollapseNode(node); });
      else if (back && node->parent())
        setCurrentItem(node->parent());
      event->accept();
      return;
    }
  }
  QTreeWidget::keyPressEvent(event);
}

void Tdirtree::ExpandSubtree(QTreeWidgetItem* node) {
  if (!node) return;
  WaitCursor wait;
  RedrawSuspension hold(this);
  // Depth first, in the order the nodes are shown; each node is read as it is
  // opened, so the walk goes as deep as the folders do.
  std::vector<QTreeWidgetItem*> pending{node};
  while (!pending.empty()) {
    QTreeWidgetItem* next = pending.back();
    pending.pop_back();
    if (!next->isExpanded() && !ExpandNode(next)) continue;  // refused, or nothing below
    for (int i = next->childCount() - 1; i >= 0; --i) pending.push_back(next->child(i));
  }
}

// --- Width and horizontal scrolling ---

// The one column is as wide as the widest shown node (its indentation, icon and
// name), and at least as wide as the view. Every shown node thus lies inside it:
// names are shown whole, a horizontal scroll bar appears when they do not fit,
// and a click or a key reaches a node at any depth.
void Tdirtree::FitColumn() {
  if (fitting_) return;
  fitting_ = true;
  const int width = std::max(ShownWidth(), viewport()->width());
  if (header()->sectionSize(0) != width) header()->resizeSection(0, width);
  fitting_ = false;
}

int Tdirtree::ShownWidth() {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QFontMetricsF metrics(option.font);
  auto textWidth = [&](QTreeWidgetItem* node) {
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(node->text(0))));
  };
  // Asking the delegate for every node is slow (a text layout each); it is asked
  // once for what a node adds to its text (icon, spacing, margins), and every
  // name is then measured by the font, with a pixel to spare for rounding.
  auto measure = [&](QTreeWidgetItem* node) {
    if (labelChrome_ < 0)
      labelChrome_ = itemDelegate()->sizeHint(option, indexFromItem(node)).width() - textWidth(node) + 1;
    return labelChrome_ + textWidth(node);
  };
  int widest = 0;
  std::vector<std::pair<QTreeWidgetItem*, int>> pending;  // node, level (1 for a drive)
  for (int i = 0; i < topLevelItemCount(); ++i) pending.emplace_back(topLevelItem(i), 1);
  while (!pending.empty()) {
    auto [node, level] = pending.back();
    pending.pop_back();
    NodeEntry* entry = EntryOf(node);
    int width = 0;
    if (!entry)
      width = measure(node);
    else if ((width = entry->width) < 0)
      width = entry->width = measure(node);
    widest = std::max(widest, level * indentation() + width);
    if (node->childCount() > 0 && node->isExpanded())
      for (int i = 0; i < node->childCount(); ++i) pending.emplace_back(node->child(i), level + 1);
  }
  return widest;
}

void Tdirtree::updateGeometries() {
  FitColumn();
  QTreeWidget::updateGeometries();
}

void Tdirtree::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    labelChrome_ = -1;
    for (NodeEntry& entry : nodePaths_) entry.width = -1;
  }
  QTreeWidget::changeEvent(event);
}

// Vertically as the view scrolls; horizontally as a Windows tree does: the node
// from its button to the end of its name comes into view, its start first when
// it is wider than the view.
void Tdirtree::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QScrollBar* bar = horizontalScrollBar();
  const int before = bar->value();
  QTreeWidget::scrollTo(index, hint);  // horizontally it only knows the column
  QTreeWidgetItem* node = itemFromIndex(index);
  if (!node || isRightToLeft()) return;
  updateGeometries();  // the column and the scroll range for what is shown now
  int level = 1;
  for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) ++level;
  const NodeEntry* entry = EntryOf(node);
  const int start = (level - 1) * indentation();
  const int end = level * indentation() + (entry && entry->width >= 0 ? entry->width : 0);
  const int view = viewport()->width();
  int value = before;
  if (start < value || end - start > view)
    value = start;
  else if (end > value + view)
    value = end - view;
  bar->setValue(value);
}
