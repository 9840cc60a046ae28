#pragma once
// TLabel: a caption drawn on one line, as the design's labels draw it: "&" underlines
// the next character and "&&" stands for one "&"; the text is never read as markup.
// A label with autoFillBackground is opaque in its parent's colour, one without it
// is transparent.
#include <QLabel>

class TLabel : public QLabel {
  Q_OBJECT
public:
  explicit TLabel(QWidget* parent = nullptr);

  // Sets the caption and sizes the label to it; a right-aligned label keeps its
  // right edge and grows to the left. Its accessible name is the caption as shown.
  void SetCaption(const QString& caption);

protected:
  void paintEvent(QPaintEvent* event) override;
};
