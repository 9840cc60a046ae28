#include "cdmenu/menu/menukeys.h"

#include <QKeyEvent>
#include <algorithm>

#include "cdmenu/menu/mnemonic.h"

namespace {

constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

MenuKeys::MenuKeys(QWidget* window, const std::vector<TColorPanel*>& buttons) : QObject(window), window_(window) {
  window->installEventFilter(this);
  for (TColorPanel* button : buttons) {
    if (!button) continue;
    buttons_.emplace_back(button);
    button->installEventFilter(this);
  }
}

std::vector<TColorPanel*> MenuKeys::Order() const {
  std::vector<TColorPanel*> order;
  for (TColorPanel* button : buttons_)
    if (button && button->isVisible() && button->geometry().intersects(window_->rect())) order.push_back(button);
  std::stable_sort(order.begin(), order.end(), [](TColorPanel* a, TColorPanel* b) {
    return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
  });
  return order;
}

TColorPanel* MenuKeys::Focused() const {
  for (TColorPanel* button : buttons_)
    if (button && button == window_->focusWidget()) return button;
  return nullptr;
}

void MenuKeys::Focus(TColorPanel* button, Qt::FocusReason reason) {
  for (TColorPanel* each : buttons_)
    if (each) each->SetFocusCueShown(true);
  button->setFocus(reason);
}

void MenuKeys::MoveFocus(bool forward) {
  const std::vector<TColorPanel*> order = Order();
  if (order.empty()) return;
  const auto at = std::find(order.begin(), order.end(), Focused());
  std::size_t next;
  if (at == order.end())
    next = forward ? 0 : order.size() - 1;
  else
    next = (std::size_t(at - order.begin()) + (forward ? 1 : order.size() - 1)) % order.size();
  Focus(order[next], forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool MenuKeys::PressMnemonic(int key) {
  std::vector<TColorPanel*> marked;
  for (TColorPanel* button : Order())
    if (MnemonicKey(button->Caption()) == key) marked.push_back(button);
  if (marked.empty()) return false;
  if (marked.size() == 1) {
    Focus(marked.front(), Qt::ShortcutFocusReason);
    marked.front()->Click();
    return true;
  }
  // The same letter on several buttons: the next of them takes the focus.
  const auto at = std::find(marked.begin(), marked.end(), Focused());
  Focus(at == marked.end() || at + 1 == marked.end() ? marked.front() : *(at + 1), Qt::ShortcutFocusReason);
  return true;
}

bool MenuKeys::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  switch (key->key()) {
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    if (modifiers & kCommandModifiers) return false;
    MoveFocus(key->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
    return true;
  case Qt::Key_Down:
  case Qt::Key_Right:
  case Qt::Key_Up:
  case Qt::Key_Left:
    if (modifiers != Qt::NoModifier) return false;
    MoveFocus(key->key() == Qt::Key_Down || key->key() == Qt::Key_Right);
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Space:
    if (modifiers != Qt::NoModifier) return false;
    // Held down, the key presses once.
    if (TColorPanel* button = Focused(); button && !key->isAutoRepeat()) button->Click();
    return true;
  default:
    // A character's key (not a function key), without Ctrl or the logo key.
    if (key->key() <= 0 || key->key() >= Qt::Key_Escape || modifiers & (Qt::ControlModifier | Qt::MetaModifier) ||
        key->isAutoRepeat())
      return false;
    return PressMnemonic(key->key());
  }
}
