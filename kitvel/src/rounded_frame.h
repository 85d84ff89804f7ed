// The rounded shape of frameless windows: the mask that clips them and the outline drawn on
// their edge. UI thread.
#pragma once

#include <QRegion>
#include <QSize>

class QPainter;

namespace kitvel {

// A region of the rounded rectangle at (0, 0) of the given size, from its fill polygon with
// the odd-even rule.
QRegion roundedMask(QSize size, qreal radius);

// The rounded outline over (0, 0, size) in the painter's pen, antialiased, without a brush.
void drawRoundedOutline(QPainter& painter, QSize size, qreal radius);

}  // namespace kitvel
