/*
 * Carries the video area's commands to the room agent and the agent's changes back to the
 * interface. Commands other than starting a live show emit one of the agent's signals, and do
 * nothing when there is no agent. Answers come into slots that assert this object's thread and
 * then emit a signal of the view, except for the player tools, whose flags are stored for
 * getPlaytoolsVisible to read. A live show is asked for through Webmule and answered through
 * HttpResSender.
 */
#include "stagery/video_area_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "webmule/http_res_sender.h"
#include "webmule/webmule.h"

#include <QMetaType>

namespace {

RoomAgent* rooms() { return VyClient::instance()->getRoomAgent(); }

}  // namespace

VideoAreaView* VideoAreaView::instance() {
  // The first caller's thread becomes the view's thread, and the constructor makes the connects at
  // that moment. The first call therefore has to come on the thread where the slots should run.
  static VideoAreaView* view = new VideoAreaView(nullptr);
  return view;
}

VideoAreaView::VideoAreaView(QObject* parent) : QObject(parent) { initConnect(); }

void VideoAreaView::initConnect() {
  // The connects are made as the view is built, so the room agent must exist by then for its
  // signals to be heard. Commands look the agent up afresh at each call.
  if (RoomAgent* room = rooms()) {
    connect(room, &RoomAgent::sig_setUIShowLinderWnd, this, &VideoAreaView::slot_setUIShowLinderWnd);
    // A queued signal has its arguments copied through Qt's meta-type system, which must know
    // PlayStack before such a signal is emitted.
    qRegisterMetaType<PlayStack>("PlayStack");
    connect(room, &RoomAgent::sig_setUIChangePlayStack, this, &VideoAreaView::slot_setUIChangePlayStack);
    connect(room, &RoomAgent::sig_setUIRecord, this, &VideoAreaView::slot_setUIRecord);
    connect(room, &RoomAgent::sig_setUIShowReport, this, &VideoAreaView::slot_setUIShowReport);
    connect(room, &RoomAgent::sig_setUIPlayerControl, this, &VideoAreaView::slot_setUIPlayerControl);
    connect(room, &RoomAgent::sig_setUIPlayerTools, this, &VideoAreaView::slot_setUIPlayerTools);
    connect(room, &RoomAgent::sig_MediaNetBroken, this, &VideoAreaView::slot_MediaNetBroken);
    connect(room, &RoomAgent::sig_setUIAskAgreeLinkMic, this, &VideoAreaView::slot_setUIAskAgreeLinkMic);
    connect(room, &RoomAgent::sig_setUIVoiceBtn, this, &VideoAreaView::slot_setUIVoiceBtn);
    connect(room, &RoomAgent::sig_setCurUserRole, this, &VideoAreaView::slot_setCurUserRole);
    connect(room, &RoomAgent::sig_showPromptBox, this, &VideoAreaView::slot_showPromptBox);
    connect(room, &RoomAgent::setExitChannel, this, &VideoAreaView::slot_exitchannel);
    connect(room, &RoomAgent::sig_goBackToHall, this, &VideoAreaView::slot_goBackToHall);
  }
  // Outside the block above because the HTTP answers do not depend on the room agent.
  connect(HttpResSender::instance(), &HttpResSender::sig_startlive, this, &VideoAreaView::slot_responseStartLive);
}

void VideoAreaView::startPreview() {
  // Starting and stopping the preview are the same agent signal, told apart by its flag: true
  // here, false in stopPreview.
  if (RoomAgent* room = rooms()) emit room->clickPreview(true);
}

void VideoAreaView::stopPreview() {
  if (RoomAgent* room = rooms()) emit room->clickPreview(false);
}

void VideoAreaView::sendOpenAudioRequest() {
  if (RoomAgent* room = rooms()) emit room->openAudio();
}

void VideoAreaView::sendCloseAudioRequest() {
  if (RoomAgent* room = rooms()) emit room->closeAudio();
}

void VideoAreaView::sendOpenVedioRequest() {
  // Opening and closing the video share control type 0 and differ only in the last argument: 0
  // here, 1 in sendCloseVedioRequest.
  if (RoomAgent* room = rooms()) emit room->sendControlMicQueueRequest(static_cast<MicControlType_e>(0), 0);
}

