/*
 * Provides a frameless window that can be dragged with the left button by its own surface.
 */
#include "kitvel/vy_move_widget.h"

#include <QIcon>
#include <QMouseEvent>

VyMoveWidget::VyMoveWidget(QWidget* parent) : RoundRectWidget(parent) {
  setWindowFlags(Qt::FramelessWindowHint);
  setWindowIcon(QIcon(QStringLiteral(":/Vy.png")));
}

void VyMoveWidget::setMoveEnable(bool enable) { moveEnabled_ = enable; }

void VyMoveWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  // Relative to the widget: grabbed at (30, 10), with the cursor later at global (530, 210), the
  // window moves to (500, 200).
  pressOffset_ = event->pos();
}

void VyMoveWidget::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void VyMoveWidget::mouseMoveEvent(QMouseEvent* event) {
  // The grabbed point stays under the cursor.
  if (dragging_ && moveEnabled_) move(event->globalPos() - pressOffset_);
}
