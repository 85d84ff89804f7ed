// A frameless window the user drags with the left mouse button, anywhere on the window
// itself (presses that children accept stay with them). UI thread.
#pragma once

#include <QPoint>

#include "kitvel/round_rect_widget.h"

class KITVEL_EXPORT VyMoveWidget : public RoundRectWidget {
  Q_OBJECT

 public:
  explicit VyMoveWidget(QWidget* parent = nullptr);

  // While off, mouse moves never move the window; a drag in progress resumes when it is
  // switched on again before the release.
  void setMoveEnable(bool enable);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  bool dragging_ = false;
  QPoint pressOffset_;
  bool moveEnabled_ = true;
};
