/*
 * Computes sizes and positions for a picture viewer without touching a widget: the first fit to
 * the screen, the next zoom step, and the window's geometry after a zoom. Results are plain values
 * the caller applies.
 */
#include "kitvel/pic_viewer_math.h"

#include <QtGlobal>

namespace kitvel {

namespace {

// What QPixmap::scaledToWidth and scaledToHeight give with Qt::FastTransformation.
QSize scaledToWidth(QSize size, int width) {
  return {width, qRound(size.height() * (static_cast<qreal>(width) / size.width()))};
}

QSize scaledToHeight(QSize size, int height) {
  return {qRound(size.width() * (static_cast<qreal>(height) / size.height())), height};
}

// One direction of a growing window: `start` and `length` become the new ones.
void clampGrowth(int curStart, int curLength, int screenLength, int& start, int& length) {
  // A window already touching or passing a screen edge keeps its old place and length in this
  // direction.
  if (curStart <= 0 || curStart + curLength >= screenLength) {
    start = curStart;
    length = curLength;
  }
  if (start <= 0) {
    // The part beyond the edge is cut off, not shifted: start -30 with length 700 becomes 0 and
    // 670.
    length += start;
    start = 0;
  }
  if (start + length >= screenLength) length = screenLength - start;
}

}  // namespace

PictureFit fitPictureToScreen(QSize picture, QSize screen) {
  PictureFit fit;
  // An empty picture gets the smallest window and returns before the divisions below.
  if (picture.isEmpty()) {
    fit.window = QSize(600, 400);
    return fit;
  }
  const int maxW = screen.width() - 20;
  const int maxH = screen.height() - 20;
  QSize fitted = picture;
  if (picture.width() + 4 > maxW) fitted = scaledToWidth(fitted, maxW - 4);
  if (picture.height() + 4 > maxH) fitted = scaledToHeight(fitted, maxH - 4);
  fit.fitted = fitted;
  // The fraction is dropped: a picture 4000 wide fitted to 1408 gives 35.
  fit.percent = static_cast<int>(fitted.width() / static_cast<float>(picture.width()) * 100);
  fit.window = dialogSizeForImage(fitted);
  return fit;
}

// A 500 by 500 image gives 600 by 504.
QSize dialogSizeForImage(QSize image) { return {qMax(image.width() + 4, 600), qMax(image.height() + 4, 400)}; }

int wheelZoomTarget(int percent, bool towardsUser) {
  // Rounds down to a multiple of ten. From 57 the wheel goes to 50 or 60, from 50 to 40 or 60; -1
  // means no further step.
  const int step = (percent / 10) * 10;
  if (towardsUser) {
    if (percent <= 10) return -1;
    return percent % 10 != 0 ? step : step - 10;
  }
  if (percent >= 500) return -1;
  return step + 10;
}

QRect zoomedWindowGeometry(const QRect& cur, const QSize& want, const QSize& screen) {
  // Half the change goes to either side, which keeps the centre: x 200 and width 600 growing to
  // 800 gives x 100.
  const int dx = (want.width() - cur.width()) / 2;
  const int dy = (want.height() - cur.height()) / 2;
  int x = cur.x() - dx;
  int y = cur.y() - dy;
  int w = want.width();
  int h = want.height();
  // Directions that shrink or stay equal are not clamped.
  if (want.width() > cur.width()) clampGrowth(cur.x(), cur.width(), screen.width(), x, w);
  if (want.height() > cur.height()) clampGrowth(cur.y(), cur.height(), screen.height(), y, h);
  return {x, y, w, h};
}

}  // namespace kitvel
