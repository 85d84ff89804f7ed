/*
 * Makes a label clickable, with separate signals for the press and the completed click, and gives
 * it a hand cursor and optional link styling on hover.
 */
#include "kitvel/vy_label.h"

#include <QKeyEvent>

VyLabel::VyLabel(QWidget* parent) : QLabel(parent) {}

void VyLabel::setBLinked(bool linked) { linked_ = linked; }

void VyLabel::mousePressEvent(QMouseEvent*) {
  pressed_ = true;
  emit sigClickLabel();
}

// Needs an earlier press on this label; the position of the release is not tested.
void VyLabel::mouseReleaseEvent(QMouseEvent*) {
  if (pressed_) emit customClick();
  pressed_ = false;
}

void VyLabel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Enter) emit customClick();
}

void VyLabel::enterEvent(QEvent* event) {
  QLabel::enterEvent(event);
  setCursor(Qt::PointingHandCursor);
  // linked_ is read only on entering and leaving, so a change by setBLinked() shows at the next
  // crossing.
  if (linked_) setStyleSheet(QStringLiteral("QLabel{text-decoration: underline;font: 12px;color:#37a0e8;}"));
}

void VyLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  setCursor(Qt::ArrowCursor);
  if (linked_) setStyleSheet(QStringLiteral("QLabel{font: 12px ;color:#37a0e8;}"));
}
