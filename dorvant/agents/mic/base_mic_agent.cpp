/*
 * Turns signals into virtual calls: the constructor connects the hub's signals and the agent's own
 * signals to slots of the same object, and each slot checks its thread and calls one operation of
 * the derived class. The connections use Qt's default type, so each emission compares the emitting
 * thread with the agent's thread: the same thread gives a direct call, another one a queued event.
 * A derived class therefore has to finish its own construction and then call settleOn, which fixes
 * the thread the slots run on. disconnectHub cuts the hub's side alone and leaves the agent's own
 * signals working.
 */
#include "base_mic_agent.h"

#include "agent_thread_mgr.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "thread_check.h"

#include <QThread>

// A null hub falls back to the process's instance. The hub is held by reference and not owned, so
// it has to outlive the agent. The QObject parent stays null because Qt refuses to move an object
// that has a parent to another thread, which settleOn depends on.
BaseMicAgent::BaseMicAgent(RoomMicModeSigSender* hub)
    : QObject(nullptr), hub_(hub != nullptr ? *hub : *RoomMicModeSigSender::instance()) {
  RoomMicModeSigSender* h = &hub_;
  // Connected while the derived class is not built yet. A hub signal from another thread waits in
  // the event queue of the constructing thread; one emitted on the constructing thread itself at
  // this point would run the slot at once and reach a pure virtual operation.
  connect(h, &RoomMicModeSigSender::sig_OnGetMicUserList, this, &BaseMicAgent::slot_onGetMicUserList);
  connect(h, &RoomMicModeSigSender::sig_OnControlMenuMic, this, &BaseMicAgent::slot_onControlMenuMic);
  connect(h, &RoomMicModeSigSender::sig_OnNotifyMicControlMenu, this, &BaseMicAgent::slot_onNotifyMicControlMenu);
  connect(h, &RoomMicModeSigSender::sig_OnNotifyAnchorMicStarted, this, &BaseMicAgent::slot_onNotifyAnchorMicStarted);
  connect(h, &RoomMicModeSigSender::sig_OnControlMicQueue, this, &BaseMicAgent::slot_onControlMicQueue);
  connect(h, &RoomMicModeSigSender::sig_OnNotifyControlMic, this, &BaseMicAgent::slot_onNotifyControlMic);
  connect(h, &RoomMicModeSigSender::sig_OnRequestFreeVoice, this, &BaseMicAgent::slot_onRequestFreeVoice);
  connect(h, &RoomMicModeSigSender::sig_OnGetFreeVoiceUserList, this, &BaseMicAgent::slot_onGetFreeVoiceUserList);
  connect(h, &RoomMicModeSigSender::sig_OnNotifyVoiceUserChanged, this, &BaseMicAgent::slot_onNotifyVoiceUserChanged);
  connect(h, &RoomMicModeSigSender::sig_OnNotifyForbidChannelMic, this, &BaseMicAgent::slot_onNotifyForbidChannelMic);
  connect(h, &RoomMicModeSigSender::sig_OnNotifyForbidAnchorMic, this, &BaseMicAgent::slot_onNotifyForbidAnchorMic);
  // From here the agent is both sender and receiver. An emission on its own thread runs the slot
  // before emit returns, so the emitter sees the effects at once. If one came from another thread,
  // the arguments would be copied into an event, which requires types such as MicStateInfo to be
  // known to Qt's meta-type system.
  connect(this, &BaseMicAgent::connAVSrv, this, &BaseMicAgent::slot_connAVSrv);
  connect(this, &BaseMicAgent::micStateArrived, this, &BaseMicAgent::slot_micStateArrived);
  connect(this, &BaseMicAgent::saveMicStateInfo, this, &BaseMicAgent::slot_saveMicStateInfo);
  // The names differ between signal, slot and operation: saveAVSrvIPPORT reaches
  // slot_mediaServerInfo and then onMediaServerInfo.
  connect(this, &BaseMicAgent::saveAVSrvIPPORT, this, &BaseMicAgent::slot_mediaServerInfo);
  connect(this, &BaseMicAgent::getAVSrvIPPORTFailed, this, &BaseMicAgent::slot_getAVServerInfoFail);
  connect(this, &BaseMicAgent::saveHostWnd, this, &BaseMicAgent::slot_saveHostWnd);
  connect(this, &BaseMicAgent::saveLinkerWnd, this, &BaseMicAgent::slot_saveLinkerWnd);
  connect(this, &BaseMicAgent::saveGroupChatWnd, this, &BaseMicAgent::slot_saveGroupChatWnd);
  connect(this, &BaseMicAgent::saveMicVolumeWnd, this, &BaseMicAgent::slot_saveMicVolumeWnd);
  connect(this, &BaseMicAgent::saveMediaInfo, this, &BaseMicAgent::slot_saveMediaInfo);
  connect(this, &BaseMicAgent::saveAduioInfo, this, &BaseMicAgent::slot_saveAduioInfo);
  connect(this, &BaseMicAgent::acceptLinkMic, this, &BaseMicAgent::slot_acceptLinkMic);
  connect(this, &BaseMicAgent::clickPreview, this, &BaseMicAgent::slot_clickPreview);
  connect(this, &BaseMicAgent::openAudio, this, &BaseMicAgent::slot_openAudio);
  connect(this, &BaseMicAgent::closeAudio, this, &BaseMicAgent::slot_closeAudio);
  connect(this, &BaseMicAgent::setVolume, this, &BaseMicAgent::slot_setVolume);
  connect(this, &BaseMicAgent::setMicVolume, this, &BaseMicAgent::slot_setMicVolume);
  connect(this, &BaseMicAgent::showReportWidget, this, &BaseMicAgent::slot_showReportWidget);
  connect(this, &BaseMicAgent::reportHost, this, &BaseMicAgent::slot_reportHost);
  connect(this, &BaseMicAgent::recordMP4, this, &BaseMicAgent::slot_recordMP4);
  connect(this, &BaseMicAgent::mediaNetbroken, this, &BaseMicAgent::slot_mediaNetbroken);
  connect(this, &BaseMicAgent::manualReOpenMedia, this, &BaseMicAgent::slot_manualReOpenMedia);
  connect(this, &BaseMicAgent::roomSrvBreaks, this, &BaseMicAgent::slot_roomSrvBreaks);
  connect(this, &BaseMicAgent::logoutCloseMedia, this, &BaseMicAgent::slot_logoutCloseMedia);
  connect(this, &BaseMicAgent::resetCurUserRole, this, &BaseMicAgent::slot_resetCurUserRole);
  connect(this, &BaseMicAgent::updateMicUserInfo, this, &BaseMicAgent::slot_updateMicUserInfo);
  // Another pair with different names: sig_onGetOrModifyChannelInfo ends in
  // onNotifySetChannelInfo.
  connect(this, &BaseMicAgent::sig_onGetOrModifyChannelInfo, this, &BaseMicAgent::slot_onNotifySetChannelInfo);
  connect(this, &BaseMicAgent::sig_onSetChannelManageUserInfo, this, &BaseMicAgent::slot_onSetChannelManageUserInfo);
  connect(this, &BaseMicAgent::sig_onNotifySetChannelManager, this, &BaseMicAgent::slot_onNotifySetChannelManager);
  connect(this, &BaseMicAgent::sig_onConnectHandler, this, &BaseMicAgent::slot_onConnectHandler);
}

