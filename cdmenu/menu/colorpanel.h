#pragma once
// TColorPanel: a panel with a raised one-pixel bevel and a centred caption it paints
// itself (so the pointer over the caption is still over the panel), reporting the
// pointer's entry and exit through OnMouseEnter and OnMouseLeave. In the caption "&"
// underlines the next character and "&&" stands for one "&".
//
// While a modal window blocks the panel's window the window system's crossings may
// get lost, so when the window is unblocked the panel asks where the pointer really
// is and reports an entry or an exit that it missed.
//
// The panel takes the focus from a click or from the menu's keys (never by itself
// when its window opens). While it has the focus it draws a focus cue once told to
// (SetFocusCueShown: the menu does so at the first key), as Windows hides focus cues
// until the keyboard is used.
#include <QWidget>
#include <functional>

class QPainter;

using TNotifyEvent = std::function<void(QObject* sender)>;

class TColorPanel : public QWidget {
  Q_OBJECT
public:
  // Starts with the system panel's defaults: 185 by 41, centred caption, raised
  // bevel, button-face colour.
  explicit TColorPanel(QWidget* owner = nullptr);

  void SetColor(const QColor& color);
  QColor Color() const { return color_; }
  void SetCaption(const QString& caption);
  QString Caption() const { return caption_; }
  void SetFontColor(const QColor& color);
  QColor FontColor() const { return fontColor_; }

  // Takes the hover state from the pointer's real position: over the panel, with
  // the panel's window not blocked by a modal window.
  void FollowPointer();

  // Runs OnClick, as a click with the pointer does.
  void Click();
  void SetFocusCueShown(bool shown);

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnClick;

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  QColor color_;
  QColor fontColor_;
  QString caption_;
  bool pressed_ = false;
  bool hovered_ = false;
  bool focusCueShown_ = false;
  void SetHovered(bool hovered);
  void DrawFocusCue(QPainter& painter) const;
};
