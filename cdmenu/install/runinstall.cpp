#include "cdmenu/install/runinstall.h"

// Placeholder until the installer lands: nothing to install yet.
bool RunInstall(QWidget*, InstallProgress&, TIniFile&) { return true; }
