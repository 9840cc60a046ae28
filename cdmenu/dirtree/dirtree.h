#pragma once
// Tdirtree: a tree of the computer's drives and, below them, their directories,
// each node with the shell's small icon and display name. Directories are read
// lazily (one level ahead of what is open), filtered by attribute, by the
// recycle-bin rule and by the OnAddDir veto, and the selected directory is
// reported and accepted as a path text ("C:\GAMES\", "?" for none).
//
// Paths are Windows path texts; the file system is reached through platform/.
#include <QTreeWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files.h"

namespace platform {
class ShellImageList;
}

// Attribute classes of directories; member n of tDirType is bit n.
enum tdirattr : std::uint8_t { dtReadonly = 0, dtHidden, dtSystem, dtArchive, dtNormal, dtAll };

// Set of tdirattr in one byte: [dtNormal, dtAll] is 0x30.
class tDirType {
public:
  constexpr tDirType() = default;
  constexpr tDirType(std::initializer_list<tdirattr> members) {
    for (tdirattr m : members) bits_ |= static_cast<std::uint8_t>(1u << m);
  }
  constexpr std::uint8_t Bits() const { return bits_; }
  constexpr bool Contains(tdirattr m) const { return (bits_ >> m) & 1u; }
  constexpr bool operator==(const tDirType&) const = default;

private:
  std::uint8_t bits_ = 0;
};

// OnAddDir: Filename is the candidate's full path ending with a backslash; the
// handler sets DoAdd (True on entry) to false to leave the candidate out.
using taddfileevent = std::function<void(std::string Filename, bool& DoAdd)>;

class Tdirtree;
using TTVChangedEvent = std::function<void(Tdirtree* Sender, QTreeWidgetItem* Node)>;
using TTVExpandingEvent =
    std::function<void(Tdirtree* Sender, QTreeWidgetItem* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent =
    std::function<void(Tdirtree* Sender, QTreeWidgetItem* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(Tdirtree* Sender, QTreeWidgetItem* Node)>;

enum TBorderStyle { bsNone, bsSingle };
enum TDragMode { dmManual, dmAutomatic };
using TCursor = int;
constexpr TCursor crDrag = -12;

// One drive or directory node of the tree: its path and whether its directory
// has been read (its children are then exactly its listed subdirectories).
struct NodeEntry {
  bool read = false;
  std::string path;                  // upper-cased in ASCII, ending with a backslash
  QTreeWidgetItem* node = nullptr;   // the node showing it
  int width = -1;                    // the width of its icon and name, once measured
  std::string listed;                // the path as the listings named it: what the
                                     // file system is asked about
};

// What a node of the tree stands for. The placeholders give a node that has not
// been read its expand button; reading the node deletes them.
enum class NodeKind { Drive, Directory, UnreadPlaceholder, SubDirPlaceholder };

class Tdirtree : public QTreeWidget {
  Q_OBJECT

public:
  // Item data roles: the node's index into NodePaths ("data value"), the
  // indices of its icon and open icon in the shell's image list, and its kind.
  static constexpr int DataRole = Qt::UserRole;
  static constexpr int ImageIndexRole = Qt::UserRole + 1;
  static constexpr int SelectedIndexRole = Qt::UserRole + 2;
  static constexpr int KindRole = Qt::UserRole + 3;
  // The indentation of one level, as a Windows tree indents.
  static constexpr int kLevelIndent = 19;

  explicit Tdirtree(QWidget* parent = nullptr);
  ~Tdirtree() override;

  // --- Published properties ---
  // Read: path of the selected node, or "?"; write: walk to that path and select it.
  std::string Directory() const;
  void SetDirectory(const std::string& path);

  const taddfileevent& OnAddDir() const { return onAddDir_; }
  void SetOnAddDir(taddfileevent handler) { onAddDir_ = std::move(handler); }

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);  // re-creates the window when it changes

  bool ReadOnStart() const { return readOnStart_; }
  void SetReadOnStart(bool value) { readOnStart_ = value; }

  TCursor DragCursor() const { return dragCursor_; }
  void SetDragCursor(TCursor cursor) { dragCursor_ = cursor; }

  // The shell's image list, shared by the whole process; never owned by the tree.
  platform::ShellImageList* ShellIcons() const { return shellIcons_; }

  tDirType DirType() const { return dirType_; }
  void SetDirType(tDirType value);

  bool AllowNetwork() const { return allowNetwork_; }
  void SetAllowNetwork(bool value);

  bool GoBelowRecycleBin() const { return goBelowRecycleBin_; }
  void SetGoBelowRecycleBin(bool value);

  bool Readonly() const { return readonly_; }
  void SetReadonly(bool value);

  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode mode) { dragMode_ = mode; }

  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);

  // --- Events of the tree (the base's, as the control raises them) ---
  void SetOnChange(TTVChangedEvent handler) { onChange_ = std::move(handler); }
  void SetOnExpanding(TTVExpandingEvent handler) { onExpanding_ = std::move(handler); }
  void SetOnExpanded(TTVExpandedEvent handler) { onExpanded_ = std::move(handler); }
  void SetOnCollapsing(TTVCollapsingEvent handler) { onCollapsing_ = std::move(handler); }
  void SetOnCollapsed(TTVExpandedEvent handler) { onCollapsed_ = std::move(handler); }

  // --- Control state (read-only views) ---
  // One entry per drive and directory node, in the order they were added.
  const std::vector<NodeEntry>& NodePaths() const { return nodePaths_; }
  static NodeKind Kind(const QTreeWidgetItem* node);
  // The directory last selected on a drive ('A' to 'Z', any case).
  std::string DriveDirs(char letter) const;
  // The subdirectory names of the directory read last, in sorted order.
  const std::vector<std::string>& SubDirNames() const { return subDirNames_; }
  bool TreeReady() const { return treeReady_; }

  // Whether the control's window exists (the drive level is filled when it is made).
  bool HandleAllocated() const { return handleAllocated_; }
  // Creates the window now unless it exists.
  void HandleNeeded();
  // Takes the window down and makes it again (as a border change does).
  void RecreateWnd();

  // The selected node (none while the window does not exist).
  QTreeWidgetItem* Selected() const;
  // Selects a node as the tree's caret: its collapsed ancestors are opened through
  // the expand query first.
  void Select(QTreeWidgetItem* node);
  // Opens or closes a node as the user does: asks the expand or collapse query first.
  bool ExpandNode(QTreeWidgetItem* node);
  bool CollapseNode(QTreeWidgetItem* node);
  // Opens a node and everything below it, each node through the expand query,
  // as numpad * does.
  void ExpandSubtree(QTreeWidgetItem* node);

  // Scrolls vertically as the view does, and horizontally as a Windows tree does:
  // the node from its button to the end of its name comes into view.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  // Rebuilds the tree after a filter changed, returning to the selected directory
  // (or its drive, or a remembered directory).
  void Reload();

  // Path helpers of the walk.
  static int CountBackslashes(const std::string& text);
  static std::string PathPrefix(const std::string& text, int k);

