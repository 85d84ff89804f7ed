/*
 * Sits between the microphone controls and the room agent. Requests go out as a pair of numbers, a
 * control type and an action, through sendQueueControl; the agent's button, mode and time signals
 * come back through slots that pass them on unchanged under the view's own signals. The view keeps
 * no microphone state in this code: who the anchor is and how long a turn lasts are asked of the
 * agents at each call.
 */
#include "stagery/mic_content_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"

namespace {

RoomAgent* rooms() { return VyClient::instance()->getRoomAgent(); }

}  // namespace

MicContentView* MicContentView::instance() {
  // Built by the first call and never deleted. The object belongs to the thread that makes that
  // call, and the slots below assert that they run there.
  static MicContentView* view = new MicContentView(nullptr);
  return view;
}

MicContentView::MicContentView(QObject* parent) : QObject(parent) { initConn(); }

void MicContentView::initConn() {
  RoomAgent* room = rooms();
  if (!room) return;
  // These connections name no type, so Qt picks one at each emit: a signal raised on another
  // thread is queued to the view's thread, which is what the slots' thread checks rely on.
  connect(room, &RoomAgent::sig_setUIRobMicBtn, this, &MicContentView::slot_setUIRobMicBtn);
  connect(room, &RoomAgent::sig_setUIRobMicBtnBefor, this, &MicContentView::slot_setUIRobMicBtnBefor);
  connect(room, &RoomAgent::sig_setUIControlMicBtn, this, &MicContentView::slot_setUIControlMicBtn);
  connect(room, &RoomAgent::sig_setUIControlMicBtnBefor, this, &MicContentView::slot_setUIControlMicBtnBefor);
  connect(room, &RoomAgent::sig_setUIForbidMicBtn, this, &MicContentView::slot_setUIForbidMicBtn);
  connect(room, &RoomAgent::sig_setUIForbidMicBtnBefor, this, &MicContentView::slot_setUIForbidMicBtnBefor);
  connect(room, &RoomAgent::sig_changeMode, this, &MicContentView::slot_changeMode);
  connect(room, &RoomAgent::sig_setUIHideMicTimeLabel, this, &MicContentView::slot_setUIHideMicTimeLabel);
  connect(room, &RoomAgent::sig_setUIAddMicTime, this, &MicContentView::slot_setUIAddMicTime);
}

// The type picks the group of requests and the action the choice within it; sendMicModeRequest,
// for one, ends as type 2 with action 2. The cast checks nothing, so the numbers in the callers
// below must stay in step with MicControlType_e and with what the agent expects. Without an agent
// the request is dropped and the caller is not told.
void MicContentView::sendQueueControl(int type, int action) {
  if (RoomAgent* room = rooms()) emit room->sendControlMicQueueRequest(static_cast<MicControlType_e>(type), action);
}

void MicContentView::sendFreeModeRequest() { sendQueueControl(2, 0); }
void MicContentView::sendChairmanModeRequest() { sendQueueControl(2, 1); }
void MicContentView::sendMicModeRequest() { sendQueueControl(2, 2); }
void MicContentView::sendRobMicRequest() { sendQueueControl(3, 0); }
void MicContentView::sendDwonMicRequest() { sendQueueControl(3, 1); }
void MicContentView::sendUpMicRequest() { sendQueueControl(3, 2); }
void MicContentView::sendControlMicTimeRequest() { sendQueueControl(4, 0); }
void MicContentView::sendLetMicTimeGoRequest() { sendQueueControl(4, 1); }
void MicContentView::sendForbidRobMicRequest() { sendQueueControl(5, 0); }
void MicContentView::sendUnForbidRobMicRequest() { sendQueueControl(5, 1); }

bool MicContentView::checkCurUserIsAnchor() {
  RoomAgent* room = rooms();
  UserInfoAgent* users = VyClient::instance()->getUserInfoAgent();
  // Without both agents there is nothing to compare, and the answer is no.
  if (!room || !users) return false;
  ANCHOR_INFO anchor;
  room->getCurrentAnchorInfo(anchor);
  SHOW_USER_INFO user;
  users->getCurrentUserInfo(user);
  return anchor.anchorId == user.userId;
}

// The result is the room's setting, not the time left in a turn. With no agent it comes from a
// freshly made CHANNEL_INFO.
void MicContentView::getDefaultMicTimeLen(quint64& timeLen) {
  CHANNEL_INFO channel;
  if (RoomAgent* room = rooms()) room->getCurrentChannelInfo(channel);
  // Goes through a signed 64-bit value first; a micTime of -1 would come out as
  // 18446744073709551615.
  timeLen = static_cast<quint64>(static_cast<qint64>(channel.settings.micTime));
}

void MicContentView::slot_setUIRobMicBtn(QueueMicModeAction action, QString strCaption, bool bEnabled, bool bVisible) {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIRobMicBtn(action, strCaption, bEnabled, bVisible);
}

void MicContentView::slot_setUIRobMicBtnBefor(bool bEnabled) {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIRobMicBtnBefor(bEnabled);
}

void MicContentView::slot_setUIControlMicBtn(ControlMicModeAction action, QString strCaption, bool bEnabled,
                                             bool bVisible) {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIControlMicBtn(action, strCaption, bEnabled, bVisible);
}

void MicContentView::slot_setUIControlMicBtnBefor(bool bEnabled) {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIControlMicBtnBefor(bEnabled);
}

void MicContentView::slot_setUIForbidMicBtn(ForbidMicModeAction action, QString strCaption, bool bEnabled,
                                            bool bVisible) {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIForbidMicBtn(action, strCaption, bEnabled, bVisible);
}

void MicContentView::slot_setUIForbidMicBtnBefor(bool bEnabled) {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIForbidMicBtnBefor(bEnabled);
}

void MicContentView::slot_changeMode(ChooseMicModeAction action) {
  VY_ASSERT_THREAD(thread());
  emit sig_changeMode(action);
}

void MicContentView::slot_setUIHideMicTimeLabel(bool bShow, bool bControlMicState, qulonglong remaindDuration) {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIHideMicTimeLabel(bShow, bControlMicState, remaindDuration);
}

void MicContentView::slot_setUIAddMicTime() {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIAddMicTime();
}
