// The microphone agent's answers, pushes and commands: each error is logged; otherwise the
// record is taken out of its QVariant, the room's microphone state is brought up to date, the
// current user's role picked again where the event concerns him, and the record handed to the
// role. Nothing reaches the role without one, with an error, or without the expected record.
#include "dorvant/records/room_callback_records.h"
#include "gearbin/logger.h"
#include "media_player_manager.h"
#include "mic_mode_agent.h"
#include "mic_model_status.h"
#include "mic_queue.h"
#include "mic_room_port.h"

namespace {

void logError(const QString& text) { Logger::instance()->LogError(text); }

// The standard error line of an event: "MicModeAgent::<what>-->error,err_no=N,err_msg:TEXT".
bool failed(const char* what, int err_no, const QString& err_msg) {
  if (err_no == 0) return false;
  logError(QStringLiteral("MicModeAgent::%1-->error,err_no=%2,err_msg:%3")
               .arg(QLatin1String(what))
               .arg(err_no)
               .arg(err_msg));
  return true;
}

// The record of type Record in res, or false when it holds none.
template <typename Record>
bool recordIn(const QVariant& res, Record& out) {
  if (!res.canConvert<Record>()) return false;
  out = res.value<Record>();
  return true;
}

}  // namespace

// --- The queue -------------------------------------------------------------------------------

void MicModeAgent::onGetMicUserList(const QVariant& res, int, int err_no, const QString& err_msg) {
  // The device lists go to the views once a process, at the first queue, whatever it says (once
  // known: the queue is not held up by a scan).
  if (!parts_.devicesListed->exchange(true)) {
    afterDeviceScan([this] {
      if (!role_) return;
      role_->emitVideoDeviceList();
      role_->emitMicDeviceList();
      role_->emitSpeakerDeviceList();
    });
  }
  if (err_no != 0) {
    logError(QStringLiteral("MicModeAgent::onGetMicUserList--> err_no=%1,err_msg=%2").arg(err_no).arg(err_msg));
    return;
  }
  carried::GetMicUserListResponse_s answer;
  if (!recordIn(res, answer)) return;
  MicModelStatus& store = status();
  MicStateInfo state = store.getMicStateInfo();
  const quint64 channel = answer.record.channel_id;
  // The entries carried, whatever the count field claims.
  const int queued = answer.entries.size();
  if (queued == 0) {
    store.setUIHideMicTimeLabel(false, false, 0);
    store.updateControlMicBtn(ControlMicHold);  // judged on the queue stored before
    MicUserList empty;
    empty.init();
    empty.channelId = channel;
    store.setMicUserList(empty);
    store.setUIChangePlayStack(PlayStackNoMedia, false);
    return;
  }
  if (queued == 1) {
    // A link needs two users on the microphone.
    state.currentLinkMicId = 0;
    state.currentLinkMicMode = false;
    state.linkIdMediaState = 0;
    store.setMicStateInfo(state);
  }
  store.setMicUserList(mic_queue::rebuilt(channel, answer.entries, state, MicIdList(), mic_queue::FreeVoice::Ignored,
                                          QStringLiteral("MicModeAgent::onGetMicUserList():")));
  store.updateControlMicBtn(state.controlMicState ? ControlMicRelease : ControlMicHold);
  // The first microphone's video is played, and his voice alone too (he speaks before any show).
  const int first = state.firstIdMediaState;
  if (first == 1 || first == 3) store.setUIChangePlayStack(PlayStackVideoStarting, false);
  if (first >= 1 && first <= 3 && role_) role_->createPlayerMedia();
  room().sendGetFreeVoiceUserListRequest();
}

void MicModeAgent::onControlMenuMic(const QVariant& res, int, int err_no, const QString& err_msg) {
  if (failed("onControlMenuMic()", err_no, err_msg)) return;
  ControlMenuMicResponse_s answer;
  if (!recordIn(res, answer)) return;
  const int action = static_cast<int>(answer.action);
  const quint64 linked = linkedBefore(action);
  if (role_) role_->onControlMenuMic(answer);
  pickRoleAfterMenu(answer.to_uid, action, linked);
}