protected:
  // Window creation hook: fills the drive level when ReadOnStart is True.
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // The expand query: reads the node and its children, then asks OnExpanding.
  virtual bool CanExpand(QTreeWidgetItem* node);
  virtual bool CanCollapse(QTreeWidgetItem* node);
  // Selection-change notification: records the drive's directory, raises OnChange.
  virtual void Change(QTreeWidgetItem* node);

  // Operations of the control.
  void ReadDrives();
  bool DriveWanted(int drive) const;
  bool AcceptDir(const std::string& path) const;
  bool AttrAccepted(std::uint32_t attributes) const;
  void ProbeSubDirs(QTreeWidgetItem* node);
  // False when the node's listing gave up (a medium that does not answer): the
  // node then stays unread, without children, and a later read tries again. Also
  // false when the tree went while the listing waited.
  bool ReadSubDirs(QTreeWidgetItem* node);
  void ReadGrandChildren(QTreeWidgetItem* node);
  QTreeWidgetItem* AddDriveNode(std::string path);
  void AddDirNode(QTreeWidgetItem* parent, std::string path);
  static bool DirExists(const std::string& path);
  QTreeWidgetItem* FindDriveNode(const std::string& prefix);
  QTreeWidgetItem* FindSubDirNode(QTreeWidgetItem* parent, const std::string& prefix);

  // Qt glue.
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void updateGeometries() override;
  void changeEvent(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  int LookupEntry(const std::string& path) const;
  int NodeIndex(const QTreeWidgetItem* node) const;
  NodeEntry* EntryOf(const QTreeWidgetItem* node);
  const NodeEntry* EntryOf(const QTreeWidgetItem* node) const;
  QTreeWidgetItem* FindChildNode(QTreeWidgetItem* parent, const std::string& prefix);
  QTreeWidgetItem* MakeNode(const std::string& listedPath, NodeKind kind);
  // The folders of a node's path, or nothing when the listing gave up (the node
  // is then left unread) or the tree or the node went while it waited.
  std::optional<std::vector<platform::FindData>> ListFolders(int entryIndex);
  // Whether opening the node can show anything: it has children, or it has not
  // been read (its listing gave up).
  bool Expandable(QTreeWidgetItem* node) const;
  // Whether entry `index` still belongs to `node` (a refill makes new ones).
  bool Holds(int index, const QTreeWidgetItem* node) const;
  void FitColumn();
  int ShownWidth();
  bool OnBranch(QTreeWidgetItem* node, const QPoint& pos) const;
  QIcon NodeIcon(int image, int selectedImage);
  void ApplyWindowStyles();
  void ApplySelectionColours();

  taddfileevent onAddDir_;
  TTVChangedEvent onChange_;
  TTVExpandingEvent onExpanding_;
  TTVExpandedEvent onExpanded_;
  TTVCollapsingEvent onCollapsing_;
  TTVExpandedEvent onCollapsed_;

  TBorderStyle borderStyle_ = bsSingle;
  bool readOnStart_ = true;
  TCursor dragCursor_ = crDrag;
  platform::ShellImageList* shellIcons_ = nullptr;
  tDirType dirType_;
  bool allowNetwork_ = true;
  bool goBelowRecycleBin_ = true;
  bool readonly_ = true;
  TDragMode dragMode_ = dmManual;
  bool hideSelection_ = false;

  std::vector<NodeEntry> nodePaths_;
  // Index of the entry of each path, by its case-folded text.
  std::unordered_map<std::string, int> entryByPath_;
  std::array<std::string, 26> driveDirs_;
  std::vector<std::string> subDirNames_;
  bool treeReady_ = false;
  bool destroying_ = false;
  bool handleAllocated_ = false;
  bool recreating_ = false;
  std::uint32_t driveMask_ = 0;
  int redrawLocks_ = 0;
  bool fitting_ = false;
  int labelChrome_ = -1;  // what the delegate adds to a name's width
  std::map<std::pair<int, int>, QIcon> iconCache_;
  class RedrawSuspension;  // nested suspension of redrawing (WM_SETREDRAW)
};
