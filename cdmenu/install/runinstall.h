#pragma once
// The install run: the directory dialog, then the archive named by key Rar of
// section Config unpacked into the chosen folder with a progress dialog.
#include <string>

class QWidget;
class TIniFile;

// Runs one install with `owner` as the dialogs' owner; `programFolder` (a Windows
// folder with its trailing backslash) holds the archive. Returns when the run and
// its messages are over. One run at a time: the caller starts no second run while
// one is under way (the menu window stays live during a run and ignores a second
// Install click).
void RunInstall(QWidget* owner, const std::string& programFolder, TIniFile& ini);