// Has to run on the thread the agent lives on at that moment, since Qt lets an object be pushed to
// another thread but not pulled from one. Events already queued for the agent move with it. With
// the current thread as home, as a test may pass, the move changes nothing and signals emitted
// there stay direct calls.
void BaseMicAgent::settleOn(QThread* home) {
  if (home == nullptr)
    AgentThreadMgr::moveToMediaThread(this);
  else
    moveToThread(home);
}

// The two null arguments stand for every signal and every slot, while the receiver is this agent,
// so other receivers of the hub keep their connections. A call already queued before the
// disconnect can still arrive, so the operations have to bear a late answer.
void BaseMicAgent::disconnectHub() { disconnect(&hub_, nullptr, this, nullptr); }

// Runs directly on the caller's thread, without the check the slots make: the caller has to be on
// the agent's thread already.
void BaseMicAgent::slot_closeRoom(quint64 channelId) { closeRoomCloseMedia(channelId); }

// --- Slots: each passes its values on ----------------------------------------------------

void BaseMicAgent::slot_onGetMicUserList(QVariant res, int cseq, int err_no, QString err_msg) {
  // thread() is the agent's current home, so the check follows settleOn and needs no fixed thread.
  // It catches a slot called directly from a wrong thread.
  VY_ASSERT_THREAD(thread());
  // The result stays a packed QVariant and err_no is not looked at here. The override has to test
  // err_no before it unpacks res.
  onGetMicUserList(res, cseq, err_no, err_msg);
}

