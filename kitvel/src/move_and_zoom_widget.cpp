/*
 * Resizes the window when its border is pressed and leaves other presses to the base class. The
 * window system is asked first; if it declines, the press stores the edges, the cursor and the
 * geometry, and later moves compute a new geometry from them. A non-empty resizing_ marks that
 * fallback and ends with the release.
 */
#include "kitvel/move_and_zoom_widget.h"

#include <QMouseEvent>
#include <QWindow>

#include "kitvel/hit_test.h"

// Tracking delivers moves while no button is held; without it the border cursor would not follow
// the pointer.
MoveAndZoomWidget::MoveAndZoomWidget(QWidget* parent) : VyMoveWidget(parent) { setMouseTracking(true); }

void MoveAndZoomWidget::setZoomEnable(bool enable) {
  zoomEnabled_ = enable;
  if (!enable) unsetCursor();
}

void MoveAndZoomWidget::mousePressEvent(QMouseEvent* event) {
  const Qt::Edges edges = kitvel::edgesOf(kitvel::hitTest(event->pos(), size()));
  if (!zoomEnabled_ || event->button() != Qt::LeftButton || edges == Qt::Edges()) {
    VyMoveWidget::mousePressEvent(event);
    return;
  }
  QWindow* window = windowHandle();
  if (window != nullptr && window->startSystemResize(edges)) return;
  resizing_ = edges;
  resizeStart_ = event->globalPos();
  startGeometry_ = geometry();
}

void MoveAndZoomWidget::mouseReleaseEvent(QMouseEvent* event) {
  resizing_ = {};
  VyMoveWidget::mouseReleaseEvent(event);
}

void MoveAndZoomWidget::mouseMoveEvent(QMouseEvent* event) {
  if (resizing_ != Qt::Edges()) {
    resizeByHand(event->globalPos());
    return;
  }
  if (event->buttons() == Qt::NoButton) showBorderCursor(event->pos());
  VyMoveWidget::mouseMoveEvent(event);
}

void MoveAndZoomWidget::leaveEvent(QEvent* event) {
  if (resizing_ == Qt::Edges()) unsetCursor();
  VyMoveWidget::leaveEvent(event);
}

void MoveAndZoomWidget::showBorderCursor(QPoint point) {
  if (!zoomEnabled_) return;
  const int code = kitvel::hitTest(point, size());
  if (code == kitvel::HitNowhere) {
    unsetCursor();
  } else {
    setCursor(kitvel::cursorOf(code));
  }
}

void MoveAndZoomWidget::resizeByHand(QPoint globalCursor) {
  // Measured from the press, not from the last move, so an edge held at a size limit meets the
  // cursor again when it comes back.
  const QPoint delta = globalCursor - resizeStart_;
  QRect target = startGeometry_;
  const QSize least = minimumSize().expandedTo(QSize(1, 1));
  const QSize most = maximumSize();
  if (resizing_ & Qt::LeftEdge) {
    // The right edge stays put. With x 100 and width 300, right() is 399; a drag of 50 gives width
    // 250 and left 399 - 250 + 1 = 150.
    const int width = qBound(least.width(), startGeometry_.width() - delta.x(), most.width());
    target.setLeft(startGeometry_.right() - width + 1);
  }
  if (resizing_ & Qt::RightEdge) {
    target.setWidth(qBound(least.width(), startGeometry_.width() + delta.x(), most.width()));
  }
  if (resizing_ & Qt::TopEdge) {
    const int height = qBound(least.height(), startGeometry_.height() - delta.y(), most.height());
    target.setTop(startGeometry_.bottom() - height + 1);
  }
  if (resizing_ & Qt::BottomEdge) {
    target.setHeight(qBound(least.height(), startGeometry_.height() + delta.y(), most.height()));
  }
  setGeometry(target);
}
