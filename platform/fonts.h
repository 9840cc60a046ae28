#pragma once
// Typefaces the programs find beside the system's font configuration.
class QFont;

namespace platform {

// Makes the design's typefaces available that the system's font configuration does
// not list: those a disc carries in its private folder (linux/fonts, see bundle.h)
// and, without them, Wine's MS Sans Serif, which Debian's fonts-wine installs for
// Wine alone (/usr/share/wine/fonts). A raster face among them (bitmap strikes
// only, as MS Sans Serif is) is drawn as Windows draws it, through an outline face
// made from its strikes for the primary screen's scale (rasterfont.h). Call once the
// application object exists.
void AddDesignFontFiles();

// Where the face `font` is drawn in is such a raster face (the first of its families
// that is either that or a face the system has), makes `font` draw it whole: the
// outline face for text laid out at `layoutEm` pixels per em, at that size,
// unsmoothed. True when it did.
bool DrawInRasterFace(QFont& font, int layoutEm);

// Whether `font` draws a raster face that way: its letters are whole pixels and
// keep their width.
bool IsRasterFace(const QFont& font);

} // namespace platform
