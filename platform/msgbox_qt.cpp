// Message boxes on Qt: Windows flags and results mapped onto QMessageBox.
#include "platform/msgbox.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <mutex>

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

int ShowReal(const MessageBoxCall& call) {
  QMessageBox box(IconOf(call.flags), QString::fromStdString(call.caption),
                  QString::fromStdString(call.text), QMessageBox::NoButton, call.owner);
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
  box.setDefaultButton(choices.front().button);
  // Escape and the close box give Cancel where there is one, else the last button.
  box.setEscapeButton(choices.back().button);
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
