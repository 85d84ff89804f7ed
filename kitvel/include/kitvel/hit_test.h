// Where a point lies on a frameless window's border: the codes the desktop's hit test uses,
// and the edges and cursor each code stands for. Pure functions; any thread.
#pragma once

#include <QPoint>
#include <QSize>
#include <Qt>

#include "kitvel/kitvel_export.h"

namespace kitvel {

enum HitCode : int {
  HitNowhere = 0,
  HitCaption = 2,
  HitLeft = 10,
  HitRight = 11,
  HitTop = 12,
  HitTopLeft = 13,
  HitTopRight = 14,
  HitBottom = 15,
  HitBottomLeft = 16,
  HitBottomRight = 17,
};

// The border code for a point in window coordinates: a 3-pixel band at the left and top
// edges, 2 pixels at the right and bottom; HitNowhere inside.
KITVEL_EXPORT int hitTest(QPoint point, QSize size);

// The window edges a border code resizes; none for other codes.
KITVEL_EXPORT Qt::Edges edgesOf(int code);

// The resize cursor shown over a border code; the arrow elsewhere.
KITVEL_EXPORT Qt::CursorShape cursorOf(int code);

}  // namespace kitvel
