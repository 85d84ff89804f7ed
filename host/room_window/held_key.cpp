/*
 * Puts off the end of a hold with a single-shot timer: release starts it, press stops it, and only
 * its timeout clears down_ and reports the key as up.
 */
#include "held_key.h"

HeldKey::HeldKey(QObject* parent) : QObject(parent) {
  up_.setSingleShot(true);
  up_.setInterval(kRepeatGapMs);
  connect(&up_, &QTimer::timeout, this, [this] {
    down_ = false;
    emit sig_held(false);
  });
}

void HeldKey::press(bool autoRepeat) {
  // Stopped before the check below, so a press 10 ms after a release continues the hold without a
  // signal.
  up_.stop();
  if (autoRepeat || down_) return;
  down_ = true;
  emit sig_held(true);
}

void HeldKey::release(bool autoRepeat) {
  if (!autoRepeat && down_) up_.start();
}
