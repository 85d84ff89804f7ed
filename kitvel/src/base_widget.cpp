/*
 * Paints a frameless window with a coloured band and rounded outline, lets a left-button drag move
 * it, and recuts its mask at each resize with the radius the outline uses.
 */
#include "kitvel/base_widget.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "rounded_frame.h"

namespace {
constexpr qreal kRadius = 5;
constexpr int kBandHeight = 33;
}  // namespace

BaseWidget::BaseWidget(QWidget* parent) : QWidget(parent) {
  setWindowFlags(Qt::FramelessWindowHint);
  setWindowIcon(QIcon(QStringLiteral(":/Vy.png")));
}

void BaseWidget::setTopColor(QColor color) { topColor_ = color; }

void BaseWidget::mousePressEvent(QMouseEvent* event) {
  if (event->buttons() != Qt::LeftButton) return;
  dragging_ = true;
  // The grab point stays under the cursor: pressing at (500, 300) with the window at (400, 250)
  // stores (100, 50), which each move subtracts again.
  dragOffset_ = event->globalPos() - pos();
}

void BaseWidget::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void BaseWidget::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) move(event->globalPos() - dragOffset_);
}

void BaseWidget::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    painter.fillRect(QRect(1, 1, width() - 2, kBandHeight), topColor_);
    kitvel::drawRoundedOutline(painter, size(), kRadius);
  }
  QWidget::paintEvent(event);
}

void BaseWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  setMask(kitvel::roundedMask(size(), kRadius));
}
