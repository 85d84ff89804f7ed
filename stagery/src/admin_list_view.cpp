/*
 * Keeps the list of a room's managers, as records in managers_ and as list items filed by user id
 * in the ledger and by sort key in byKey_. The room agent's signals drive it: a full answer
 * rebuilds the list, while later pushes, changes and departures touch one user. mutex_ guards the
 * three containers, and insertChannelManageInfo, rekey and takeItem lock it themselves, so the
 * slots close their own locked block before calling them. The view's signals go out after that,
 * with the lock released.
 */
#include "stagery/admin_list_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/records/rear_light.h"
#include "dorvant/records/room_converted_records.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "item_ledger.h"
#include "list_item_roles.h"

#include <QStandardItem>

namespace {

// The lowest manage level that counts as a manager: 3 is kept, 2 is not.
constexpr int kLowestManager = 3;

// The extra information's levels, each unless it holds JSON null.
void applyExtraInfo(SHOW_USER_INFO& info, const QString& text) {
  const QJsonObject extra = rearLightObject(text);
  // A level found here overwrites the one taken from the message, so callers set vipLevel first;
  // when rearLightLevel gives nothing, the caller's value stays.
  if (const auto vip = rearLightLevel(extra, "viplevel")) info.vipLevel = *vip;
  if (const auto noble = rearLightLevel(extra, "noblelevel")) info.nobleLevel = *noble;
  if (const auto anchor = rearLightLevel(extra, "anchortype")) info.anchorType = *anchor;
}

}  // namespace

AdminListView::AdminListView(QObject* parent)
    : QObject(parent), rooms_(VyClient::instance()->getRoomAgent()), items_(std::make_unique<ItemLedger>()) {
  if (rooms_ == nullptr) return;
  connect(rooms_, &RoomAgent::sig_onGetChannelManager, this, &AdminListView::slot_onGetChannelManager);
  connect(rooms_, &RoomAgent::sig_onNotifyChannelManageUserInfo, this,
          &AdminListView::slot_onNotifyChannelManageUserInfo);
  connect(rooms_, &RoomAgent::sig_audienceLeave, this, &AdminListView::slot_channelManageUserLeave);
  connect(rooms_, &RoomAgent::sig_audienceModify, this, &AdminListView::slot_audienceModify);
  // The agent declares sig_updateAdmins twice; the managers come with the record.
  connect(rooms_, qOverload<QVariant>(&RoomAgent::sig_updateAdmins), this, &AdminListView::slot_updateAdmins);
}

AdminListView::~AdminListView() = default;

void AdminListView::getChannelManagerRequest() {
  if (rooms_ != nullptr) emit rooms_->getChannelManager();
}

void AdminListView::getAdmins(QMap<qint64, QStandardItem*>& out) {
  QMutexLocker lock(&mutex_);
  out.clear();
  const QMap<quint64, QStandardItem*> items = items_->handOutAll();
  // Ids are unsigned in the ledger and signed in this map; the cast keeps the bits, so setAdmins
  // can turn them back into the same ids.
  for (auto item = items.cbegin(); item != items.cend(); ++item) out.insert(static_cast<qint64>(item.key()), *item);
}

void AdminListView::setAdmins(QMap<qint64, QStandardItem*>& admins) {
  QMutexLocker lock(&mutex_);
  items_->forgetAll();
  for (auto item = admins.cbegin(); item != admins.cend(); ++item)
    items_->adopt(static_cast<quint64>(item.key()), *item);
}

void AdminListView::clearList() {
  QMutexLocker lock(&mutex_);
  // The three are emptied together: an entry left in byKey_ would point at an item the ledger has
  // already forgotten.
  items_->forgetAll();
  byKey_.clear();
  managers_.clear();
}

