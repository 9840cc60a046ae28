#pragma once
// Qt's own texts (the standard buttons "Yes", "No", "Cancel", the edit menus) in the
// desktop's language, from the system's Qt translation catalogues (or those a disc
// carries in the programs' private folder, bundle.h).
namespace platform {

// Installs Qt's catalogue for the language of the desktop (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG) into the running application; without one Qt's English texts
// stay. Call once, after the application object is made.
void LoadQtTranslations();

} // namespace platform
