/*
 * Paints a shadow frame from nine cached pictures fitted to the widget's current size, and
 * provides a scroll area that leaves the mouse wheel to its parent.
 */
#include "kitvel/shadow_panels.h"

#include <QPainter>
#include <QWheelEvent>

#include "picture_cache.h"

CShadowEx::CShadowEx(QWidget* parent) : QWidget(parent) {}

void CShadowEx::paintEvent(QPaintEvent*) {
  constexpr int c = 20;  // corner size
  const int w = width();
  const int h = height();
  struct Piece {
    const char* picture;
    QRect target;
  };
  // Corners keep their size, edges stretch one way and the centre both ways. At 100 by 60 the
  // middle column is 60 wide and the middle row 20 high. The pieces meet without overlap from 40
  // by 40 upwards.
  const Piece pieces[] = {
      {":/image/vy_bg_shadow_top_l.png", {0, 0, c, c}},
      {":/image/vy_bg_shadow_middle_r-23.png", {0, c, c, h - 2 * c}},
      {":/image/vy_bg_shadow_bottom_l.png", {0, h - c, c, c}},
      {":/image/vy_bg_shadow_top_r.png", {w - c, 0, c, c}},
      {":/image/vy_bg_shadow_middle_r-25.png", {w - c, c, c, h - 2 * c}},
      {":/image/vy_bg_shadow_bottom_r.png", {w - c, h - c, c, c}},
      {":/image/vy_bg_shadow_top_m.png", {c, 0, w - 2 * c, c}},
      {":/image/vy_bg_shadow_bottom_m.png", {c, h - c, w - 2 * c, c}},
      {":/image/vy_bg_shadow_middle_m.png", {c, c, w - 2 * c, h - 2 * c}},
  };
  QPainter painter(this);
  for (const Piece& piece : pieces) {
    painter.drawPixmap(piece.target, kitvel::cachedPixmap(QString::fromLatin1(piece.picture)));
  }
}

CScrollArea::CScrollArea(QWidget* parent) : QScrollArea(parent) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("CScrollArea"));
  resize(400, 300);
  setWindowTitle(QStringLiteral("CScrollArea"));
}

// An ignored wheel event travels on to the parent widget, so an enclosing scroller moves instead
// of this area.
void CScrollArea::wheelEvent(QWheelEvent* event) { event->ignore(); }