void BaseMicAgent::slot_onControlMenuMic(QVariant res, int cseq, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  onControlMenuMic(res, cseq, err_no, err_msg);
}

void BaseMicAgent::slot_onNotifyMicControlMenu(QVariant res, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  // A push has no cseq, since it answers no request; otherwise it travels like an answer.
  onNotifyMicControlMenu(res, err_no, err_msg);
}

void BaseMicAgent::slot_onNotifyAnchorMicStarted(QVariant res, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  onNotifyAnchorMicStarted(res, err_no, err_msg);
}

void BaseMicAgent::slot_onControlMicQueue(QVariant res, int cseq, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  onControlMicQueue(res, cseq, err_no, err_msg);
}

void BaseMicAgent::slot_onNotifyControlMic(QVariant res, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  onNotifyControlMic(res, err_no, err_msg);
}

void BaseMicAgent::slot_onGetFreeVoiceUserList(QVariant res, int, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  // Without the number, an override cannot match the list to the request that asked for it.
  onGetFreeVoiceUserList(res, err_no, err_msg);
}

void BaseMicAgent::slot_onRequestFreeVoice(QVariant res, int cseq, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  onRequestFreeVoice(res, cseq, err_no, err_msg);
}

void BaseMicAgent::slot_onNotifyForbidChannelMic(QVariant res, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  onNotifyForbidChannelMic(res, err_no, err_msg);
}

void BaseMicAgent::slot_onNotifyForbidAnchorMic(QVariant res, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  onNotifyForbidAnchorMic(res, err_no, err_msg);
}

void BaseMicAgent::slot_onNotifyVoiceUserChanged(QVariant res, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  onNotifyVoiceUserChanged(res, err_no, err_msg);
}

void BaseMicAgent::slot_onNotifySetChannelInfo() {
  VY_ASSERT_THREAD(thread());
  // Carries no values: an override that needs the changed settings has to read them elsewhere.
  onNotifySetChannelInfo();
}

void BaseMicAgent::slot_onSetChannelManageUserInfo(qulonglong userId, int level) {
  VY_ASSERT_THREAD(thread());
  // The signal's qulonglong and the operation's quint64 are the same unsigned 64-bit type in Qt,
  // so no id is cut or converted.
  onSetChannelManageUserInfo(userId, level);
}

void BaseMicAgent::slot_onNotifySetChannelManager(qulonglong userId, int level) {
  VY_ASSERT_THREAD(thread());
  onNotifySetChannelManager(userId, level);
}

void BaseMicAgent::slot_mediaServerInfo(QString host, int port) {
  VY_ASSERT_THREAD(thread());
  onMediaServerInfo(host, port);
}

void BaseMicAgent::slot_getAVServerInfoFail() {
  VY_ASSERT_THREAD(thread());
  onGetAVServerInfoFail();
}

void BaseMicAgent::slot_connAVSrv(QString host, int port, MicStateInfo state) {
  VY_ASSERT_THREAD(thread());
  onConnAVSrv(host, port, state);
}

void BaseMicAgent::slot_micStateArrived(QString host, int port, MicStateInfo state) {
  VY_ASSERT_THREAD(thread());
  // Takes the same three values as slot_connAVSrv but calls another operation. Exchanging the two
  // would still compile.
  onMicStateArrived(host, port, state);
}

void BaseMicAgent::slot_setVolume(int value) {
  VY_ASSERT_THREAD(thread());
  // The value is not limited to a range here; the override receives whatever was emitted.
  onSetVolume(value);
}

