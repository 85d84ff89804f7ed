// A draggable frameless window that is also resized from its border: the band of
// kitvel::hitTest shows resize cursors, and a left press there hands the resize to the
// window manager, or resizes by hand where there is none. UI thread.
#pragma once

#include <QRect>

#include "kitvel/vy_move_widget.h"

class KITVEL_EXPORT MoveAndZoomWidget : public VyMoveWidget {
  Q_OBJECT

 public:
  explicit MoveAndZoomWidget(QWidget* parent = nullptr);

  // While off the border is an ordinary part of the window: it drags instead.
  void setZoomEnable(bool enable);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void showBorderCursor(QPoint point);
  void resizeByHand(QPoint globalCursor);

  bool zoomEnabled_ = true;
  // A resize this window performs itself: the edges held, the press point and the
  // geometry when it began.
  Qt::Edges resizing_;
  QPoint resizeStart_;
  QRect startGeometry_;
};
