// The picture viewer's size rules as plain functions: fitting a picture to the screen, the
// wheel's zoom steps and the window geometry for a zoom. Sizes follow Qt's fast scaling.
#pragma once

#include <QRect>
#include <QSize>

#include "kitvel/kitvel_export.h"

namespace kitvel {

struct PictureFit {
  QSize fitted;     // the picture reduced to the screen (unchanged when it fits)
  int percent = 0;  // fitted width as a truncated percentage of the picture's width
  QSize window;     // the fitted picture plus a 2 px border, at least 600 x 400
};

// Reduces `picture` to fit the available `screen` size less 20 px, keeping a 2 px border:
// first the width, then the height. An empty picture fits at 0 %.
PictureFit KITVEL_EXPORT fitPictureToScreen(QSize picture, QSize screen);

// The window size for a picture displayed at `image`: 2 px border, at least 600 x 400.
QSize KITVEL_EXPORT dialogSizeForImage(QSize image);

// The percentage one wheel step leads to from `percent` (multiples of 10 from 10 to 500), or
// -1 when the wheel does nothing there.
int KITVEL_EXPORT wheelZoomTarget(int percent, bool towardsUser);

// `cur` grown or shrunk to `want` about its centre; growth stops at the screen's sides and a
// window already touching a side does not grow that way.
QRect KITVEL_EXPORT zoomedWindowGeometry(const QRect& cur, const QSize& want, const QSize& screen);

}  // namespace kitvel
