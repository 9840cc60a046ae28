#pragma once
// One install as the player makes it: the menu's install run with the real
// directory dialog and progress dialog, OK pressed as soon as the directory dialog
// shows, timed from that press to the success box. Needs a QApplication. A run
// that ends any other way stops the benchmark: its figures would mean nothing.
// UseWinePrefix gives it its drives, C: and D:, as Wine maps them.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/benchutil.h"
#include "cdmenu/config/inifile.h"
#include "cdmenu/install/installdlg.h"
#include "cdmenu/install/runinstall.h"
#include "platform/drives.h"
#include "platform/msgbox.h"

namespace bench {

// Makes `prefix` a Wine-style prefix whose C: is the folder `c` and D: the folder
// `d`, of the type `dType` ("cdrom") when one is given, else fixed; then makes it
// this process's WINEPREFIX and reads the drive map again.
inline void UseWinePrefix(const fs::path& prefix, const fs::path& c, const fs::path& d, const std::string& dType = {}) {
  fs::create_directories(prefix / "dosdevices");
  std::ofstream registry(prefix / "system.reg");
  registry << "WINE REGISTRY Version 2\n";
  if (!dType.empty()) registry << "\n[Software\\\\Wine\\\\Drives] 1700000000\n\"d:\"=\"" << dType << "\"\n";
  registry.close();
  fs::create_directory_symlink(c, prefix / "dosdevices" / "c:");
  fs::create_directory_symlink(d, prefix / "dosdevices" / "d:");
  ::setenv("WINEPREFIX", prefix.c_str(), 1);
  platform::ReloadDriveMap();
}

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
