#include "kitvel/vy_input_controls.h"

#include <QKeyEvent>

namespace {

// Tab key presses go straight to the control's own key handler; every other event to the
// plain widget handling, past the control's own event step.
bool isTabPress(const QEvent* event) {
  return event->type() == QEvent::KeyPress && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Tab;
}

}  // namespace

VyLineEditEx::VyLineEditEx(QWidget* parent) : QLineEdit(parent) {}

bool VyLineEditEx::event(QEvent* event) {
  if (!isTabPress(event)) return QWidget::event(event);
  keyPressEvent(static_cast<QKeyEvent*>(event));
  return true;
}

void VyLineEditEx::mousePressEvent(QMouseEvent* event) { emit LineEditMousePressEvent(event); }

void VyLineEditEx::keyPressEvent(QKeyEvent* event) { emit LineEditKeyPressEvent(event); }

VyCheckBox::VyCheckBox(QWidget* parent) : QCheckBox(parent) {}

bool VyCheckBox::event(QEvent* event) {
  if (!isTabPress(event)) return QWidget::event(event);
  keyPressEvent(static_cast<QKeyEvent*>(event));
  return true;
}

VyRadioButton::VyRadioButton(QWidget* parent) : QRadioButton(parent) {}

bool VyRadioButton::event(QEvent* event) {
  if (!isTabPress(event)) return QWidget::event(event);
  keyPressEvent(static_cast<QKeyEvent*>(event));
  return true;
}
