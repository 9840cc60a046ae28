#pragma once
// Finding a form's widgets by object name, as a user finds them by their place:
// the forms keep their widgets private.
#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

namespace testing_support {

// The child of `form` named `name`; throws (failing the test) when there is none.
template <typename T>
T& Child(const QObject* form, const char* name) {
  T* child = form ? form->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  if (!child) throw std::runtime_error(std::string("no widget named ") + name);
  return *child;
}

}  // namespace testing_support