QString AdminListView::generateSortKey(SHOW_USER_INFO info) {
  // Level 4, name "Ann", noble 2, vip 1 and id 77 give "4Ann21_77". The id at the end keeps two
  // users with the same name and levels apart.
  return QString::number(info.manageLevel) + info.nickName + QString::number(info.nobleLevel) +
         QString::number(info.vipLevel) + QLatin1Char('_') + QString::number(static_cast<qint64>(info.userId));
}

void AdminListView::insertChannelManageInfo(SHOW_USER_INFO info) {
  QMutexLocker lock(&mutex_);
  // A user listed already keeps the old item and record; a changed record has to go through rekey
  // instead.
  if (items_->contains(info.userId)) return;
  const QString key = generateSortKey(info);
  auto* item = new QStandardItem;
  // The item carries its own key, which is how rekey and takeItem later find its entry in byKey_.
  item->setData(key, kSortKeyRole);
  item->setData(QVariant::fromValue(info), kRecordRole);
  item->setSizeHint(kAudienceItemSize);
  items_->file(info.userId, item);
  byKey_.insert(key, item);
}

void AdminListView::insertChannelManageMap(QMap<qint64, SHOW_USER_INFO> managers) {
  // Outside a room nothing is filed and no signal is sent. Inside one, a single signal follows the
  // whole map, even an empty one.
  if (rooms_ == nullptr || !rooms_->isInRoom()) return;
  for (const SHOW_USER_INFO& info : qAsConst(managers)) insertChannelManageInfo(info);
  emit sig_updateChannelManage();
}

void AdminListView::rekey(QStandardItem* item, const SHOW_USER_INFO& info) {
  QMutexLocker lock(&mutex_);
  // Read before the new key is written over it; otherwise the old entry in byKey_ could no longer
  // be found.
  const QString oldKey = item->data(kSortKeyRole).toString();
  item->setData(QVariant::fromValue(info), kRecordRole);
  const QString key = generateSortKey(info);
  item->setData(key, kSortKeyRole);
  // Removed before the insert, because a change outside the key, such as gender, leaves both keys
  // equal and the reverse order would drop the fresh entry.
  byKey_.remove(oldKey);
  byKey_.insert(key, item);
}

QStandardItem* AdminListView::takeItem(qint64 userId) {
  QMutexLocker lock(&mutex_);
  bool handedBefore = false;
  QStandardItem* item = items_->take(static_cast<quint64>(userId), &handedBefore);
  if (item != nullptr) byKey_.remove(item->data(kSortKeyRole).toString());
  return item;
}

void AdminListView::slot_onGetChannelManager(QVariant res, int /*cseq*/, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(thread());
  // The old list goes before the answer is looked at. A failed answer therefore carries on with an
  // empty map, and one for another channel stops with the list empty.
  clearList();
  if (err_no == 0 && res.canConvert<GetChannelManagerResponse>()) {
    const GetChannelManagerResponse answer = res.value<GetChannelManagerResponse>();
    CHANNEL_INFO channel;
    if (rooms_ != nullptr) rooms_->getCurrentChannelInfo(channel);
    if (answer._channel_id != channel.channelId) return;
    // The count field, but never past the entries that came.
    const int count = qMin(answer.count, answer.manage_list.size());
    for (int i = 0; i < count; ++i) {
      const ChannelManageUserInfo& entry = answer.manage_list.at(i);
      SHOW_USER_INFO info;
      info.userId = entry._uid;
      // Going through quint32 keeps the low 32 bits of the field.
      info.vipLevel = static_cast<int>(static_cast<quint32>(entry._vip_lvl));
      info.gender = entry._gender;
      info.manageLevel = static_cast<int>(entry._channel_manage_level);
      info.nickName = entry._calias.trimmed();
      applyExtraInfo(info, entry._icontail);
      if (info.manageLevel >= kLowestManager) {
        QMutexLocker lock(&mutex_);
        managers_.insert(static_cast<qint64>(info.userId), info);
      }
    }
  }
  QMap<qint64, SHOW_USER_INFO> managers;
  {
    QMutexLocker lock(&mutex_);
    // Copied under the lock, since insertChannelManageMap runs without it and each insert takes it
    // anew.
    managers = managers_;
  }
  insertChannelManageMap(managers);
}

