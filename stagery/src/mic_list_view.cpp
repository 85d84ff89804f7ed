/*
 * Holds the latest microphone queue for readers and turns menu choices into requests to the room
 * agent. Each new queue from the agent is signalled with the user's id, a manager flag and the
 * anchor's id, then stored; leaving the channel does the same with an empty queue. queue_ is read
 * and written under mutex_, while the signals are raised outside it.
 */
#include "stagery/mic_list_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/records/manage_level.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "poolrix/shared_view_sig_sender.h"

#include <QMetaType>

namespace {

RoomAgent* rooms() { return VyClient::instance()->getRoomAgent(); }

}  // namespace

MicListView* MicListView::instance() {
  static MicListView* view = new MicListView(nullptr);
  return view;
}

// The parent argument is ignored: the object is created without one.
MicListView::MicListView(QObject*) : QObject(nullptr) {
  queue_.init();
  // Registered so that a MicUserList can travel through a queued connection when the agent emits
  // on another thread.
  qRegisterMetaType<MicUserList>("MicUserList");
  if (RoomAgent* room = rooms())
    connect(room, &RoomAgent::sig_setMiclistDataForUI, this, &MicListView::slot_setMiclistDataForUI);
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::sig_exitChannel, this, &MicListView::slot_exitChannel);
}

// The action number is cast unchecked to ControlMicMenuAction, so the 0 to 8 used by the callers
// must match that enum.
void MicListView::sendMenu(int action, quint64 userId) {
  if (RoomAgent* room = rooms())
    emit room->sendControlMicMenuRequest(static_cast<ControlMicMenuAction>(action), userId);
}

void MicListView::sendLinkMicRequest(quint64 nUserID) { sendMenu(0, nUserID); }
void MicListView::sendUnLinkMicRequest(quint64 nUserID) { sendMenu(1, nUserID); }
void MicListView::sendMoveToSecondRequest(quint64 nUserID) { sendMenu(2, nUserID); }
void MicListView::sendMoveDownRequest(quint64 nUserID) { sendMenu(3, nUserID); }
void MicListView::sendMoveUpRequest(quint64 nUserID) { sendMenu(4, nUserID); }

// Clearing concerns the whole queue and has no target, so the user's own id goes in the id's
// place.
void MicListView::sendCleanupMicRequest() {
  UserInfoAgent* users = VyClient::instance()->getUserInfoAgent();
  if (!users) return;
  SHOW_USER_INFO user;
  users->getCurrentUserInfo(user);
  sendMenu(5, user.userId);
}

void MicListView::sendRemoveMicRequest(quint64 nUserID) { sendMenu(6, nUserID); }
void MicListView::sendAddMicTimeRequest(quint64 nUserID) { sendMenu(7, nUserID); }
void MicListView::sendAddToMicRequest(quint64 nUserID) { sendMenu(8, nUserID); }

// Hands out a copy made under the lock; the caller's list does not change when the queue does.
void MicListView::getMicUserList(MicUserList& micUserList) {
  QMutexLocker lock(&mutex_);
  micUserList = queue_;
}

void MicListView::setMicUserList(const MicUserList& micUserList) {
  QMutexLocker lock(&mutex_);
  queue_ = micUserList;
}

void MicListView::slot_setMiclistDataForUI(MicUserList micuserlist) {
  VY_ASSERT_THREAD(thread());
  SHOW_USER_INFO user;
  if (UserInfoAgent* users = VyClient::instance()->getUserInfoAgent()) users->getCurrentUserInfo(user);
  ANCHOR_INFO anchor;
  if (RoomAgent* room = rooms()) room->getCurrentAnchorInfo(anchor);
  // Raised before the new list is stored and with the mutex free: a directly connected listener
  // may call getMicUserList without blocking, but still gets the previous list.
  emit sig_setMiclistDataForUI(micuserlist, user.userId, user.manageLevel >= ChiefManagerLevel, anchor.anchorId);
  setMicUserList(micuserlist);
}

void MicListView::slot_exitChannel() {
  VY_ASSERT_THREAD(thread());
  MicUserList empty;
  empty.init();
  // Zero ids and a false flag go with the empty list, so nothing of the left room's roles remains
  // with the listeners.
  emit sig_setMiclistDataForUI(empty, 0, false, 0);
  setMicUserList(empty);
}
