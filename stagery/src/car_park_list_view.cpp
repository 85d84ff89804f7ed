/*
 * Keeps the room's car owners in two maps that hold the same records, byId_ by user id and byKey_
 * by a display-order key. Room agent signals add, refresh or remove an owner in both maps, then
 * listeners hear of it through updateCarPark, carLeave and a count sent over the shared signal
 * hub. Leaving the channel empties both maps.
 */
#include "stagery/car_park_list_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "poolrix/shared_view_sig_sender.h"

CarParkListView::CarParkListView(QObject* parent) : QObject(parent), hub_(SharedViewSigSender::instance()) {
  if (RoomAgent* rooms = VyClient::instance()->getRoomAgent()) {
    connect(rooms, &RoomAgent::sig_updateHaveCarAudiences, this, &CarParkListView::slot_updateHaveCarAudiences);
    connect(rooms, &RoomAgent::sig_carLeave, this, &CarParkListView::slot_carLeave);
  }
  connect(hub_, &SharedViewSigSender::sig_exitChannel, this, &CarParkListView::slot_exitChannel);
}

CarParkListView::~CarParkListView() = default;

void CarParkListView::getHaveCarUserMap(QMap<quint64, SHOW_USER_INFO>& out) { out = byId_; }

void CarParkListView::getHaveCarSortUserMap(QMap<QString, SHOW_USER_INFO>& out) { out = byKey_; }

QString CarParkListView::generateCarSortKey(SHOW_USER_INFO info) {
  // Higher levels give smaller leading digits, so the map's ascending order lists them first:
  // noble 6, vip 2 and number 1005 give "251005", while noble 7 starts with "1". The number keeps
  // owners of equal levels apart.
  return QString::number(8 - info.nobleLevel) + QString::number(7 - info.vipLevel) + QString::number(info.vyNum);
}

void CarParkListView::reportCount() { emit hub_->updateCarCount(byKey_.size()); }

void CarParkListView::slot_updateHaveCarAudiences(QVariant HaveCarAudiencesInfo) {
  VY_ASSERT_THREAD(thread());
  if (HaveCarAudiencesInfo.canConvert<SHOW_USER_INFO>()) {
    const SHOW_USER_INFO owner = HaveCarAudiencesInfo.value<SHOW_USER_INFO>();
    const QString key = generateCarSortKey(owner);
    const auto filed = byId_.constFind(owner.userId);
    if (filed != byId_.cend()) {
      // The key depends on the levels, so a changed level would leave the owner listed twice
      // unless the entry under the old key goes first.
      const QString oldKey = generateCarSortKey(*filed);
      if (oldKey != key) {
        byKey_.remove(oldKey);
        emit carLeave(owner.userId, oldKey);
      }
    }
    byId_.insert(owner.userId, owner);
    byKey_.insert(key, owner);
    emit updateCarPark(owner.userId, key);
  }
  reportCount();
}

void CarParkListView::slot_carLeave(quint64 nUserId) {
  VY_ASSERT_THREAD(thread());
  const auto filed = byId_.find(nUserId);
  if (filed != byId_.end()) {
    // The key is taken before the erase, which invalidates the iterator.
    const QString key = generateCarSortKey(*filed);
    byId_.erase(filed);
    byKey_.remove(key);
    emit carLeave(nUserId, key);
  }
  reportCount();
}

void CarParkListView::slot_exitChannel() {
  VY_ASSERT_THREAD(thread());
  byId_.clear();
  byKey_.clear();
}
