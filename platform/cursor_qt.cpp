// The cursor table and the application-wide cursor on Qt: an override cursor that
// is lifted while a modal window is up and animated for .ani files.
#include "platform/cursor.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <vector>

#include "platform/cursorfile.h"
#include "platform/files.h"

namespace platform {

class Cursor {
public:
  explicit Cursor(const CursorData& data) : steps(data.steps) {
    for (const auto& f : data.frames)
      cursors.emplace_back(QPixmap::fromImage(f.image), f.hotspot.x(), f.hotspot.y());
  }
  std::vector<QCursor> cursors;
  std::vector<CursorStep> steps;
};

namespace {

// Keeps our one override cursor in step with the table, the chosen number and the
// modal windows; watches windows being shown and hidden to notice modality.
class ApplicationCursorState : public QObject {
public:
  ApplicationCursorState() {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { NextStep(); });
    if (qApp) qApp->installEventFilter(this);
  }

  std::map<int, CursorHandle> table;
  int number = 0;

  bool Showing() const { return pushed_; }

  void Apply() {
    CursorHandle wanted;
    if (auto it = table.find(number); number != 0 && it != table.end()) wanted = it->second;
    if (wanted && QApplication::activeModalWidget()) wanted.reset();  // normal cursor in modal windows
    if (wanted != shown_) {
      shown_ = wanted;
      step_ = 0;
      timer_.stop();
      if (!shown_) {
        if (pushed_) QApplication::restoreOverrideCursor();
        pushed_ = false;
        return;
      }
      Show();
    }
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      // Modality is settled once the show or hide has been handled.
      QTimer::singleShot(0, this, [this] { Apply(); });
    }
    return false;
  }

private:
  void Show() {
    const CursorStep& step = shown_->steps[step_ % shown_->steps.size()];
    const QCursor& cursor = shown_->cursors[step.frame];
    if (pushed_)
      QApplication::changeOverrideCursor(cursor);
    else
      QApplication::setOverrideCursor(cursor);
    pushed_ = true;
    if (shown_->steps.size() > 1) timer_.start(step.jiffies * 1000 / 60);
  }

  void NextStep() {
    if (!shown_) return;
    step_ = (step_ + 1) % shown_->steps.size();
    Show();
  }

  CursorHandle shown_;
  size_t step_ = 0;
  bool pushed_ = false;
  QTimer timer_;
};

ApplicationCursorState& State() {
  static auto* state = new ApplicationCursorState;  // lives as long as the application
  return *state;
}

} // namespace

CursorHandle LoadCursorFromFile(std::string_view windowsPath) {
  auto bytes = ReadWholeFile(windowsPath);
  if (!bytes) return nullptr;
  auto data = ParseCursorFile(*bytes);
  if (!data) return nullptr;
  return std::make_shared<Cursor>(*data);
}

void SetCursorTableEntry(int number, CursorHandle handle) {
  auto& state = State();
  if (handle)
    state.table[number] = std::move(handle);
  else
    state.table.erase(number);
  state.Apply();
}

void SetApplicationCursor(int number) {
  auto& state = State();
  state.number = number;
  state.Apply();
}

int ApplicationCursor() { return State().number; }
bool ApplicationCursorShowing() { return State().Showing(); }

} // namespace platform
