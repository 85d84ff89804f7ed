// The link-mic partner's queue: the answers to his own requests and the room's queue and menu
// pushes. The queue is rebuilt as the audience rebuilds it; what ends the link stops his
// hosting. The first microphone's audio and video pushes reach the players the audience made;
// his own pushes, which the room sends him too, were done by his answers.
#include "connecter_mic_impl.h"
#include "gearbin/logger.h"
#include "media_manager.h"
#include "media_player_manager.h"
#include "mic_model_status.h"
#include "mic_queue.h"
#include "mic_room_port.h"

namespace {

void logError(const QString& text) { Logger::instance()->LogError(text); }
void logDebug(const QString& text) { Logger::instance()->LogDebug(text); }

const QString kWho = QStringLiteral("ConnecterMicImpl");

}  // namespace

// --- Answers ---------------------------------------------------------------------------------

void ConnecterMicImpl::onControlMicQueue(const ControlMicQueueResponse_s& answer) {
  // Only an answer that queueAnswerAccepted() passes goes on. The final true marks it as the reply
  // to this user's own request, so applyQueueAction() takes the response paths rather than the
  // notify ones.
  if (queueAnswerAccepted(answer, kWho))
    applyQueueAction(answer.uid, answer.type, static_cast<qint64>(answer.action), true);
}

void ConnecterMicImpl::onControlMenuMic(const ControlMenuMicResponse_s& answer) {
  if (menuAnswerActs(answer, kWho)) applyMenuAction(answer.to_uid, static_cast<int>(answer.action));
}

// --- Pushes ----------------------------------------------------------------------------------

void ConnecterMicImpl::onNotifyControlMic(const carried::ControlMicNotify_s& push) {
  // rebuildQueue() comes first because the handlers that follow read the stored queue; when it
  // returns false the action is dropped as well.
  if (rebuildQueue(push, kWho))
    applyQueueAction(push.record.uid, static_cast<int>(push.record.type), static_cast<qint64>(push.record.action),
                     false);
}

void ConnecterMicImpl::onNotifyMicControlMenu(const carried::MicControlMenuNotify_s& push) {
  if (rebuildQueue(push, kWho)) applyMenuAction(push.record.to_uid, static_cast<int>(push.record.action_));
}

void ConnecterMicImpl::onNotifyVoiceUserChanged(const carried::VoiceUserChangedNotify_s& push) {
  followVoiceUserChange(push, kWho);
}

void ConnecterMicImpl::onSetChannelManageUserInfo(quint64 userId, int level) { updateMicUserLevel(userId, level); }
void ConnecterMicImpl::onNotifySetChannelManager(quint64 userId, int level) { updateMicUserLevel(userId, level); }

// Shared by answers and pushes, with answer choosing the side. An answer concerns this user's own
// microphone, while a pushed audio or video action counts only when it names the first microphone.
// A pushed video opening (action 0) does nothing here, but a pushed closing (action 1) does.
void ConnecterMicImpl::applyQueueAction(quint64 userId, int type, qint64 action, bool answer) {
  const bool first = userId == status().getMicStateInfo().currentFirstUpMicId;
  switch (type) {
    case video_mode:
      if (answer && action == 0) responseOpenVedio(userId);
      if (answer && action == 1) responseCloseVedio();
      if (!answer && action == 1 && first) notifyCloseVedio(userId);
      break;
    case audio_mode:
      // Values other than 0 and 1 must be stopped here, because the code below reads 0 as open and
      // anything else as close.
      if (action != 0 && action != 1) break;
      if (answer) {
        responseAudio(action == 0);
      } else if (first && playerAudio(action == 0, true, userId) != 0) {
        logError(QStringLiteral("ConnecterMicImpl::%1(%2) Failed!")
                     .arg(action == 0 ? QStringLiteral("notifyOpenAudio()-->playerStartAudio")
                                      : QStringLiteral("notifyCloseAudio()-->playerStopAudio"))
                     .arg(userId));
      }
      break;
    case choose_mic_mode:
      // The range test relies on the mode constants being consecutive; a value outside it leaves
      // the current mode alone.
      if (action >= FreeMicMode && action <= QueueMicMode) setMicMode(static_cast<int>(action));
      break;
    case queue_mic_mode:
      // The answer's branch takes no user id because responseDwonMic() works on the current user.
      if (action == 1) answer ? responseDwonMic() : notifyDwonMic(userId);
      break;
    case control_mic_mode:
      // The wire value is inverted: action 0 switches the control on, 1 switches it off. The
      // forbid case below reads its action the same way.
      if (action == 0 || action == 1) setMicControl(action == 0);
      break;
    case forbid_mic_mode:
      if (action == 0 || action == 1) setMicForbidden(action == 0);
      break;
    default: break;
  }
}

// Answers and pushes are treated alike here. CancelLink and ClearQueue ignore userId, and the
// three moves hand the action code on, so moveMicUser() tells them apart. Added time reaches the
// display only while the microphone is not under control.
void ConnecterMicImpl::applyMenuAction(quint64 userId, int action) {
  switch (action) {
    case CancelLink: linkEnded(); break;
    case MoveToSecond:
    case MoveDown:
    case MoveUp: status().moveMicUser(userId, action); break;
    case ClearQueue: cleanUp(); break;
    case RemoveFromQueue: removeUser(userId); break;
    case AddMicTime:
      if (!status().getMicStateInfo().controlMicState) status().setUIAddMicTime();
      break;
    default: break;
  }
}

