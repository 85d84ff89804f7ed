// An independent frameless window with a coloured title band, a 5-pixel rounded mask and
// outline; dragged while exactly the left mouse button is held. UI thread.
#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

#include "kitvel/kitvel_export.h"

class KITVEL_EXPORT BaseWidget : public QWidget {
  Q_OBJECT

 public:
  explicit BaseWidget(QWidget* parent = nullptr);

  // The band's colour from the next paint; no repaint is requested.
  void setTopColor(QColor color);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool dragging_ = false;
  QPoint dragOffset_;
  QColor topColor_{183, 96, 142, 255};
};
