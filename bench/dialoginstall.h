#pragma once
// One install as the player makes it: the menu's install run with the real
// directory dialog and progress dialog, OK pressed as soon as the directory dialog
// shows, timed from that press to the success box. Needs a QApplication. A run
// that ends any other way stops the benchmark: its figures would mean nothing.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/benchutil.h"
#include "cdmenu/config/inifile.h"
#include "cdmenu/install/installdlg.h"
#include "cdmenu/install/runinstall.h"
#include "platform/msgbox.h"

namespace bench {

struct DialogInstall {
  double seconds = 0;     // from OK to the success box
  double cpuSeconds = 0;  // user + system time of the program in that span
};

inline DialogInstall InstallThroughDialogs(const std::string& programFolder) {
  Clock::time_point ok{}, success{};
  double okCpu = 0, successCpu = 0;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<TInstallDlg*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || ok != Clock::time_point{}) return;
    if (auto* button = dialog->findChild<QPushButton*>("Button1")) {
      ok = Clock::now();
      okCpu = CpuSeconds();
      button->click();
    }
  });
  answer.start(10);
  platform::MessageBoxHook previous = platform::SetMessageBoxHook([&](const platform::MessageBoxCall& call) {
    if (call.text == "Files extracted sucessfully") {
      success = Clock::now();
      successCpu = CpuSeconds();
    } else {
      std::fprintf(stderr, "unexpected message: %s\n", call.text.c_str());
    }
    return platform::IDOK;
  });
  TIniFile ini(programFolder + "Install.Ini");
  RunInstall(nullptr, programFolder, ini);
  platform::SetMessageBoxHook(std::move(previous));
  if (success == Clock::time_point{}) {
    std::fprintf(stderr, "the run did not end with the success box\n");
    std::exit(1);
  }
  DialogInstall run;
  run.seconds = std::chrono::duration<double>(success - ok).count();
  run.cpuSeconds = successCpu - okCpu;
  return run;
}

}  // namespace bench