void BaseMicAgent::slot_setMicVolume(int value) {
  VY_ASSERT_THREAD(thread());
  onSetMicVolume(value);
}

void BaseMicAgent::slot_saveAduioInfo(AUDIO_INFO info) {
  VY_ASSERT_THREAD(thread());
  onSaveAduioInfo(info);
}

void BaseMicAgent::slot_saveMediaInfo(MEDIA_INFO info) {
  VY_ASSERT_THREAD(thread());
  onSaveMediaInfo(info);
}

void BaseMicAgent::slot_saveHostWnd(void* window) {
  VY_ASSERT_THREAD(thread());
  // The handle is passed on as a bare pointer: it is not tested for null, and no ownership is
  // taken. The same holds for the three window slots after this one.
  onSaveHostWnd(window);
}

void BaseMicAgent::slot_saveLinkerWnd(void* window) {
  VY_ASSERT_THREAD(thread());
  onSaveLinkerWnd(window);
}

void BaseMicAgent::slot_saveGroupChatWnd(void* window) {
  VY_ASSERT_THREAD(thread());
  onSaveGroupChatWnd(window);
}

void BaseMicAgent::slot_saveMicVolumeWnd(void* window) {
  VY_ASSERT_THREAD(thread());
  onSaveMicVolumeWnd(window);
}

void BaseMicAgent::slot_acceptLinkMic(bool accept) {
  VY_ASSERT_THREAD(thread());
  // Both values of the flag go to the same operation, so the override has to handle refusal as
  // well as acceptance.
  onAcceptLinkMic(accept);
}

void BaseMicAgent::slot_clickPreview(bool start) {
  VY_ASSERT_THREAD(thread());
  onClickPreview(start);
}

void BaseMicAgent::slot_closeAudio() {
  VY_ASSERT_THREAD(thread());
  onCloseAudio();
}

void BaseMicAgent::slot_openAudio() {
  VY_ASSERT_THREAD(thread());
  onOpenAudio();
}

void BaseMicAgent::slot_showReportWidget() {
  VY_ASSERT_THREAD(thread());
  onShowReportWidget();
}

void BaseMicAgent::slot_reportHost(qulonglong userId, QString filePath, int type, int flag) {
  VY_ASSERT_THREAD(thread());
  // type and flag pass through unread; their meaning is settled by the override.
  onReportHost(userId, filePath, type, flag);
}

void BaseMicAgent::slot_recordMP4(bool start, QString filePath) {
  VY_ASSERT_THREAD(thread());
  onRecordMP4(start, filePath);
}

void BaseMicAgent::slot_roomSrvBreaks() {
  VY_ASSERT_THREAD(thread());
  onRoomSrvBreaks();
}

void BaseMicAgent::slot_mediaNetbroken() {
  VY_ASSERT_THREAD(thread());
  onMediaNetbroken();
}

void BaseMicAgent::slot_manualReOpenMedia() {
  VY_ASSERT_THREAD(thread());
  onManualReOpenMedia();
}

void BaseMicAgent::slot_saveMicStateInfo(MicStateInfo state) {
  VY_ASSERT_THREAD(thread());
  // The slot holds its own copy of the state and lends it by reference for the call. An override
  // that needs it later has to copy it.
  onSaveMicStateInfo(state);
}

void BaseMicAgent::slot_logoutCloseMedia(qulonglong channelId) {
  VY_ASSERT_THREAD(thread());
  // Unlike slot_closeRoom this is reached through a signal, so it can be queued, and it leads to a
  // different operation, onLogoutCloseMedia.
  onLogoutCloseMedia(channelId);
}

void BaseMicAgent::slot_resetCurUserRole() {
  VY_ASSERT_THREAD(thread());
  onResetCurUserRole();
}

void BaseMicAgent::slot_updateMicUserInfo(qulonglong userId, QString nickName, int gender) {
  VY_ASSERT_THREAD(thread());
  onUpdateMicUserInfo(userId, nickName, gender);
}

void BaseMicAgent::slot_onConnectHandler(int error, QString errorDesc, QString addr) {
  VY_ASSERT_THREAD(thread());
  // A failed connection comes the same way as a successful one; the override tells them apart by
  // error.
  onConnectHandler(error, errorDesc, addr);
}
