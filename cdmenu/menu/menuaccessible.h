#pragma once
// What a screen reader finds in the menu window: the window is a frame (its name
// the one TMainForm gives it, the game's), each menu button a push button named by
// its caption as it reads on screen, whose first action presses it as a click does.
// Installs the menu's accessibility factory once; later calls do nothing.
void InstallMenuAccessibility();
