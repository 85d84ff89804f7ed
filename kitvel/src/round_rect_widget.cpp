/*
 * Paints a rounded outline and, on each resize, clips the widget to the same shape, until
 * removeOutline() turns both off; one radius serves both so that they agree.
 */
#include "kitvel/round_rect_widget.h"

#include <QPainter>

#include "rounded_frame.h"

namespace {
constexpr qreal kRadius = 4;
}

RoundRectWidget::RoundRectWidget(QWidget* parent) : QWidget(parent) {}

void RoundRectWidget::removeOutline() { outline_ = false; }

void RoundRectWidget::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!outline_) return;
  QPainter painter(this);
  kitvel::drawRoundedOutline(painter, size(), kRadius);
}

void RoundRectWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (outline_) setMask(kitvel::roundedMask(size(), kRadius));
}
