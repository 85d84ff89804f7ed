// Stretching a small framed picture to any size: fixed 10-pixel left column and top row,
// a 9-pixel middle band that stretches, and the rest of the source as the right column and
// bottom row. Pure; any thread that may paint on pixmaps (the UI thread).
#pragma once

#include <QPixmap>
#include <QSize>

#include "kitvel/kitvel_export.h"

namespace kitvel {

// A picture of `target` size composed from `source`; fully transparent when the source is
// empty or too small to cut.
KITVEL_EXPORT QPixmap composeNinePatch(QSize target, const QPixmap& source);

}  // namespace kitvel
