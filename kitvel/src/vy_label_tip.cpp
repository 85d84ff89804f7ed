/*
 * Shows a caller's widget as a tip while the cursor is over a label or a progress bar. Both
 * forward enter and leave events to their TipPlacement, which positions the tip and then shows it,
 * or hides it. They differ in TIP_DEFAULT: the progress bar brings the tip to the cursor, the
 * label leaves it where it is.
 */
#include "kitvel/vy_label_tip.h"

#include <QCursor>

namespace kitvel {

void TipPlacement::set(bool on, QWidget* tip, EDIRECTION direction, QPoint fixedPoint) {
  on_ = on;
  // Switching off keeps the stored widget and placement, but enter() and leave() then ignore them.
  if (!on) return;
  tip_ = tip;
  direction_ = direction;
  fixedPoint_ = fixedPoint;
}

void TipPlacement::enter(bool followCursorByDefault) {
  // Tested on entering and leaving, because set() also accepts a null widget.
  if (!on_ || tip_.isNull()) return;
  const QPoint cursor = QCursor::pos();
  switch (direction_) {
    // Cursor coordinates are global, so the tip should be a top-level window. With the cursor at
    // (200, 100) and a tip 40 high, it moves to (195, 60) and ends just above the cursor.
    case TIP_ABOVE: tip_->move(cursor.x() - 5, cursor.y() - tip_->height()); break;
    case TIP_BELOW: tip_->move(cursor.x(), cursor.y() + 5); break;
    case TIP_FIXED: tip_->move(fixedPoint_); break;
    case TIP_DEFAULT:
      if (followCursorByDefault) tip_->move(cursor);
      break;
  }
  // Shown only after the move, so it does not flash at its old place. With showTip_ off the tip is
  // still moved but not shown.
  if (showTip_ && tip_->isHidden()) tip_->show();
}

void TipPlacement::leave() {
  if (on_ && !tip_.isNull()) tip_->hide();
}

}  // namespace kitvel

namespace {

QString hexColour(const QColor& color) {
  // Alpha is dropped: QColor(55, 160, 232) gives #37A0E8.
  return QString::asprintf("#%02X%02X%02X", color.red(), color.green(), color.blue());
}

}  // namespace

VyLabelTip::VyLabelTip(QWidget* parent) : QLabel(parent) {}

void VyLabelTip::setTipWidget(bool on, QWidget* tip, EDIRECTION direction, QPoint fixedPoint) {
  tip_.set(on, tip, direction, fixedPoint);
}

void VyLabelTip::setShowTipWidget(bool show) { tip_.setShowTip(show); }

void VyLabelTip::setIndex(int index) { index_ = index; }

void VyLabelTip::setLabelType(int type) { labelType_ = type; }

void VyLabelTip::setBgColor(const QColor& color) {
  // setStyleSheet() replaces the whole sheet, so of this and setTextColor() the last call wins.
  setStyleSheet(color.isValid() ? QStringLiteral("background-color:%1;").arg(hexColour(color))
                                : QStringLiteral("background:transparent;"));
}

void VyLabelTip::setTextColor(const QColor& color) {
  if (!color.isValid()) return;
  setStyleSheet(QStringLiteral("background:transparent; color:%1;").arg(hexColour(color)));
}

void VyLabelTip::setFontSize(int pixelSize, bool bold) {
  QFont font(QStringLiteral("微软雅黑"));
  font.setBold(bold);
  font.setPixelSize(pixelSize);
  setFont(font);
}

void VyLabelTip::mousePressEvent(QMouseEvent* event) {
  emit clicked();
  QLabel::mousePressEvent(event);
}

void VyLabelTip::mouseReleaseEvent(QMouseEvent* event) {
  emit vyClicked(index_);
  QLabel::mouseReleaseEvent(event);
}

void VyLabelTip::enterEvent(QEvent* event) {
  tip_.enter(false);
  QLabel::enterEvent(event);
}

void VyLabelTip::leaveEvent(QEvent* event) {
  tip_.leave();
  QLabel::leaveEvent(event);
}

VyProgressBar::VyProgressBar(QWidget* parent) : QProgressBar(parent) {}

void VyProgressBar::setTipWidget(bool on, QWidget* tip, EDIRECTION direction, QPoint fixedPoint) {
  tip_.set(on, tip, direction, fixedPoint);
}

void VyProgressBar::setShowTipWidget(bool show) { tip_.setShowTip(show); }

void VyProgressBar::enterEvent(QEvent* event) {
  tip_.enter(true);
  QProgressBar::enterEvent(event);
}

void VyProgressBar::leaveEvent(QEvent* event) {
  tip_.leave();
  QProgressBar::leaveEvent(event);
}
