// The anchor's answers to his queue and menu requests, and the room's queue, menu, free-voice
// and ban notices: the queue and the state follow them and his media follows the state.
#include "anchor_mic_impl.h"

#include "fixed_text/fixed_text.h"

#include "gearbin/logger.h"
#include "media_manager.h"
#include "media_player_manager.h"
#include "mic_model_status.h"
#include "mic_queue.h"
#include "mic_room_port.h"

#include <cstring>

namespace {

// Each answer or notice is first put to a gate, queueAnswerAccepted, menuAnswerActs or
// rebuildQueue, and changes nothing when that says no. What passes is split into a type and an
// action, or a menu action alone, and both kinds of message then meet in applyQueueAction or
// applyMenuAction, so a change he asked for and one the room announces take the same path. The
// microphone's state and the queue live in the status store: handlers copy them out, change the
// copy and must store it back. Bans and mode changes only send a request, and the teardown follows
// when its answer comes in here.
void logInfo(const QString& text) { Logger::instance()->LogInfo(text); }

const QString kWho = QStringLiteral("AnchorMicImpl");

}  // namespace

bool AnchorMicImpl::sameChannel(quint64 channelId) const { return channelId == currentChannelId(); }

// --- Answers ---------------------------------------------------------------------------------

void AnchorMicImpl::onControlMicQueue(const ControlMicQueueResponse_s& answer) {
  if (!queueAnswerAccepted(answer, kWho)) return;
  const int type = answer.type;
  // The action is made signed so that the range test in applyQueueAction turns away negative
  // values as well as large ones.
  const qint64 action = static_cast<qint64>(answer.action);
  // For video and audio, action 0 opens and 1 closes. For queue_mic_mode only 1, leaving the
  // microphone, has an effect here. The mode, control and forbid types match none of these four
  // lines and are left to applyQueueAction.
  if (type == video_mode && action == 0) responseOpenVedio();
  if (type == video_mode && action == 1) responseCloseVedio();
  if (type == audio_mode && (action == 0 || action == 1)) responseAudio(action == 0);
  if (type == queue_mic_mode && action == 1) responseDwonMic();
  applyQueueAction(type, action);
}

void AnchorMicImpl::onControlMenuMic(const ControlMenuMicResponse_s& answer) {
  // The true marks this as the answer to his own request, the one case in which AddToQueue adds
  // the user.
  if (menuAnswerActs(answer, kWho)) applyMenuAction(static_cast<int>(answer.action), answer.to_uid, true);
}

// --- Notices ---------------------------------------------------------------------------------

void AnchorMicImpl::onNotifyControlMic(const carried::ControlMicNotify_s& push) {
  // The queue is rebuilt from the push before the handlers below run, so they already see the
  // room's new order and must not count on the user still being in it.
  if (!rebuildQueue(push, kWho)) return;
  const quint64 user = push.record.uid;
  const int type = static_cast<int>(push.record.type);
  const qint64 action = static_cast<qint64>(push.record.action);
  if (type == video_mode && action == 0) notifyOpenVedio(user);
  if (type == video_mode && action == 1) notifyCloseVedio(user);
  if (type == audio_mode && action == 0) notifyOpenAudio(user);
  if (type == audio_mode && action == 1) notifyCloseAudio(user);
  if (type == queue_mic_mode && action == 1) notifyDwonMic(user);
  applyQueueAction(type, action);
}

void AnchorMicImpl::onNotifyMicControlMenu(const carried::MicControlMenuNotify_s& push) {
  // With false, AddToQueue does nothing further: the rebuild has already taken the queue from the
  // push.
  if (rebuildQueue(push, kWho)) applyMenuAction(static_cast<int>(push.record.action_), push.record.to_uid, false);
}

// His start, told while he is the anchor already (his grab made him one): his microphone's
// time runs, and a manager may hold it, as his level's role would show.
void AnchorMicImpl::onNotifyAnchorMicStarted(const AnchorMicStartedNotify_s& push) {
  status().setUIHideMicTimeLabel(true, false, static_cast<qulonglong>(room().currentChannel().settings.micTime));
  // A start that names somebody else still shows the time label above but leaves his control
  // button as it is.
  if (push.user_id == currentUserId()) status().updateControlMicBtn(ControlMicHold);
}

void AnchorMicImpl::onNotifyVoiceUserChanged(const carried::VoiceUserChangedNotify_s& push) {
  followVoiceUserChange(push, kWho);
}

