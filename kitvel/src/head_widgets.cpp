/*
 * Draws pictures cut to an ellipse with a coloured rim, as a button and as a label. Both store
 * their picture, ask for a repaint and leave the drawing to one shared helper, bypassing the base
 * class's own painting.
 */
#include "kitvel/head_widgets.h"

#include <QPainter>

#include "picture_cache.h"

namespace {

// The picture stretched to `scaled`, drawn as the ellipse about the widget's centre with
// radii (half size - inset), edged by `pen`.
void drawEllipticPicture(QWidget* widget, const QPixmap& picture, QSize scaled, const QPen& pen, int inset) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(pen);
  // Without a picture the brush stays empty and only the rim is drawn.
  if (!picture.isNull() && !scaled.isEmpty()) {
    painter.setBrush(QBrush(picture.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  }
  const int halfWidth = widget->width() / 2;
  const int halfHeight = widget->height() / 2;
  // The pen straddles the outline, so the inset keeps the rim inside: a 46-pixel button with inset
  // 3 has radius 20, and its rim reaches about 21.5 of the 23 available.
  painter.drawEllipse(QPoint(halfWidth, halfHeight), halfWidth - inset, halfHeight - inset);
}

}  // namespace

QHeadEllipseBtn::QHeadEllipseBtn(QWidget* parent) : QPushButton(parent) {
  setHeadPixmap(kitvel::cachedPixmap(QStringLiteral(":/Resources/pic_head.png")));
  setAttribute(Qt::WA_TranslucentBackground);
}

void QHeadEllipseBtn::setHeadPixmap(const QPixmap& picture) {
  head_ = picture;
  update();
}

QPixmap QHeadEllipseBtn::getHeadPixmap() const { return head_; }

void QHeadEllipseBtn::paintEvent(QPaintEvent*) {
  const QPen rim(QBrush(Qt::white), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
  drawEllipticPicture(this, head_, size(), rim, 3);
}

QHeadEllipseLabel::QHeadEllipseLabel(QWidget* parent) : QLabel(parent) {}

void QHeadEllipseLabel::setEillPixmap(const QPixmap& picture, const QColor& rimColor, int rimWidth) {
  picture_ = picture;
  rimColor_ = rimColor;
  rimWidth_ = rimWidth;
  update();
}

void QHeadEllipseLabel::paintEvent(QPaintEvent*) {
  const QPen rim(QBrush(rimColor_), rimWidth_, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
  // At width 100 and rim 4 the picture is 96 wide, which is where the ellipse ends on the right.
  drawEllipticPicture(this, picture_, size() - QSize(rimWidth_, rimWidth_), rim, rimWidth_);
}