void AdminListView::slot_onNotifyChannelManageUserInfo(QVariant res, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !res.canConvert<ChannelManageUserInfoNotify>()) return;
  const ChannelManageUserInfoNotify push = res.value<ChannelManageUserInfoNotify>();
  SHOW_USER_INFO info;
  info.userId = push._uid;
  info.vipLevel = static_cast<int>(static_cast<quint32>(push._vip_lvl));
  info.gender = static_cast<int>(push._gender);
  info.manageLevel = static_cast<int>(push._channel_manage_level);
  applyExtraInfo(info, push._icontail);
  info.nickName = push._calias.trimmed();
  // A name of blanks only is empty after trimming, so the user's number stands in for it.
  if (info.nickName.isEmpty()) info.nickName = QString::number(static_cast<qint64>(push._vyid));
  if (info.manageLevel < kLowestManager) return;
  QMutexLocker lock(&mutex_);
  managers_.insert(static_cast<qint64>(info.userId), info);
}

void AdminListView::slot_channelManageUserLeave(qulonglong nUserId) {
  VY_ASSERT_THREAD(thread());
  const qint64 userId = static_cast<qint64>(nUserId);
  {
    QMutexLocker lock(&mutex_);
    managers_.remove(userId);
  }
  // Taking the item out and signalling depend on there being one: a manager who has a record but
  // no item leaves without a signal.
  if (QStandardItem* item = takeItem(userId)) emit sig_channelManageUserLeave(nUserId, item);
}

void AdminListView::slot_audienceModify(qulonglong nUserid) {
  VY_ASSERT_THREAD(thread());
  const qint64 userId = static_cast<qint64>(nUserid);
  SHOW_USER_INFO info;
  if (rooms_ != nullptr) rooms_->getAudienceInfo(info, nUserid);
  bool managed = false;
  QStandardItem* item = nullptr;
  {
    QMutexLocker lock(&mutex_);
    // Whether the user was a manager is read before the map changes, since the branches below
    // compare the old state with the new level. From unlisted to level 3 adds an item, from listed
    // to level 2 takes it out, and listed at level 4 re-keys it.
    managed = managers_.contains(userId);
    item = items_->item(nUserid);
    if (!managed && info.manageLevel >= kLowestManager) managers_.insert(userId, info);
    if (managed && info.manageLevel < kLowestManager) managers_.remove(userId);
  }
  if (!managed) {
    if (info.manageLevel < kLowestManager) return;
    insertChannelManageInfo(info);
    emit sig_updateChannelManage();
  } else if (info.manageLevel < kLowestManager) {
    if (QStandardItem* left = takeItem(userId)) emit sig_channelManageUserLeave(nUserid, left);
  } else if (item != nullptr) {
    rekey(item, info);
    emit sig_updateChannelManage();
  }
}

void AdminListView::slot_updateAdmins(QVariant res) {
  VY_ASSERT_THREAD(thread());
  if (!res.canConvert<SHOW_USER_INFO>()) return;
  const SHOW_USER_INFO info = res.value<SHOW_USER_INFO>();
  const qint64 userId = static_cast<qint64>(info.userId);
  QStandardItem* item = nullptr;
  bool listed = false;
  {
    QMutexLocker lock(&mutex_);
    // The record comes whole with the signal, so the agent is not asked for it; insert replaces an
    // older record of the same user.
    managers_.insert(userId, info);
    listed = items_->contains(info.userId);
    item = items_->item(info.userId);
  }
  if (!listed)
    insertChannelManageInfo(info);
  else if (item != nullptr)
    rekey(item, info);
  emit sig_updateChannelManage();
}
