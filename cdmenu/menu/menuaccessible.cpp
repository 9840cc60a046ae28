#include "cdmenu/menu/menuaccessible.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeySequence>
#include <QTimer>

#include "cdmenu/menu/colorpanel.h"
#include "cdmenu/menu/mnemonic.h"

namespace {

class ColorPanelAccessible : public QAccessibleWidget {
public:
  explicit ColorPanelAccessible(TColorPanel* panel) : QAccessibleWidget(panel, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return ShownCaption(Panel()->Caption());
    if (t == QAccessible::Accelerator) return Accelerator();
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) names << pressAction();
    return names << QAccessibleWidget::actionNames();
  }

  void doAction(const QString& name) override {
    if (name != pressAction()) {
      QAccessibleWidget::doAction(name);
      return;
    }
    // As for the pointer, a window that a modal dialog blocks takes no press.
    QWidget* modal = QApplication::activeModalWidget();
    if (!widget()->isEnabled() || (modal && modal != widget()->window())) return;
    // After the call has returned: a click may open a modal dialog, and the screen
    // reader waits for the answer.
    QTimer::singleShot(0, Panel(), &TColorPanel::Click);
  }

  QStringList keyBindingsForAction(const QString& name) const override {
    const QString accelerator = name == pressAction() ? Accelerator() : QString();
    return accelerator.isEmpty() ? QStringList() : QStringList{accelerator};
  }

private:
  TColorPanel* Panel() const { return static_cast<TColorPanel*>(widget()); }
  QString Accelerator() const {
    const int key = MnemonicKey(Panel()->Caption());
    return key ? QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key))).toString(QKeySequence::NativeText)
               : QString();
  }
};

QAccessibleInterface* MenuAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String("TColorPanel")) return new ColorPanelAccessible(static_cast<TColorPanel*>(object));
  if (className == QLatin1String("TMainForm"))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  return nullptr;
}

}  // namespace

void InstallMenuAccessibility() {
  static const bool installed = (QAccessible::installFactory(MenuAccessible), true);
  (void)installed;
}