void VideoAreaView::sendCloseVedioRequest() {
  if (RoomAgent* room = rooms()) emit room->sendControlMicQueueRequest(static_cast<MicControlType_e>(0), 1);
}

void VideoAreaView::sendNotifyLiveStartRequest() {
  RoomAgent* room = rooms();
  UserInfoAgent* users = VyClient::instance()->getUserInfoAgent();
  // The notice needs the channel from one agent and the user number from the other, so it is not
  // sent at all if either is missing.
  if (!room || !users) return;
  CHANNEL_INFO channel;
  room->getCurrentChannelInfo(channel);
  emit room->sendNotifyLiveStartRequest(channel.channelId, users->getCurrentUserId());
}

void VideoAreaView::sendDownMicRequest() {
  // Leaving the microphone uses the same agent signal as the video requests, with control type 3
  // and the last argument 1.
  if (RoomAgent* room = rooms()) emit room->sendControlMicQueueRequest(static_cast<MicControlType_e>(3), 1);
}

void VideoAreaView::acceptLinkMic(bool accept) {
  if (RoomAgent* room = rooms()) emit room->clickAcceptLinkMic(accept);
}

void VideoAreaView::recordVedio(bool start, QString strFilePath) {
  if (RoomAgent* room = rooms()) emit room->recordMP4(start, strFilePath);
}

void VideoAreaView::informHost(quint64 nUserID, QString strFilePath, int nType, int nFlag) {
  if (RoomAgent* room = rooms()) emit room->reportHost(nUserID, strFilePath, nType, nFlag);
}

void VideoAreaView::showReportDlg() {
  if (RoomAgent* room = rooms()) emit room->showReportDlg();
}

void VideoAreaView::manualReOpenMedia() {
  if (RoomAgent* room = rooms()) emit room->manualReOpenMedia();
}

void VideoAreaView::setVolume(int nValue) {
  if (RoomAgent* room = rooms()) emit room->setVolume(nValue);
}

void VideoAreaView::setMicVolume(int nValue) {
  if (RoomAgent* room = rooms()) emit room->setMicVolume(nValue);
}

void VideoAreaView::saveHostWnd(void* window) {
  // The window handle is passed on as a bare pointer, here and in the three methods below; this
  // view neither keeps nor owns it.
  if (RoomAgent* room = rooms()) emit room->saveHostWnd(window);
}

void VideoAreaView::saveLinkerWnd(void* window) {
  if (RoomAgent* room = rooms()) emit room->saveLinkerWnd(window);
}

void VideoAreaView::saveGroupChatWnd(void* window) {
  if (RoomAgent* room = rooms()) emit room->saveGroupChatWnd(window);
}

void VideoAreaView::saveMicVolumeWnd(void* window) {
  if (RoomAgent* room = rooms()) emit room->saveMicVolumeWnd(window);
}

void VideoAreaView::TestNetbroken() {
  if (RoomAgent* room = rooms()) emit room->mediaNetbroken(false);
}

// Tells whether the signed-in user is the room's current anchor. It is worked out afresh at each
// call, since the anchor can change, and is false when either agent is missing.
bool VideoAreaView::ownShow() const {
  RoomAgent* room = rooms();
  UserInfoAgent* users = VyClient::instance()->getUserInfoAgent();
  if (!room || !users) return false;
  ANCHOR_INFO anchor;
  room->getCurrentAnchorInfo(anchor);
  return anchor.anchorId == users->getCurrentUserId();
}

void VideoAreaView::sendRequestOpenVideo() {
  RoomAgent* room = rooms();
  if (!room) return;
  CHANNEL_INFO channel;
  room->getCurrentChannelInfo(channel);
  // The second argument follows from ownShow: with anchor 7, user 7 sends 1 and user 8 sends 2.
  // slot_responseStartLive makes the same choice again for the answer.
  Webmule::instance()->requestStartLive(channel.channelId, ownShow() ? 1 : 2);
}