// Another anchor's ban is not his: only a ban naming him makes him leave.
void AnchorMicImpl::onNotifyForbidAnchorMic(const ForbidAnchorMicNotify_s& push) {
  if (push.anchor_id != currentUserId()) return;
  // This only asks to leave. His host is torn down in responseDwonMic, once the accepted answer
  // comes back as queue_mic_mode with action 1.
  room().sendControlMicQueueRequest(queue_mic_mode, 1);
  status().showPromptBox(QStringLiteral("尊敬的客户%1您好，由于[%2]，你已被管理员禁播%3分钟。如有异议，请联系客服。")
                             .arg(fixed_text::utf8(push.calias), fixed_text::utf8(push.cause))
                             .arg(static_cast<quint64>(push.duration)));
}

void AnchorMicImpl::onNotifyForbidChannelMic(const ForbidChannelMicNotify_s& push) {
  const quint64 channel = push.channelid;
  if (!sameChannel(channel)) return;
  // The whole queue is asked to be cleared, not just his place in it. The answer reaches
  // responseCleanupMic, which closes his host and empties the lists.
  room().sendControlMicMenuRequest(ClearQueue, currentUserId());
  status().showPromptBox(QStringLiteral("由于[%1]，此房间[%2]已被管理员禁播%3分钟。如有异议，请联系客服。")
                             .arg(fixed_text::utf8(push.cause))
                             .arg(channel)
                             .arg(static_cast<quint64>(push.duration)));
}

void AnchorMicImpl::onSetChannelManageUserInfo(quint64 userId, int level) { updateMicUserLevel(userId, level); }
void AnchorMicImpl::onNotifySetChannelManager(quint64 userId, int level) { updateMicUserLevel(userId, level); }

// --- Modes, control and grabbing -------------------------------------------------------------

void AnchorMicImpl::applyQueueAction(int type, qint64 action) {
  // The action is itself the new mode, so a value outside 0 to 2 is dropped here instead of being
  // stored as a mode.
  if (type == choose_mic_mode && action >= 0 && action <= 2) responseMode(static_cast<int>(action));
  // Action 0 switches on and 1 switches off, so 0 becomes true. Other values are ignored, not read
  // as off. The forbid line below works the same way.
  if (type == control_mic_mode && (action == 0 || action == 1)) setMicControl(action == 0);
  if (type == forbid_mic_mode && (action == 0 || action == 1)) setMicForbidden(action == 0);
}

// Free and chairman modes end the queue (and the show's heartbeat); the queue mode keeps both.
void AnchorMicImpl::responseMode(int mode) {
  if (mode != QueueMicMode) {
    stopHeartBeat();
    logInfo(mode == FreeMicMode ? QStringLiteral("AnchorMicImpl::responseFreeMode() Stop HeartBeat!")
                                : QStringLiteral("AnchorMicImpl::responseChairmanMode() Stop HeartBeat!"));
  }
  setMicMode(mode);
  // This runs for a notice as well as for an answer, so a mode change made by someone else clears
  // the queue too. The clearing itself happens later, in responseCleanupMic.
  if (mode != QueueMicMode) room().sendControlMicMenuRequest(ClearQueue, currentUserId());
  if (mode == FreeMicMode) status().setUIShowLinderWnd(false);
}

// --- Leaving the microphone ------------------------------------------------------------------

void AnchorMicImpl::responseDwonMic() {
  MicModelStatus& store = status();
  stopHeartBeat();
  logInfo(QStringLiteral("AnchorMicImpl::responseDwonMic() Stop HeartBeat!"));
  store.setUIPlayerControl(false, true, QStringLiteral("开始视频"), true, QStringLiteral("开始预览"));
  // The room's push of his leaving, which rebuilds the queue without him, often comes first: his
  // hosting ends whether or not the queue still held him.
  removeFromQueue(currentUserId());
  store.setUIHideMicTimeLabel(false, false, 0);
  MediaPlayerManager& host = players();
  // The audio and the host are stopped before the handle and then the host are destroyed, so
  // nothing is still publishing when its host goes.
  host.stopHostAudio();
  host.stopHost();
  host.destroyHostHandle();
  host.destroyHost();
  // The state is read after removeFromQueue, so whatever that call stored is in this copy and
  // survives when the copy is written back below.
  MicStateInfo state = store.getMicStateInfo();
  MicUserList queue;
  store.getMicUserList(queue);
  // The partner's entry is found by currentLinkMicId, so this has to come before that id is set to
  // 0 further down. An empty queue is not written back.
  if (!queue.users.isEmpty()) {
    for (MicUserInfo& entry : queue.users)
      if (entry.uid == state.currentLinkMicId) entry.mediaState = 0;
    store.setMicUserList(queue);
  }
  state.currentFirstUpMicId = 0;
  state.firstIdMediaState = 0;
  // The player is destroyed by the partner's id, so the id may be cleared only afterwards.
  if (state.currentLinkMicMode) {
    host.destroyPlayer(state.currentLinkMicId);
    state.currentLinkMicMode = false;
    state.currentLinkMicId = 0;
  }
  store.setMicStateInfo(state);
  store.setUIChangePlayStack(PlayStackNoMedia, false);
  store.setUIShowLinderWnd(false);
  store.updateRobMicBtn();
  store.updateVoiceBtn(AnchorRole);
  store.setUIHideMicTimeLabel(false, false, 0);
  room().hideAnchor();
  // A plain leave ends here, with the media room and the group chat still joined. Only when he is
  // closing does he leave both and destroy the group speaker and chat.
  if (!closing_) return;
  media().leaveRoom(currentChannelId());
  host.groupChatLeaveRoom();
  host.setGroupAction(3, 0);
  host.destroyGroupSpeaker();
  host.destroyGroupChat();
}

