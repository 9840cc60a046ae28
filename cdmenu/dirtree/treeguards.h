#pragma once
// Helpers shared by the tree's sources (not part of its interface).
#include <QPointer>

#include "cdmenu/dirtree/dirtree.h"

namespace dirtree_detail {

// The hourglass for the life of the object; the cursor that was showing comes
// back afterwards, also when an exception leaves the scope.
class WaitCursor {
public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

private:
  bool active_;
};

} // namespace dirtree_detail

// Redrawing stays off until the outermost suspension ends, also when the tree
// is deleted in between (nested event processing).
class Tdirtree::RedrawSuspension {
public:
  explicit RedrawSuspension(Tdirtree* tree) : tree_(tree) {
    tree->HandleNeeded();
    if (tree->redrawLocks_++ == 0) tree->setUpdatesEnabled(false);
  }
  ~RedrawSuspension() {
    if (tree_ && --tree_->redrawLocks_ == 0) tree_->setUpdatesEnabled(true);
  }
  RedrawSuspension(const RedrawSuspension&) = delete;
  RedrawSuspension& operator=(const RedrawSuspension&) = delete;

private:
  QPointer<Tdirtree> tree_;
};
