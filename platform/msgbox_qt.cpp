// Message boxes on Qt: Windows flags and results mapped onto QMessageBox.
#include "platform/msgbox.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/window.h"

namespace platform {
namespace {

std::mutex hookMutex;
MessageBoxHook hook;

QMessageBox::Icon IconOf(unsigned flags) {
  switch (flags & 0xF0) {
  case MB_ICONERROR: return QMessageBox::Critical;
  case MB_ICONQUESTION: return QMessageBox::Question;
  case MB_ICONWARNING: return QMessageBox::Warning;
  case MB_ICONINFORMATION: return QMessageBox::Information;
  default: return QMessageBox::NoIcon;
  }
}

constexpr QChar kBreak(0x200B);  // zero width space: a line may break there

// The text with a possible line break after every character of each word wider
// than `limit`, such as a long path: the box wraps it as Windows does instead of
// growing past the screen's edge. Nothing visible is added.
QString Breakable(const QString& text, const QFontMetrics& metrics, int limit) {
  QString out;
  out.reserve(text.size());
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = start;
    while (end < text.size() && !text[end].isSpace()) ++end;
    const QString word = text.mid(start, end - start);
    if (metrics.horizontalAdvance(word) > limit) {
      for (qsizetype i = 0; i < word.size(); ++i) {
        out += word[i];
        if (!word[i].isHighSurrogate() && i + 1 < word.size()) out += kBreak;
      }
    } else {
      out += word;
    }
    while (end < text.size() && text[end].isSpace()) out += text[end++];
    start = end;
  }
  return out;
}

// A box that only its buttons can end when it is not closable.
class Box : public QMessageBox {
public:
  Box(const MessageBoxCall& call, bool closable)
      : QMessageBox(IconOf(call.flags), QString::fromStdString(call.caption),
                    QString::fromStdString(call.text), QMessageBox::NoButton, call.owner),
        closable_(closable) {
    // Qt lets a box grow to half the screen, at most 500 pixels, before it wraps.
    const QScreen* screen = call.owner ? call.owner->screen() : QGuiApplication::primaryScreen();
    const int limit = screen ? std::min(screen->availableGeometry().width() / 2, 500) : 500;
    const auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    setText(Breakable(text(), label ? label->fontMetrics() : fontMetrics(), limit));
  }

protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (!closable_ && event->matches(QKeySequence::Cancel)) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
    // Where Ctrl+C copies the box, it copies the text as it was given.
    if (event->matches(QKeySequence::Copy) && QApplication::clipboard()->text().contains(kBreak))
      QApplication::clipboard()->setText(QApplication::clipboard()->text().remove(kBreak));
  }
  // A close request from outside (the close box, Alt+F4); the buttons end the box
  // without one.
  void closeEvent(QCloseEvent* event) override {
    if (!closable_) {
      event->ignore();
      return;
    }
    QMessageBox::closeEvent(event);
  }

private:
  bool closable_;
};

int ShowReal(const MessageBoxCall& call) {
  const bool closable = (call.flags & 0x0F) != MB_YESNO;
  Box box(call, closable);
  box.setWindowModality(Qt::ApplicationModal);
  struct Choice { QMessageBox::StandardButton button; int result; };
  std::vector<Choice> choices;
  switch (call.flags & 0x0F) {
  case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
  case MB_YESNOCANCEL:
    choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    break;
  case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
  default: choices = {{QMessageBox::Ok, IDOK}}; break;
  }
  for (const auto& c : choices) box.addButton(c.button);
  SetFixedDialogHints(&box, closable);  // after the buttons, which set the box's own
  box.setDefaultButton(choices.front().button);
  // Escape and the close box give Cancel where there is one, else OK.
  if (closable) box.setEscapeButton(choices.back().button);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (const auto& c : choices)
    if (clicked == box.button(c.button)) return c.result;
  return choices.back().result;
}

} // namespace

int MessageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned flags) {
  MessageBoxHook current;
  {
    std::lock_guard lock(hookMutex);
    current = hook;
  }
  MessageBoxCall call{text, caption, flags, owner};
  return current ? current(call) : ShowReal(call);
}

std::string ApplicationTitle() {
  QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  if (name.isEmpty()) name = QCoreApplication::applicationName();
  name = name.toLower();
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return name.toStdString();
}

void ShowStandardErrorBox(const std::string& text) {
  std::string message = text;
  // A message that ends in a full stop or other punctuation below '.' keeps it.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  MessageBox(QApplication::activeWindow(), message, ApplicationTitle(), MB_OK | MB_ICONERROR);
}

void RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowStandardErrorBox(error.what());
  }
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook newHook) {
  std::lock_guard lock(hookMutex);
  return std::exchange(hook, std::move(newHook));
}

} // namespace platform
