// A listener's queue: the answers to his own queue and menu requests and the room's queue and
// menu pushes. A push first rebuilds the queue from what it carries, then does its action;
// answers and pushes of one action do the same (a move is the push's alone), so the user who
// asked (who hears his own push too) ends where everyone else does.
#include "gearbin/logger.h"
#include "listener_mic_impl.h"
#include "media_manager.h"
#include "media_player_manager.h"
#include "mic_model_status.h"
#include "mic_queue.h"
#include "mic_room_port.h"

namespace {

void logError(const QString& text) { Logger::instance()->LogError(text); }
void logDebug(const QString& text) { Logger::instance()->LogDebug(text); }

}  // namespace

// --- Answers ---------------------------------------------------------------------------------

void ListenerMicImpl::onControlMicQueue(const ControlMicQueueResponse_s& answer) {
  if (queueAnswerAccepted(answer, name()))
    applyQueueAction(answer.uid, answer.type, static_cast<qint64>(answer.action), true);
}

void ListenerMicImpl::onControlMenuMic(const ControlMenuMicResponse_s& answer) {
  if (menuAnswerActs(answer, name())) applyMenuAction(answer.to_uid, static_cast<int>(answer.action), true);
}

// --- Pushes ----------------------------------------------------------------------------------

void ListenerMicImpl::onNotifyControlMic(const carried::ControlMicNotify_s& push) {
  // A false from rebuildQueue() drops the push's action too.
  if (rebuildQueue(push, name()))
    applyQueueAction(push.record.uid, static_cast<int>(push.record.type), static_cast<qint64>(push.record.action),
                     false);
}

void ListenerMicImpl::onNotifyMicControlMenu(const carried::MicControlMenuNotify_s& push) {
  if (rebuildQueue(push, name())) applyMenuAction(push.record.to_uid, static_cast<int>(push.record.action_), false);
}

// Audio and video are the room's news alone: the answer to a listener's own request changes
// nothing until the push.
void ListenerMicImpl::applyQueueAction(quint64 userId, int type, qint64 action, bool answer) {
  // Read before the action runs, so it compares with the holder stored until then; only the video
  // and audio cases use it.
  const bool first = userId == status().getMicStateInfo().currentFirstUpMicId;
  switch (type) {
    case video_mode:
      if (answer) break;
      if (action == 0) startPlayerVedio(first, userId);
      if (action == 1) closeMicVedio(first, userId);
      break;
    case audio_mode:
      if (answer) break;
      if (action == 0) openMicAudio(first, userId);
      if (action == 1) closeMicAudio(first, userId);
      break;
    case choose_mic_mode:
      // A value outside FreeMicMode to QueueMicMode leaves the mode as it was.
      if (action >= FreeMicMode && action <= QueueMicMode) setMicMode(static_cast<int>(action));
      break;
    case queue_mic_mode:
      // Action 2, which responseRobMic() and goOnMicWhenAlone() send to go on, matches neither
      // line, so nothing more happens for it here.
      if (action == 0) answer ? responseRobMic(userId) : someoneGrabbed(userId);
      if (action == 1) answer ? responseDwonMic() : notifyDwonMic(userId);
      break;
    case control_mic_mode:
      // Without this check an action of 2 would reach setMicControl() as false, just as action 1
      // does.
      if (action != 0 && action != 1) break;
      setMicControl(action == 0);
      if (action == 1) micTimeReleased();
      break;
    case forbid_mic_mode:
      if (action == 0 || action == 1) setMicForbidden(action == 0);
      break;
    default: break;
  }
}

void ListenerMicImpl::applyMenuAction(quint64 userId, int action, bool answer) {
  switch (action) {
    case LinkWithFirstMic: notifyLinkMic(userId); break;
    case CancelLink: endLink(userId); break;
    case MoveToSecond:
    case MoveDown:
    case MoveUp: status().moveMicUser(userId, action); break;
    case ClearQueue: responseCleanupMic(); break;
    case RemoveFromQueue: notifyRemoveMic(userId); break;
    case AddMicTime:
      // Time is added only while controlMicState is off; otherwise the action is ignored.
      if (!status().getMicStateInfo().controlMicState) status().setUIAddMicTime();
      break;
    // The answer puts the user in the queue; the push, whose rebuild came first, only lets him go
    // on if he is alone there.
    case AddToQueue: answer ? addToQueue(userId) : goOnMicWhenAlone(userId); break;
    default: break;
  }
}

// --- Modes, control and grabbing -------------------------------------------------------------

void ListenerMicImpl::refreshButtons() {
  // Callers run this once the queue has its new content.
  status().updateRobMicBtn();
  status().updateVoiceBtn(kind_);
}

