#pragma once
// Finding a form's widgets by object name, as a user finds them by their place:
// the forms keep their widgets private.
#include <QApplication>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <stdexcept>
#include <string>

namespace testing_support {

// The child of `form` named `name`. When there is none (or `form` is null) it
// throws, which fails the test at that line and ends it, rather than going on
// with a null widget.
template <typename T = QWidget>
T& Child(const QObject* form, const char* name) {
  T* child = form ? form->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  if (!child) throw std::runtime_error(std::string("no widget named ") + name);
  return *child;
}

// A push button of a dialog by its object name (Button1, CancelBtn, ...).
inline QPushButton& Button(const QObject* dialog, const char* name) { return Child<QPushButton>(dialog, name); }

// The application's window of class T, shown or hidden (a dialog that only
// exists while something runs, such as the install run's progress dialog); null
// when there is none.
template <typename T>
T* Window() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (T* found = qobject_cast<T*>(window)) return found;
  return nullptr;
}

}  // namespace testing_support
