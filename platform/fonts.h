#pragma once
// Typefaces the programs find beside the system's font configuration.
namespace platform {

// Makes the design's typefaces available that the system's font configuration does
// not list: those a disc carries in its private folder (linux/fonts, see bundle.h)
// and, without them, Wine's MS Sans Serif, which Debian's fonts-wine installs for
// Wine alone (/usr/share/wine/fonts). Call once the application object exists.
void AddDesignFontFiles();

} // namespace platform
