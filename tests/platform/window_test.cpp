// The hints of fixed dialogs, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/window.h"

namespace {

// A window manager that minimises a fixed dialog (and, with it, the windows it
// belongs to) sees them all come back at once, the menu first: restored alone, the
// dialog would stand over nothing, or the menu would stay down in the task bar.
TEST(FixedDialogTest, AMinimisedDialogComesBackWithItsOwnersTheMenuFirst) {
  QWidget menu;
  QDialog dialog(&menu), box(&dialog);
  platform::SetFixedDialogHints(&dialog, true);
  platform::SetFixedDialogHints(&box, false);
  menu.setObjectName("menu");
  dialog.setObjectName("dialog");
  box.setObjectName("box");
  std::vector<std::string> restored;
  struct Watch : QObject {
    std::vector<std::string>* restored;
    bool eventFilter(QObject* watched, QEvent* event) override {
      const std::string name = watched->objectName().toStdString();
      if (event->type() == QEvent::WindowStateChange && !static_cast<QWidget*>(watched)->isMinimized() &&
          std::find(restored->begin(), restored->end(), name) == restored->end())
        restored->push_back(name);
      return false;
    }
  } watch;  // the order in which they come back
  watch.restored = &restored;
  for (QWidget* w : {static_cast<QWidget*>(&menu), static_cast<QWidget*>(&dialog), static_cast<QWidget*>(&box)}) {
    w->show();
    w->installEventFilter(&watch);
  }
  struct Row {
    const char* name;
    std::vector<QWidget*> minimised;  // as the window manager minimises them, last the one asked
    std::vector<std::string> back;
  } rows[] = {
      {"the box with the dialog and the menu", {&menu, &dialog, &box}, {"menu", "dialog", "box"}},
      {"the dialog with the menu", {&menu, &dialog}, {"menu", "dialog"}},
      {"the box alone", {&box}, {"box"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (QWidget* w : row.minimised) w->setWindowState(w->windowState() | Qt::WindowMinimized);
    restored.clear();
    QTest::qWait(50);  // the dialog comes back from the event loop
    EXPECT_EQ(restored, row.back);
    EXPECT_FALSE(menu.isMinimized() || dialog.isMinimized() || box.isMinimized());
  }
}

} // namespace