void MicModeAgent::onNotifyMicControlMenu(const QVariant& res, int err_no, const QString& err_msg) {
  if (failed("onNotifyMicControlMenu()", err_no, err_msg)) return;
  carried::MicControlMenuNotify_s push;
  if (!recordIn(res, push)) return;
  const int action = static_cast<int>(push.record.action_);
  const quint64 linked = linkedBefore(action);
  if (role_) role_->onNotifyMicControlMenu(push);
  pickRoleAfterMenu(push.record.to_uid, action, linked);
}

quint64 MicModeAgent::linkedBefore(int action) const {
  return action == CancelLink ? status().getMicStateInfo().currentLinkMicId : 0;
}

// A user unlinked, or an anchor cleared or removed from the queue, is audience (or manager)
// again.
void MicModeAgent::pickRoleAfterMenu(quint64 target, int action, quint64 linked) {
  const quint64 self = currentUserId();
  if (target != self) return;
  const bool clears = action == ClearQueue || action == RemoveFromQueue;
  const bool unlinked = linked == self && (action == CancelLink || clears);
  if (unlinked || (clears && room().currentAnchor().anchorId == self)) chooseRoleByLevel(currentLevel());
}

void MicModeAgent::onNotifyAnchorMicStarted(const QVariant& res, int err_no, const QString& err_msg) {
  if (failed("onNotifyAnchorMicStarted()", err_no, err_msg)) return;
  AnchorMicStartedNotify_s push;
  if (!recordIn(res, push)) return;
  room().updateAnchorFlowerTotal(static_cast<qint64>(push.anchor_rose_total));
  if (role_) role_->onNotifyAnchorMicStarted(push);
  // Put first by the room (the first one left before him): the anchor's role, as after his grab.
  if (push.user_id == currentUserId()) checkMicHolderRole(push.user_id);
}

void MicModeAgent::onControlMicQueue(const QVariant& res, int, int err_no, const QString& err_msg) {
  ControlMicQueueResponse_s answer;
  if (!recordIn(res, answer)) return;
  const int type = answer.type;
  const qint64 action = static_cast<qint64>(answer.action);
  MicModelStatus& store = status();
  if (err_no != 0) {
    logError(QStringLiteral("MicModeAgent::onControlMicQueue()-->error,err_no=%1,err_msg:%2（%3，%4）")
                 .arg(err_no)
                 .arg(err_msg)
                 .arg(type)
                 .arg(action));
    // The button that sent the request may be pressed again.
    if (type == queue_mic_mode) store.setUIRobMicBtnBefor(true);
    if (type == control_mic_mode) store.setUIControlMicBtnBefor(true);
    if (type == forbid_mic_mode) store.setUIForbidMicBtnBefor(true);
    return;
  }
  const quint64 self = currentUserId();
  const bool queues = type == queue_mic_mode && (action == 0 || action == 2);
  if (queues) {
    MicUserList queue;
    store.getMicUserList(queue);
    const bool takesFirst =
        action == 0 ? queue.users.isEmpty() : queue.users.size() == 1 && queue.users.first().uid == self;
    MicStateInfo state = store.getMicStateInfo();
    if (takesFirst) {
      state.currentFirstUpMicId = self;
      store.setMicStateInfo(state);
    }
    // His level's role follows his grab: it queues him and sends him on. Going on, with the
    // first microphone his, keeps the anchor's role (and what it runs) as it is.
    if (action == 0 || state.currentFirstUpMicId != self) chooseRoleByLevel(currentLevel());
  }
  if (type == video_mode && action == 0) checkMicHolderRole(answer.uid);
  if (role_) role_->onControlMicQueue(answer);
  // The first microphone his grab or his going on gave him is the anchor's from now on, so that
  // what he does next, a show started without a preview, is the anchor's too.
  if (queues) checkMicHolderRole(self);
  if (type == queue_mic_mode && action == 1 && answer.uid == self) {
    chooseRoleByLevel(currentLevel());
    store.updateRobMicBtn();
    store.updateVoiceBtn(getRoleKind());
  }
}

// --- Pushes and answers the role alone handles -----------------------------------------------

void MicModeAgent::onNotifyControlMic(const QVariant& res, int err_no, const QString& err_msg) {
  if (failed("onNotifyControlMic()", err_no, err_msg)) return;
  carried::ControlMicNotify_s push;
  if (recordIn(res, push) && role_) role_->onNotifyControlMic(push);
}