QString VideoAreaView::getNickNameByUserID(quint64 nUserID) {
  SHOW_USER_INFO member;
  RoomAgent* room = rooms();
  // The nickname comes only from the room's audience; a user not found there gives an empty
  // string, just as a missing agent does.
  if (!room || !room->getAudienceInfo(member, nUserID)) return QString();
  return member.nickName;
}

// Copies out the flags last stored by slot_setUIPlayerTools. The three tool flags do not take
// bToolsVisible into account, so a caller has to combine them: a tool's flag can be true while the
// tools as a whole are hidden.
void VideoAreaView::getPlaytoolsVisible(bool& bToolsVisible, bool& bTool1, bool& bTool2, bool& bTool3) {
  bToolsVisible = toolsVisible_;
  bTool1 = tool1_;
  bTool2 = tool2_;
  bTool3 = tool3_;
}

void VideoAreaView::slot_setUIShowLinderWnd(bool bShow) {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIShowLinderWnd(bShow);
}

void VideoAreaView::slot_setUIChangePlayStack(PlayStack eStack, bool bDispPanel) {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIChangePlayStack(eStack, bDispPanel);
}

void VideoAreaView::slot_setUIRecord(bool bStart) {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIRecord(bStart);
}

void VideoAreaView::slot_setUIShowReport() {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIShowReport();
}

void VideoAreaView::slot_setUIPlayerControl(bool bDispPanel, bool bDispBtnVedio, QString strBtnVedioCaption,
                                            bool bDispBtnPreview, QString strBtnPreviewCaption) {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIPlayerControl(bDispPanel, bDispBtnVedio, strBtnVedioCaption, bDispBtnPreview, strBtnPreviewCaption);
}

// Stores which tools suit the role and whether the tools show at all, without emitting anything;
// the interface sees the change at its next call of getPlaytoolsVisible. An audience member with
// bVisible true gives true for the whole, then true, true, false for the three tools. An anchor
// gives true, then false, false, true.
void VideoAreaView::slot_setUIPlayerTools(UserRole role, bool bVisible) {
  VY_ASSERT_THREAD(thread());
  // There is no default branch, so a role not listed leaves the three tool flags as they were,
  // while the visibility below is still updated.
  switch (role) {
    case AnchorRole:
    case LinkMicPartnerRole:
      tool1_ = false;
      tool2_ = false;
      tool3_ = true;
      break;
    case AudienceRole:
    case ManagerRole:
      tool1_ = true;
      tool2_ = true;
      tool3_ = false;
      break;
  }
  toolsVisible_ = bVisible;
}

void VideoAreaView::slot_MediaNetBroken(bool bBroken) {
  VY_ASSERT_THREAD(thread());
  emit sig_MediaNetBroken(bBroken);
}

void VideoAreaView::slot_setUIAskAgreeLinkMic(QString strMsg) {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIAskAgreeLinkMic(strMsg);
}

void VideoAreaView::slot_setUIVoiceBtn(bool bEnabled, QString strCaption) {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIVoiceBtn(bEnabled, strCaption);
}

void VideoAreaView::slot_setCurUserRole(UserRole role) {
  VY_ASSERT_THREAD(thread());
  emit sig_setCurUserRole(role);
}

void VideoAreaView::slot_showPromptBox(QString strMsg) {
  VY_ASSERT_THREAD(thread());
  emit sig_showPromptBox(strMsg);
}

void VideoAreaView::slot_exitchannel(qulonglong operator_uid, qulonglong channel_id, qulonglong by_operator_uid,
                                     uint close_type) {
  VY_ASSERT_THREAD(thread());
  emit sig_exitchannel(operator_uid, channel_id, by_operator_uid, close_type);
}

void VideoAreaView::slot_goBackToHall() {
  VY_ASSERT_THREAD(thread());
  emit sig_goBackToHall();
}

// Routed by the anchor of the moment the answer arrives.
void VideoAreaView::slot_responseStartLive(bool bReq) {
  VY_ASSERT_THREAD(thread());
  // The answer carries no role, so ownShow decides which signal is sent. If the anchor changes
  // while the request is under way, the new anchor counts, not the 1 or 2 that was sent.
  if (ownShow())
    emit sig_responseHostStartLive(bReq);
  else
    emit sig_responseLinkerStartLive(bReq);
}
