/*
 * Turns a size and a corner radius into a clip region or a painted outline over the same
 * rectangle.
 */
#include "rounded_frame.h"

#include <QPainter>
#include <QPainterPath>

namespace kitvel {

QRegion roundedMask(QSize size, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, size.width(), size.height()), radius, radius, Qt::AbsoluteSize);
  // QRegion takes integer polygons, so the curves are flattened and their points rounded.
  return QRegion(path.toFillPolygon().toPolygon(), Qt::OddEvenFill);
}

void drawRoundedOutline(QPainter& painter, QSize size, qreal radius) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), radius, radius, Qt::AbsoluteSize);
}

}  // namespace kitvel
