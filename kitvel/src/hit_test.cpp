/*
 * Sorts a point in a window into one of eight border zones or none, and maps that code to the
 * edges to resize and to the cursor to show. Both mappings fall back to a neutral value for other
 * codes.
 */
#include "kitvel/hit_test.h"

namespace kitvel {

namespace {
constexpr int kBand = 3;
}

// Corners are tested before sides, because a corner point passes the side tests too. At width 100,
// x from 0 to 2 is the left band and x from 98 the right one.
int hitTest(QPoint point, QSize size) {
  const int x = point.x();
  const int y = point.y();
  const int right = size.width() - kBand;
  const int bottom = size.height() - kBand;
  const bool left = x < kBand;
  const bool top = y < kBand;
  const bool pastRight = x > right;
  const bool pastBottom = y > bottom;
  if (left && top) return HitTopLeft;
  if (pastRight && top) return HitTopRight;
  if (left && pastBottom) return HitBottomLeft;
  if (pastRight && pastBottom) return HitBottomRight;
  if (left) return HitLeft;
  if (pastRight) return HitRight;
  if (top) return HitTop;
  if (pastBottom) return HitBottom;
  return HitNowhere;
}

Qt::Edges edgesOf(int code) {
  switch (code) {
    case HitLeft: return Qt::LeftEdge;
    case HitRight: return Qt::RightEdge;
    case HitTop: return Qt::TopEdge;
    case HitBottom: return Qt::BottomEdge;
    case HitTopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case HitTopRight: return Qt::TopEdge | Qt::RightEdge;
    case HitBottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case HitBottomRight: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
  }
}

Qt::CursorShape cursorOf(int code) {
  switch (code) {
    case HitLeft:
    case HitRight: return Qt::SizeHorCursor;
    case HitTop:
    case HitBottom: return Qt::SizeVerCursor;
    case HitTopLeft:
    case HitBottomRight: return Qt::SizeFDiagCursor;
    case HitTopRight:
    case HitBottomLeft: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace kitvel
