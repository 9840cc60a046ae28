// Window placement and dialog frames on Qt.
#include "platform/window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Brings a fixed dialog back at once when a window manager minimises it (one
// that shows a minimise box all the same, or minimises through its menu): the
// dialog has no minimise box, and hidden with its owner it would leave the player
// without a window. Its owners, minimised with it, come back first.
constexpr const char* kRefusesMinimise = "cdmenuRefusesMinimise";

class RefuseMinimise : public QObject {
public:
  explicit RefuseMinimise(QWidget* dialog) : QObject(dialog), dialog_(dialog) { dialog->installEventFilter(this); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == dialog_ && event->type() == QEvent::WindowStateChange && dialog_->isMinimized())
      QTimer::singleShot(0, this, [this] { Restore(); });
    return false;
  }

private:
  void Restore() {
    std::vector<QWidget*> chain;  // the dialog, then its owners
    for (QWidget* w = dialog_; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
      chain.push_back(w);
    for (auto w = chain.rbegin(); w != chain.rend(); ++w)
      if ((*w)->isMinimized()) (*w)->setWindowState((*w)->windowState() & ~Qt::WindowMinimized);
    dialog_->raise();
    dialog_->activateWindow();
  }

  QWidget* dialog_;
};

} // namespace

void CenterOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize frame = window->frameGeometry().size();
  window->move(area.x() + std::max(0, (area.width() - frame.width()) / 2),
               area.y() + std::max(0, (area.height() - frame.height()) / 2));
}

void SetFixedDialogHints(QWidget* dialog, bool closable) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closable) flags |= Qt::WindowCloseButtonHint;
  dialog->setWindowFlags(flags);
  if (!dialog->property(kRefusesMinimise).toBool()) {
    dialog->setProperty(kRefusesMinimise, true);
    new RefuseMinimise(dialog);
  }
}

} // namespace platform
