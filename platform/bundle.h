#pragma once
// The programs' private folder on a disc. A disc made for computers that have none
// of the programs' libraries carries them in "linux" beside the programs, with Qt's
// plugins and catalogues and the typefaces of the menu's design. An installed
// program has no such folder and uses what the system has.
#include <string>

namespace platform {

// Host path of the running program's private folder, "<program folder>/linux";
// empty when there is none.
std::string BundleFolder();

// Call before the application object is made. With a private folder, Qt loads its
// plugins from that folder alone: never from a Qt installed on the computer, whose
// plugins would bring a second Qt into the program. A desktop that asks Qt for
// another platform than X11 (QT_QPA_PLATFORM) gets X11 after it, the one platform
// that travels with the programs.
void UseBundledQt();

} // namespace platform
