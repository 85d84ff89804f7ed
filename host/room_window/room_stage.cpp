/*
 * Stores the anchor record and the head of the queue as they come, in either order, and judges
 * both anew after each. New state is stored before its signal goes out, so a slot that reads the
 * stage back sees it.
 */
#include "room_stage.h"

#include "dorvant/thread_check.h"

RoomStage::RoomStage(quint64 me, QObject* parent) : QObject(parent), me_(me) {}

void RoomStage::setAnchorRecord(quint64 anchorId, const QString& name) {
  record_ = anchorId;
  recordName_ = name;
  decide();
}

void RoomStage::setFirstOnMicrophone(quint64 userId, const QString& name) {
  first_ = userId;
  firstName_ = name;
  decide();
}

void RoomStage::decide() {
  VY_ASSERT_THREAD(thread());
  const QString name = first_ == 0 ? QString() : record_ == first_ ? recordName_ : firstName_;
  const bool own = me_ != 0 && first_ == me_;
  if (name != shownName_ || first_ != shownId_) {
    shownName_ = name;
    shownId_ = first_;
    emit sig_anchorChanged(first_, name);
  }
  if (own == own_) return;
  own_ = own;
  emit sig_ownChanged(own_);
}
