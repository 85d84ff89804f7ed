/*
 * Keeps the room's VIP box: one entry per user, highest noble level first. Room agent signals add,
 * replace or remove entries on the shared third thread, and leaving the channel empties the list.
 * The list is guarded by a mutex because getVipBoxList may be called from another thread. Changes
 * made by the agent's signals are followed by sig_updateVipUsers, which carries no data, so
 * listeners then fetch a copy with getVipBoxList.
 */
#include "stagery/vip_box_list_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/records/room_converted_records.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "poolrix/shared_view_sig_sender.h"
#include "poolrix/view_thread_factory.h"
#include "room_list_rules.h"

#include <algorithm>

namespace {

// A VIP list entry or a noble push as a box entry: the user number whole, not cut to 32 bits.
template <typename Source>
SHOW_USER_INFO boxEntryOf(const Source& source) {
  SHOW_USER_INFO info;
  info.userId = source._uid;
  info.nobleLevel = static_cast<int>(source._noble_level);
  info.vyNum = source._vyid;
  info.nickName = shownNickname(source._calias, QString::number(source._vyid));
  return info;
}

}  // namespace

// The parent is left unused because Qt cannot move an object that has one to another thread, and
// this view belongs on the third thread.
VipBoxListView::VipBoxListView(QObject* /*parent*/)
    : QObject(nullptr), rooms_(VyClient::instance()->getRoomAgent()), users_(VyClient::instance()->getUserInfoAgent()) {
  if (rooms_ != nullptr) {
    connect(rooms_, &RoomAgent::sig_onGetVipUsers, this, &VipBoxListView::slot_onGetVipUsers);
    connect(rooms_, &RoomAgent::sig_onNotifySetNoble, this, &VipBoxListView::slot_onNotifySetNoble);
    connect(rooms_, &RoomAgent::sig_updateVipBox, this, &VipBoxListView::slot_updateVipBox);
    connect(rooms_, &RoomAgent::sig_audienceLeave, this, &VipBoxListView::slot_audienceLeave);
  }
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::sig_exitChannel, this,
          &VipBoxListView::slot_exitChannel);
  // Connects made before this still deliver on the third thread, since Qt's default connection
  // looks at the receiver's thread when the signal is emitted.
  ViewThreadFactory::adopt(this, ViewThreadFactory::getThirdThread());
}

VipBoxListView::~VipBoxListView() = default;

void VipBoxListView::getVipBoxList(QList<SHOW_USER_INFO>& out) {
  QMutexLocker lock(&mutex_);
  out = list_;
}

// The comparison has to stay strict: std::sort requires that neither of two equal levels comes
// before the other, which ">=" would break.
bool VipBoxListView::vipBoxListSort(SHOW_USER_INFO a, SHOW_USER_INFO b) { return a.nobleLevel > b.nobleLevel; }

// Adds the user or replaces the old entry, then sorts again. The caller must hold mutex_. If users
// 1, 2 and 3 have levels 5, 3 and 1 and user 3 arrives with level 4, the old entry goes and the
// order becomes 1, 3, 2. Users of equal level may change places, as std::sort does not keep their
// order.
void VipBoxListView::insert(const SHOW_USER_INFO& info) {
  const auto listed = std::find_if(list_.begin(), list_.end(),
                                   [&info](const SHOW_USER_INFO& entry) { return entry.userId == info.userId; });
  if (listed != list_.end()) list_.erase(listed);
  list_.append(info);
  std::sort(list_.begin(), list_.end(), &VipBoxListView::vipBoxListSort);
}

void VipBoxListView::slot_onGetVipUsers(QVariant res, int /*cseq*/, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  if (err_no != 0 || !res.canConvert<GetVipUsersResponse>()) return;
  const GetVipUsersResponse answer = res.value<GetVipUsersResponse>();
  CHANNEL_INFO channel;
  if (rooms_ != nullptr) rooms_->getCurrentChannelInfo(channel);
  // An answer can arrive after the user has moved to another channel; its users must not be mixed
  // into the present room's box.
  if (answer._channel_id != channel.channelId) return;
  const int count = entriesToRead(answer.count, answer.vip_user);
  {
    QMutexLocker lock(&mutex_);
    // The answer is merged in: users already in the box who are not in the answer stay.
    for (int i = 0; i < count; ++i) insert(boxEntryOf(answer.vip_user.at(i)));
  }
  // Sent after the lock is released, so a directly connected listener can call getVipBoxList,
  // which takes the same mutex. The other slots keep this order too.
  emit sig_updateVipUsers();
}

void VipBoxListView::slot_onNotifySetNoble(QVariant res, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  if (err_no != 0 || !res.canConvert<SetNobleNotify>()) return;
  const SetNobleNotify push = res.value<SetNobleNotify>();
  {
    QMutexLocker lock(&mutex_);
    insert(boxEntryOf(push));
  }
  emit sig_updateVipUsers();
  // The signed-in user's own record, changed under the user agent's lock: read and written
  // back from here, it would undo a change made meanwhile on another thread.
  if (users_ != nullptr && push._uid == users_->getCurrentUserId())
    users_->setCurrentUserNobleLevel(static_cast<int>(push._noble_level));
}

void VipBoxListView::slot_updateVipBox(QVariant res) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  if (!res.canConvert<SHOW_USER_INFO>()) return;
  {
    QMutexLocker lock(&mutex_);
    insert(res.value<SHOW_USER_INFO>());
  }
  emit sig_updateVipUsers();
}

void VipBoxListView::slot_audienceLeave(qulonglong nUserId) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  {
    QMutexLocker lock(&mutex_);
    const auto listed = std::find_if(list_.begin(), list_.end(),
                                     [nUserId](const SHOW_USER_INFO& entry) { return entry.userId == nUserId; });
    if (listed != list_.end()) list_.erase(listed);
  }
  // Sent even when the user who left was not in the box, so listeners must accept an update that
  // changes nothing.
  emit sig_updateVipUsers();
}

void VipBoxListView::slot_exitChannel() {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  QMutexLocker lock(&mutex_);
  // Emptied without sig_updateVipUsers, so listeners are not told of it from here.
  list_.clear();
}