void MicModeAgent::onGetFreeVoiceUserList(const QVariant& res, int err_no, const QString& err_msg) {
  if (failed("onGetFreeVoiceUserList()", err_no, err_msg)) return;
  carried::GetFreeVoiceUserListResponse_s answer;
  if (recordIn(res, answer) && role_) role_->onGetFreeVoiceUserList(answer);
}

void MicModeAgent::onRequestFreeVoice(const QVariant& res, int, int err_no, const QString& err_msg) {
  if (failed("onRequestFreeVoice()", err_no, err_msg)) return;
  carried::RequestFreeVoiceResponse_s answer;
  if (recordIn(res, answer) && role_) role_->onRequestFreeVoice(answer);
}

void MicModeAgent::onNotifyForbidChannelMic(const QVariant& res, int err_no, const QString& err_msg) {
  if (failed("onNotifyForbidChannelMic()", err_no, err_msg)) return;
  ForbidChannelMicNotify_s push;
  if (recordIn(res, push) && role_) role_->onNotifyForbidChannelMic(push);
}

void MicModeAgent::onNotifyForbidAnchorMic(const QVariant& res, int err_no, const QString& err_msg) {
  if (failed("onNotifyForbidAnchorMic()", err_no, err_msg)) return;
  ForbidAnchorMicNotify_s push;
  if (recordIn(res, push) && role_) role_->onNotifyForbidAnchorMic(push);
}

void MicModeAgent::onNotifyVoiceUserChanged(const QVariant& res, int err_no, const QString& err_msg) {
  if (failed("onNotifyVoiceUserChanged()", err_no, err_msg)) return;
  carried::VoiceUserChangedNotify_s push;
  if (recordIn(res, push) && role_) role_->onNotifyVoiceUserChanged(push);
}

// --- The channel and its managers ------------------------------------------------------------

void MicModeAgent::onNotifySetChannelInfo() {
  if (role_) role_->onNotifySetChannelInfo();
}

void MicModeAgent::onSetChannelManageUserInfo(quint64 userId, int level) {
  if (userId == currentUserId()) chooseRoleByLevel(level);
  if (role_) role_->onSetChannelManageUserInfo(userId, level);
}

void MicModeAgent::onNotifySetChannelManager(quint64 userId, int level) {
  if (userId == currentUserId()) {
    chooseRoleByLevel(level);
    checkLinkMicRole(userId);  // a linked user stays the link-mic partner
  }
  if (role_) role_->onNotifySetChannelManager(userId, level);
}

// --- The user's commands ---------------------------------------------------------------------

void MicModeAgent::onAcceptLinkMic(bool accept) {
  if (accept) acceptLinkMicRole(true);
  if (role_) role_->acceptLinkMic(accept);
}

void MicModeAgent::onClickPreview(bool start) {
  checkMicHolderRole(currentUserId());
  if (role_) role_->clickPreview(start);
}

void MicModeAgent::onCloseAudio() {
  if (role_) role_->closeAudio();
}

void MicModeAgent::onOpenAudio() {
  if (role_) role_->openAudio();
}

void MicModeAgent::onSetVolume(int value) {
  if (role_) role_->setVolume(value);
}

void MicModeAgent::onSetMicVolume(int value) {
  if (role_) role_->setMicVolume(value);
}

void MicModeAgent::onShowReportWidget() {
  if (role_) role_->showReportWidget();
}

void MicModeAgent::onReportHost(quint64 userId, const QString& filePath, int type, int flag) {
  if (role_) role_->reportHost(userId, filePath, type, flag);
}

void MicModeAgent::onRecordMP4(bool start, const QString& filePath) {
  if (role_) role_->recordMP4(start, filePath);
}

void MicModeAgent::onRoomSrvBreaks() {
  if (role_) role_->roomSrvBreaks();
}

void MicModeAgent::onLogoutCloseMedia(quint64 channelId) {
  if (role_) role_->logoutCloseMedia(channelId);
}

void MicModeAgent::onUpdateMicUserInfo(quint64 userId, const QString& nickName, int gender) {
  MicUserList queue;
  status().getMicUserList(queue);
  for (MicUserInfo& entry : queue.users) {
    if (entry.uid != userId) continue;
    entry.gender = gender;
    entry.calias = nickName;
    status().setMicUserList(queue);
    return;
  }
}
