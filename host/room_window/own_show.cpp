/*
 * Each setter stores its one fact and calls decide(), which works the answer out from all three
 * and emits sig_changed only when it differs from the last.
 */
#include "own_show.h"

#include "dorvant/thread_check.h"

OwnShow::OwnShow(quint64 me, QObject* parent) : QObject(parent), me_(me) {}

void OwnShow::setAnchor(quint64 anchorId) {
  anchor_ = anchorId;
  decide();
}

void OwnShow::setFirstOnMicrophone(quint64 userId) {
  first_ = userId;
  decide();
}

void OwnShow::setRole(UserRole role) {
  anchorRole_ = role == AnchorRole;
  decide();
}

void OwnShow::decide() {
  VY_ASSERT_THREAD(thread());
  // A me_ of 0 must not match the 0 that means no anchor or nobody on the microphone.
  const bool own = anchorRole_ || (me_ != 0 && (anchor_ == me_ || first_ == me_));
  if (own == own_) return;
  own_ = own;
  emit sig_changed(own_);
}
