#pragma once
// TBevel with the top-line shape: a shadow line over a light line along the top
// edge, stretched across its parent's width.
#include <QWidget>

class TBevel : public QWidget {
  Q_OBJECT
public:
  explicit TBevel(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