// The one user queued holds the first microphone.
void ListenerMicImpl::someoneGrabbed(quint64 userId) {
  MicUserList queue;
  status().getMicUserList(queue);
  // With two queued, the newcomer waits behind the other and the stored holder stays.
  if (queue.users.size() != 1) return;
  // The whole state is read, one field changed and all of it written back, so the link and media
  // fields survive.
  MicStateInfo state = status().getMicStateInfo();
  state.currentFirstUpMicId = userId;
  status().setMicStateInfo(state);
  // Called after the state is stored, so a role's override already finds the new holder there.
  firstMicTaken();
}

// Handles the user's own grab: he is queued if he is not yet, and asks to go on if nobody else is
// there. From an empty queue he becomes the single entry and sends action 2; behind one other user
// the size is 2 and he just waits.
void ListenerMicImpl::responseRobMic(quint64 userId) {
  const quint64 self = currentUserId();
  if (userId != self) {
    logError(prefix("responseRobMic()-->error,actUserInfo.m_nUserID != nUserID"));
    return;
  }
  // A push may have listed him already; appending again would make two entries and aloneInQueue()
  // would then fail.
  if (!status().isUserInMicList(self)) {
    MicUserList queue;
    status().getMicUserList(queue);
    queue.users.append(mic_queue::entryOf(room().currentUser()));
    status().setMicUserList(queue);
  }
  refreshButtons();
  if (aloneInQueue()) room().sendControlMicQueueRequest(queue_mic_mode, 2);
}

// Stricter than firstInLine(): with himself and one more behind him this is false while
// firstInLine() is true. An empty queue gives false in both.
bool ListenerMicImpl::aloneInQueue() const {
  MicUserList queue;
  status().getMicUserList(queue);
  return queue.users.size() == 1 && queue.users.first().uid == currentUserId();
}

bool ListenerMicImpl::firstInLine() const {
  MicUserList queue;
  status().getMicUserList(queue);
  return !queue.users.isEmpty() && queue.users.first().uid == currentUserId();
}

void ListenerMicImpl::goOnMicWhenAlone(quint64 userId) {
  // Everyone in the room can hear the push, but only the user added sends the request, and only
  // when no one is queued with him.
  if (userId != currentUserId() || !aloneInQueue()) return;
  refreshButtons();
  room().sendControlMicQueueRequest(queue_mic_mode, 2);
}

// --- Leaving the microphone and the queue ----------------------------------------------------

void ListenerMicImpl::responseDwonMic() {
  const quint64 self = currentUserId();
  MicUserList queue;
  status().getMicUserList(queue);
  if (queue.users.isEmpty()) return;
  // Must be tested before the removal, after which he is no longer at the front.
  if (queue.users.first().uid == self) clearAnchorDisplay();
  removeFromQueue(self);
  refreshButtons();
  // The list is a copy, so it is read again to see the removal.
  status().getMicUserList(queue);
  if (queue.users.isEmpty()) clearAnchorDisplay();
  // The rest runs only when closing: the media room and the group chat are left before the speaker
  // and the chat are destroyed.
  if (!closing_) return;
  MediaPlayerManager& p = players();
  media().leaveRoom(currentChannelId());
  p.groupChatLeaveRoom();
  p.setGroupAction(3, 0);
  p.destroyGroupSpeaker();
  p.destroyGroupChat();
}

void ListenerMicImpl::notifyDwonMic(quint64 userId) {
  MicModelStatus& store = status();
  // Removing him first lets firstInLine() below judge the queue without him. If 7 leaves a queue
  // of 7 and 9, the client of 9 finds itself first and asks to go on; the other clients do not.
  removeFromQueue(userId);
  const quint64 self = currentUserId();
  // The voice list is tested first, so a free voice speaker's leaving does not touch the first
  // microphone or the link.
  if (store.isUserInVoiceList(userId)) {
    if (userId == self) {
      players().stopGroupSpeaker();
      store.updateRobMicBtn();
      store.updateControlMicBtn(ControlMicHold);
    } else {
      stopListening(userId, prefix("notifyDwonMic()"));
    }
  } else if (userId == room().currentAnchor().anchorId) {
    firstMicGone();
    // Asked after firstMicGone(), which clears the old holder from the state and would otherwise
    // wipe what follows from going on.
    if (firstInLine()) room().sendControlMicQueueRequest(queue_mic_mode, 2);
  } else if (userId == store.getMicStateInfo().currentLinkMicId) {
    endLink(userId);
  } else if (firstInLine()) {
    room().sendControlMicQueueRequest(queue_mic_mode, 2);
  }
  MicUserList queue;
  store.getMicUserList(queue);
  // Holds for every branch above: an empty queue leaves no anchor to show.
  if (queue.users.isEmpty()) room().hideAnchor();
}

