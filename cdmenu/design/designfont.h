#pragma once
// The design's typefaces, in one place. The windows and dialogs are designed for
// "MS Sans Serif" 8 pt (height -11 at 96 pixels per inch), the credit label for
// "Arial". Debian draws the first with Wine's metric twin (fonts-wine; a disc
// carries a copy) and the second with Liberation Sans, Arial's metric twin. Where a
// design face is missing, another face draws the text, and a fixed text that would
// then run past its control is condensed until it fits: the controls keep the
// design's sizes.
#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

inline constexpr char kDesignFace[] = "MS Sans Serif";
inline constexpr int kDesignPointSize = 8;
inline constexpr char kCreditFace[] = "Arial";
inline constexpr char kArialTwin[] = "Liberation Sans";

// The windows' and dialogs' font: MS Sans Serif 8 pt, else Liberation Sans, else
// the desktop's sans face. The programs load the design's font files first
// (platform::AddDesignFontFiles).
QFont DesignFont();

// The credit label's font: Arial 8 pt bold, else Liberation Sans.
QFont CreditFont();

// Whether MS Sans Serif can draw a text of this font's size. Wine's has a single
// size, 13 pixels from top to bottom: the design's 8 pt (and 9 pt, which Windows
// draws with the same face).
bool DesignFaceHasSize(const QFont& sized);

// The face a caption of this font's size takes when its own face is missing: the
// design's face where it has the size, else Liberation Sans.
QString FallbackFace(const QFont& sized);

// The faces a caption in `face` is looked for in, the first installed one drawn:
// `face`, then the fallback. The design's face is skipped at a size it lacks.
QStringList CaptionFaces(const QString& face, const QFont& sized);

// Condenses the widget's font (narrower letters, same height) until its text fits
// its room; a text that fits is left as it is.
void FitFixedText(QWidget* widget);