void AnchorMicImpl::notifyDwonMic(quint64 userId) {
  MicModelStatus& store = status();
  MicStateInfo state = store.getMicStateInfo();
  // A user in the voice list is treated as a free-voice speaker and is not tried as the partner.
  // Someone who is neither only loses his place in the queue.
  if (store.isUserInVoiceList(userId)) {
    stopListening(userId, QStringLiteral("AnchorMicImpl::notifyDwonMic()"));
  } else if (userId == state.currentLinkMicId) {
    endLink(userId);
  }
  if (!removeFromQueue(userId)) store.setUIHideMicTimeLabel(false, false, 0);
}

// --- The menu --------------------------------------------------------------------------------

void AnchorMicImpl::applyMenuAction(int action, quint64 userId, bool answer) {
  // ClearQueue and AddMicTime concern the whole microphone and ignore userId. An action not listed
  // here does nothing.
  switch (action) {
    case LinkWithFirstMic: responseLinkMic(userId); break;
    case CancelLink: responseUnlinkMic(userId); break;
    case MoveToSecond:
    case MoveDown:
    case MoveUp: status().moveMicUser(userId, action); break;
    case ClearQueue: responseCleanupMic(); break;
    case RemoveFromQueue: responseRemoveMic(userId); break;
    case AddMicTime: responseAddMicTime(); break;
    case AddToQueue:
      if (answer) addToQueue(userId);
      break;
    default: break;
  }
}

void AnchorMicImpl::responseLinkMic(quint64 userId) { beginLink(userId); }

void AnchorMicImpl::responseUnlinkMic(quint64 userId) { endLink(userId); }

void AnchorMicImpl::responseCleanupMic() {
  MicModelStatus& store = status();
  stopHeartBeat();
  logInfo(QStringLiteral("AnchorMicImpl::responseCleanupMic() Stop HeartBeat!"));
  // The emptied state, queue and speaker list are stored before CloseHostMedia runs, so what it
  // reads from the store is already the empty microphone. The role is reset last, when nothing of
  // the old show is left in the store's lists.
  MicStateInfo state = store.getMicStateInfo();
  state.linkIdMediaState = 0;
  state.currentFirstUpMicId = 0;
  state.currentLinkMicId = 0;
  state.currentLinkMicMode = false;
  state.controlMicState = false;
  store.setMicStateInfo(state);
  MicUserList queue;
  queue.init();
  store.setMicUserList(queue);
  MicIdList speakers;
  speakers.init();
  store.setMicIdList(speakers);
  players().setGroupAction(3, 0);
  CloseHostMedia();
  store.resetCurUserRole();
}

void AnchorMicImpl::responseRemoveMic(quint64 userId) {
  MicModelStatus& store = status();
  stopHeartBeat();
  logInfo(QStringLiteral("AnchorMicImpl::responseRemoveMic() Stop HeartBeat!"));
  const quint64 self = currentUserId();
  removeUnlinking(userId);
  // When he himself is removed, his host is closed and his role reset, and the partner steps below
  // are skipped.
  if (userId == self) {
    CloseHostMedia();
    store.resetCurUserRole();
    return;
  }
  MicStateInfo state = store.getMicStateInfo();
  // With partner 9, removing user 12 returns here with the link and its player untouched, while
  // removing 9 goes on to end the link.
  if (userId != state.currentLinkMicId) return;
  state.currentLinkMicMode = false;
  state.currentLinkMicId = 0;
  store.setMicStateInfo(state);
  store.setUIShowLinderWnd(false);
  players().setHostConnectMic(0);
  players().destroyAllPlayers();
}

void AnchorMicImpl::responseAddMicTime() {
  // While controlMicState is set the microphone is held, and added time is not shown.
  // responseCleanupMic clears that flag, so a later show can be given time again.
  if (!status().getMicStateInfo().controlMicState) status().setUIAddMicTime();
}
