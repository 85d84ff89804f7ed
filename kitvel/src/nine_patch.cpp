/*
 * Paints a small source picture at any larger size by cutting it into three columns and three
 * rows. The corners keep their size and the middle bands stretch; the two tables pair target spans
 * with source spans.
 */
#include "kitvel/nine_patch.h"

#include <QPainter>

namespace kitvel {

namespace {
constexpr int kEdge = 10;  // left column and top row
constexpr int kBand = 9;   // the middle band that stretches
constexpr int kFar = kEdge + kBand;
}  // namespace

QPixmap composeNinePatch(QSize target, const QPixmap& source) {
  QPixmap result(target);
  result.fill(QColor(255, 255, 255, 0));
  const int sw = source.width();
  const int sh = source.height();
  // The far column and row need at least one pixel, so a source of 19 or less either way yields
  // the transparent pixmap.
  if (source.isNull() || sw <= kFar || sh <= kFar) return result;
  const int tw = target.width();
  const int th = target.height();
  // A source 30 wide has a far column of 11, so in a target of 100 it starts at 89 and the middle
  // band grows from 9 to 79.
  const int x0 = tw - (sw - kFar);
  const int y0 = th - (sh - kFar);
  const int columns[3][4] = {// target x, target width, source x, source width
                             {0, kEdge, 0, kEdge},
                             {kEdge, x0 - kEdge, kEdge, kBand},
                             {x0, tw - x0, kFar, sw - kFar}};
  const int rows[3][4] = {{0, kEdge, 0, kEdge}, {kEdge, y0 - kEdge, kEdge, kBand}, {y0, th - y0, kFar, sh - kFar}};
  QPainter painter(&result);
  for (const auto& row : rows) {
    for (const auto& column : columns) {
      painter.drawPixmap(QRect(column[0], row[0], column[1], row[1]), source,
                         QRect(column[2], row[2], column[3], row[3]));
    }
  }
  return result;
}

}  // namespace kitvel
