// One program per disc on Windows: a mutex named after the program and the disc's
// folder in the user's session ("Local\"), held while the program runs, and an
// event of the same name that a later start sets before it ends; the first one
// waits for it and comes to the front (the later start lets it take the
// foreground).
#include "platform/instance.h"

#include <QCryptographicHash>
#include <QWinEventNotifier>
#include <windows.h>

#include "platform/paths.h"
#include "platform/wide_internal.h"

namespace platform {
namespace {

class MutexClaim : public InstanceClaim {
public:
  MutexClaim(HANDLE mutex, HANDLE event) : mutex_(mutex), event_(event) {
    if (!event_) return;
    notifier_ = std::make_unique<QWinEventNotifier>(event_);
    QObject::connect(notifier_.get(), &QWinEventNotifier::activated, [this] {
      if (OnAnotherStart) OnAnotherStart();
    });
  }
  ~MutexClaim() override {
    notifier_.reset();
    if (event_) CloseHandle(event_);
    if (mutex_) CloseHandle(mutex_);
  }

private:
  HANDLE mutex_;
  HANDLE event_;
  std::unique_ptr<QWinEventNotifier> notifier_;
};

// The claim's name: the program and the disc's full folder path in capitals (as
// Windows compares names), hashed.
std::wstring ClaimName(const std::string& program, const std::string& windowsFolder) {
  std::wstring folder = Wide(HostPath(windowsFolder));
  if (!folder.empty()) CharUpperBuffW(folder.data(), static_cast<DWORD>(folder.size()));
  const QByteArray key = QByteArray::fromStdString(program + '\n' + Utf8(folder));
  return L"Local\\" + Wide(program) + L"-" +
         Wide(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32).toStdString());
}

} // namespace

std::unique_ptr<InstanceClaim> ClaimInstance(const std::string& program, const std::string& windowsFolder) {
  const std::wstring name = ClaimName(program, windowsFolder);
  const std::wstring front = name + L"-front";
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (!mutex) return std::make_unique<MutexClaim>(nullptr, nullptr);
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    if (HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, front.c_str())) {
      AllowSetForegroundWindow(ASFW_ANY);
      SetEvent(event);
      CloseHandle(event);
    }
    return nullptr;
  }
  return std::make_unique<MutexClaim>(mutex, CreateEventW(nullptr, FALSE, FALSE, front.c_str()));
}

} // namespace platform
