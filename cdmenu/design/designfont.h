#pragma once
// The design's typefaces, in one place. The windows and dialogs are designed for
// "MS Sans Serif" 8 pt (height -11 at 96 pixels per inch), the credit label for
// "Arial". Debian draws the first with Wine's metric twin (fonts-wine; a disc
// carries a copy) and the second with Liberation Sans, Arial's metric twin. Where a
// design face is missing, another face draws the text, and a fixed text that would
// then run past its control is condensed until it fits: the controls keep the
// design's sizes. MS Sans Serif, a raster face, is drawn as Windows draws one: at the
// screen's scale from the strike that fits it, and overstruck in bold.
#include <QFont>
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;
class QWidget;

inline constexpr char kDesignFace[] = "MS Sans Serif";
inline constexpr int kDesignPointSize = 8;
inline constexpr char kCreditFace[] = "Arial";
inline constexpr char kArialTwin[] = "Liberation Sans";

// The windows' and dialogs' font: MS Sans Serif 8 pt, else Liberation Sans, else
// the desktop's sans face. The programs load the design's font files first
// (platform::AddDesignFontFiles).
QFont DesignFont();

// Where `font` is drawn in MS Sans Serif, draws it whole on this screen, as
// Windows draws it: the face's one size (which serves 8 and 9 pt), its strike for
// the screen's scale, and in bold overstruck where `font` is bold.
void DrawDesignFaceWhole(QFont& font);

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
// its room; a text that fits is left as it is. Letters drawn whole in MS Sans
// Serif keep their width: the widget widens instead, as far as its parent allows.
void FitFixedText(QWidget* widget);

// A text in a face drawn whole (DrawDesignFaceWhole) set to start on a screen
// pixel: moves `painter` by less than a pixel so that the text `flags` align in
// `rect` begins there. Layouts add advances up in 1/64 pixel; on a screen that
// scales by 1.25 or 1.5 a start between pixels would let the letters' pixels fall
// differently along the line.
void AlignTextToPixels(QPainter& painter, const QRectF& rect, int flags, const QString& text);

// The labels and buttons of `dialog` draw their texts aligned so.
void AlignDialogTextsToPixels(QWidget* dialog);
