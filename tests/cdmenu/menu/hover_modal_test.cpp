// The hover colour after a modal window: it follows where the pointer is when the
// window closes, also when the window system reported no crossing of the button's
// edge meanwhile (the menu is blocked then, and some window systems leave it out).
#include <QCursor>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include "menufixture.h"

namespace {

// Drops the pointer's crossings and moves on the menu window while it lives.
class LoseCrossings : public QObject {
public:
  explicit LoseCrossings(QWidget* menu) : menu_(menu) { qApp->installEventFilter(this); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != menu_) return false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::MouseMove:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove: return true;
    default: return false;
    }
  }

private:
  QWidget* menu_;
};

TEST_F(MenuTest, HoverFollowsThePointerAfterAModalWindowCloses) {
  WriteIni("[Install]\nColor=clWhite\nMouseColor=clRed\n");
  TMainForm& f = Open();
  TColorPanel* install = Button("InstallButton");
  const QPoint on = install->geometry().center(), off(300, 300);
  auto pointerTo = [&](QPoint inMenu) {
    QCursor::setPos(f.mapToGlobal(inMenu));
    QApplication::processEvents();
  };
  struct Row {
    const char* name;
    QPoint before, after;  // where the pointer is as the box opens and as it closes
    QColor colour;
  } rows[] = {
      {"left while the box was up", on, off, Qt::white},
      {"came while the box was up", off, on, Qt::red},
      {"stayed on the button", on, on, Qt::red},
      {"stayed off the button", off, off, Qt::white},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pointerTo(off);
    pointerTo(row.before);
    ASSERT_EQ(install->Color(), row.before == on ? QColor(Qt::red) : QColor(Qt::white));
    QDialog box(&f);
    box.setWindowModality(Qt::ApplicationModal);
    box.setGeometry(QRect(f.mapToGlobal(QPoint(0, 200)), QSize(300, 200)));
    auto lost = std::make_unique<LoseCrossings>(&f);
    QTimer::singleShot(0, [&] {
      pointerTo(row.after);
      box.accept();
    });
    box.exec();
    QApplication::processEvents();
    EXPECT_EQ(install->Color(), row.colour);
    lost.reset();
  }
  // Afterwards the crossings count again.
  pointerTo(on);
  pointerTo(off);
  EXPECT_EQ(install->Color(), QColor(Qt::white));
}

}  // namespace
