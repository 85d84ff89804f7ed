/*
 * Signals a button's loss of focus before Qt's own handling runs.
 */
#include "kitvel/event_push_button.h"

EventPushButton::EventPushButton(QWidget* parent) : QPushButton(parent) {}

void EventPushButton::focusOutEvent(QFocusEvent* event) {
  emit sigFocusOut();
  QPushButton::focusOutEvent(event);
}
