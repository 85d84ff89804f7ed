/*
 * Paints the current skin's colour and, over it, its picture if there is one; setSkin stores both
 * and asks for a repaint.
 */
#include "skin_backdrop.h"

#include <QPainter>

namespace {

constexpr qreal kPictureOpacity = 0.35;
const QColor kNoSkin(0xee, 0xf1, 0xf6);

}  // namespace

SkinBackdrop::SkinBackdrop(QWidget* parent) : QWidget(parent), colour_(kNoSkin) {
  setObjectName(QStringLiteral("skinBackdrop"));
}

void SkinBackdrop::setSkin(const SkinData& skin) {
  picture_ = skin.getHasBigSkin() ? QPixmap(skin.getBigSkinPath()) : QPixmap();
  colour_ = skin.getBgColorEx().isValid() ? skin.getBgColorEx() : kNoSkin;
  update();
}

void SkinBackdrop::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), colour_);
  if (picture_.isNull()) return;
  // The picture covers the body, cut to its shape from the middle.
  const QSize covering = picture_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
  const QRect target(QPoint((width() - covering.width()) / 2, (height() - covering.height()) / 2), covering);
  painter.setOpacity(kPictureOpacity);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(target, picture_);
}
