// Reads a PNG straight to a smaller size, one row at a time, so that a picture far larger than
// memory (a small file that claims 60000 x 60000 pixels) never has its full size allocated.
#pragma once

#include <QImage>
#include <QSize>

#include "kitvel/kitvel_export.h"

class QIODevice;

namespace kitvel {

// Decodes the PNG that `device` holds, from its current position, to `size` (kept within the
// picture's own size). Each pixel of the result averages an even grid of at most 4 x 4 samples
// of its box of the picture, alpha-weighted. An interlaced picture is read from its first pass
// only (every eighth pixel each way). Memory stays at the result plus a row or two. Returns a
// null image for anything libpng cannot read (not a PNG, truncated, corrupt).
QImage KITVEL_EXPORT readScaledPng(QIODevice& device, QSize size);

}  // namespace kitvel