void ListenerMicImpl::notifyRemoveMic(quint64 userId) {
  MicModelStatus& store = status();
  // Unlike notifyDwonMic(), this tests the anchor and the link partner before the voice list, and
  // the next in line sends no request to go on.
  removeFromQueue(userId);
  const quint64 self = currentUserId();
  if (userId == self) store.updateRobMicBtn();
  if (userId == room().currentAnchor().anchorId) {
    firstMicGone();
  } else if (userId == store.getMicStateInfo().currentLinkMicId) {
    endLink(userId);
  } else if (store.isUserInVoiceList(userId)) {
    if (userId == self) players().stopGroupSpeaker();
    stopListening(userId, prefix("notifyRemoveMic()"));
  }
}

// Nobody is on the first microphone or linked with it now: whatever they sent is gone.
void ListenerMicImpl::firstMicGone() {
  MicModelStatus& store = status();
  store.setUIChangePlayStack(PlayStackNoMedia, false);
  store.updateControlMicBtn(ControlMicHold);
  store.setUIHideMicTimeLabel(false, false, 0);
  store.setUIShowLinderWnd(false);
  players().destroyAllPlayers();
  // Read before the fields are cleared, as currentLinkMicId still has to name the partner whose
  // queue entry loses its flag and media state. With partner 9, entry 9 is reset first and the id
  // becomes 0 afterwards. controlMicState is left alone here; responseCleanupMic() clears it.
  MicStateInfo state = store.getMicStateInfo();
  MicUserList queue;
  store.getMicUserList(queue);
  for (MicUserInfo& entry : queue.users) {
    if (entry.uid != state.currentLinkMicId) continue;
    entry.linkFlag = false;
    entry.mediaState = 0;
  }
  store.setMicUserList(queue);
  state.currentFirstUpMicId = 0;
  state.firstIdMediaState = 0;
  state.currentLinkMicMode = false;
  state.currentLinkMicId = 0;
  state.linkIdMediaState = 0;
  store.setMicStateInfo(state);
  room().hideAnchor();
}

// --- Link mic --------------------------------------------------------------------------------

// One link at a time. The user invited is asked, unless he is no star anchor: then the link
// is cancelled at once.
void ListenerMicImpl::notifyLinkMic(quint64 userId) {
  MicUserList queue;
  status().getMicUserList(queue);
  // A flag on any entry stops it, the invited user's own included, so a repeated invitation does
  // not ask him twice.
  for (const MicUserInfo& entry : queue.users)
    if (entry.linkFlag) return;
  // Runs for whoever is invited; only the invited user's own client goes further.
  beginLink(userId);
  if (userId != currentUserId()) return;
  const int anchorType = room().currentUser().anchorType;
  // Types 0 and 1 are refused, 2 and up are asked. The link just begun is not undone here: the
  // cancel sent comes back as CancelLink, which applyMenuAction() turns into endLink().
  if (anchorType < 2) {
    room().sendControlMicMenuRequest(CancelLink, userId);
    logDebug(
        prefix("responseLinkMic()-->当前用户[%1]不是星级主播[%2]，不能连麦。发送取消连麦").arg(userId).arg(anchorType));
    return;
  }
  status().setUIAskAgreeLinkMic(QStringLiteral("管理员邀请您和主播连麦"));
}

// Accepting makes the user the link-mic partner before this role hears of it.
void ListenerMicImpl::acceptLinkMic(bool accept) {
  if (!accept) room().sendControlMicMenuRequest(CancelLink, currentUserId());
}

// --- Clearing the queue ----------------------------------------------------------------------

void ListenerMicImpl::responseCleanupMic() {
  MicModelStatus& store = status();
  // Taken before the voice list is emptied below; read later it would be false and his own speaker
  // would keep running.
  const bool speaking = store.isUserInVoiceList(currentUserId());
  MicStateInfo state = store.getMicStateInfo();
  state.currentFirstUpMicId = 0;
  state.firstIdMediaState = 0;
  state.currentLinkMicId = 0;
  state.linkIdMediaState = 0;
  state.currentLinkMicMode = false;
  state.controlMicState = false;
  store.setMicStateInfo(state);
  store.setUIChangePlayStack(PlayStackNoMedia, false);
  store.setUIShowLinderWnd(false);
  players().destroyAllPlayers();
  MicUserList queue;
  queue.init();
  store.setMicUserList(queue);
  MicIdList speakers;
  speakers.init();
  store.setMicIdList(speakers);
  room().hideAnchor();
  players().setGroupAction(3, 0);
  // The room's free voice ended with the queue: his own too.
  if (speaking) players().stopGroupSpeaker();
  store.setUIHideMicTimeLabel(false, false, 0);
  store.updateControlMicBtn(ControlMicHold);
  // Comes last, when the queue, the speakers and the state are all stored as empty.
  refreshButtons();
}