// --- The first microphone's video ------------------------------------------------------------

void ConnecterMicImpl::notifyCloseVedio(quint64 userId) {
  // When the player will not stop, the method leaves before touching the tools, the play stack or
  // the media state, so these go on describing a video that still runs.
  if (!players().stopPlayerVideo(userId)) {
    logError(QStringLiteral("ConnecterMicImpl::notifyCloseVedio()-->playerStopVedio(%1) Failed!").arg(userId));
    return;
  }
  logDebug(QStringLiteral("ConnecterMicImpl::notifyCloseVedio()-->playerStopVedio(%1) Succeed!").arg(userId));
  MicModelStatus& store = status();
  store.setUIPlayerTools(LinkMicPartnerRole, false);
  store.setUIChangePlayStack(PlayStackNoMedia, false);
  MicStateInfo state = store.getMicStateInfo();
  // Closing the video keeps the voice: 3 (voice and video) becomes 2 (voice), while 1 (video only)
  // becomes 0. The change is made on a copy and counts only once setMicStateInfo() stores it.
  state.firstIdMediaState = state.firstIdMediaState == 3 ? 2 : 0;
  store.setMicStateInfo(state);
}

// --- Leaving, removal and clearing -----------------------------------------------------------

void ConnecterMicImpl::responseDwonMic() {
  // If the user could not be taken out of the queue, his hosting is left running.
  if (!removeFromQueue(currentUserId())) return;
  stopHosting();
  // Leaving the microphone normally keeps him in the media room as a listener. Only when the room
  // is being closed are the media room and the group chat left too, with the speaker destroyed
  // before the chat.
  if (!closing_) return;
  MediaPlayerManager& p = players();
  media().leaveRoom(currentChannelId());
  p.groupChatLeaveRoom();
  p.setGroupAction(3, 0);
  p.destroyGroupSpeaker();
  p.destroyGroupChat();
}

// The first microphone leaving ends the link: the partner is audience again, and goes on the
// microphone when he is first in line now.
void ConnecterMicImpl::notifyDwonMic(quint64 userId) {
  // Three cases: a free speaker is first no longer listened to and then leaves the queue below;
  // the anchor's leaving ends the link and returns early; anyone else is just removed from the
  // queue.
  MicModelStatus& store = status();
  if (store.isUserInVoiceList(userId)) {
    stopListening(userId, QStringLiteral("ConnecterMicImpl::notifyDwonMic()"));
  } else if (userId == room().currentAnchor().anchorId) {
    store.setUIChangePlayStack(PlayStackNoMedia, false);
    players().destroyPlayer(userId);
    MicStateInfo state = store.getMicStateInfo();
    state.currentFirstUpMicId = 0;
    state.firstIdMediaState = 0;
    store.setMicStateInfo(state);
    room().hideAnchor();
    removeFromQueue(userId);
    // The queue is read after the removal, so its head is the next user. With [me, B] left,
    // firstInLine is true and the microphone is asked for; with [B, me] it is false. An empty
    // queue is tested before first() is called, which needs an entry.
    MicUserList queue;
    store.getMicUserList(queue);
    const bool firstInLine = !queue.users.isEmpty() && queue.users.first().uid == currentUserId();
    stopHosting();
    // Sent only after stopHosting(), so the old link's hosting is over before he asks for the
    // microphone himself.
    if (firstInLine) room().sendControlMicQueueRequest(queue_mic_mode, 2);
    return;
  }
  if (!removeFromQueue(userId)) {
    store.setUIHideMicTimeLabel(false, false, 0);
    return;
  }
  MicUserList queue;
  store.getMicUserList(queue);
  if (queue.users.isEmpty()) room().hideAnchor();
}

// Any link of the user is undone first, whoever he is. Then just one branch applies: the user
// himself or the first microphone leaving stops this user's hosting, while a free speaker only
// stops being heard.
void ConnecterMicImpl::removeUser(quint64 userId) {
  MicModelStatus& store = status();
  removeUnlinking(userId);
  if (userId == currentUserId()) {
    stopHosting();
  } else if (userId == store.getMicStateInfo().currentFirstUpMicId) {
    store.setUIChangePlayStack(PlayStackNoMedia, false);
    players().destroyAllPlayers();
    room().hideAnchor();
    stopHosting();
  } else if (store.isUserInVoiceList(userId)) {
    stopListening(userId, QStringLiteral("ConnecterMicImpl::notifyRemoveMic()"));
  }
}

// Clears the shared state before the hosting stops: no first microphone, no control, no queue
// entries or speakers. The state is read, changed and written back, so its other fields keep their
// values.
void ConnecterMicImpl::cleanUp() {
  MicModelStatus& store = status();
  MicStateInfo state = store.getMicStateInfo();
  state.currentFirstUpMicId = 0;
  state.firstIdMediaState = 0;
  state.controlMicState = false;
  store.setMicStateInfo(state);
  store.setUIChangePlayStack(PlayStackNoMedia, false);
  players().destroyAllPlayers();
  MicUserList queue;
  queue.init();
  store.setMicUserList(queue);
  MicIdList speakers;
  speakers.init();
  store.setMicIdList(speakers);
  room().hideAnchor();
  players().setGroupAction(3, 0);
  stopHosting();
}
