/*
 * Gives the microphone roles their common ground: device names, edits of the stored queue and
 * microphone state, the start and end of a link, and the wait until a user's stream is on the
 * media server. The roles reach the store, the media objects and the room through it, so the parts
 * they are given replace the process's objects everywhere. Queue and state are edited as copies:
 * read, changed, then set back. A helper that sets the queue must therefore not run while its
 * caller still holds an older copy to write. A stream wait alternates asks and growing pauses, and
 * plays once the stream is there or the deadline has passed.
 */
#include "mic_mode_agent_impl.h"

#include "device_names.h"
#include "device_scan_ahead.h"
#include "dorvant/records/mic_mode_types.h"
#include "gearbin/logger.h"
#include "media_device_setting.h"
#include "media_manager.h"
#include "media_player_manager.h"
#include "mic_model_status.h"
#include "mic_queue.h"
#include "mic_room_port.h"

#include <QFutureWatcher>

#include <algorithm>

namespace {

// The pause after the first unsuccessful ask; streamAnswered() doubles it from there, so a stream
// that is only slightly late is noticed quickly.
constexpr int kStreamFirstGapMs = 5;

// The saved name when there is one (no scan), else the list's first, else name unchanged.
void savedOrFirst(const QString& saved, MediaDeviceList list, QByteArray& name) {
  // The saved name is not compared with the list, so a device that has since been unplugged is
  // still returned.
  if (!saved.isEmpty()) {
    name = saved.toUtf8();
    return;
  }
  const QByteArray first = firstDeviceName(list);
  if (!first.isEmpty()) name = first;
}

// Without a scan object nothing is being scanned ahead, so the lists count as ready to read.
bool listsScanning() {
  const DeviceScanAhead* scan = DeviceScanAhead::instance();
  return scan != nullptr && scan->running();
}

}  // namespace

// Status and settings are bound once here, while media, players and room may stay null and are
// then resolved at each use, so that making a role does not start the engine. The object has no
// parent because the agent moves its first role to another thread, which Qt refuses for an object
// with a parent.
IMicModeAgentImpl::IMicModeAgentImpl(const MicRoleParts& parts)
    : QObject(nullptr),
      status_(parts.status != nullptr ? *parts.status : *MicModelStatus::instance()),
      settings_(parts.settings != nullptr ? *parts.settings : *MediaDeviceSetting::instance()),
      media_(parts.media),
      players_(parts.players),
      room_(parts.room),
      clock_(parts.clock.orSystem()) {}

// The process's media objects are made on first use (the engine starts with them).
MediaManager& IMicModeAgentImpl::media() const { return media_ != nullptr ? *media_ : *MediaManager::instance(); }

MediaPlayerManager& IMicModeAgentImpl::players() const {
  return players_ != nullptr ? *players_ : *MediaPlayerManager::instance();
}

MicRoomPort& IMicModeAgentImpl::room() const { return room_ != nullptr ? *room_ : *MicRoomPort::facade(); }

// Appends to names and adds nothing while the lists are still being scanned, so an empty result
// does not prove that there is no microphone. The agent makes its group speaker after the scan for
// this reason.
void IMicModeAgentImpl::getMicDeviceList(QStringList& names) const {
  if (!listsScanning()) names << deviceNames(engineCalls().devices.capture);
}

void IMicModeAgentImpl::getSpeakerDeviceList(QStringList& names) const {
  names << deviceNames(engineCalls().devices.playback);
}

// While the lists are scanned ahead a listed speaker would wait for the scan, and a player's
// picture with it: the player takes the default speaker, which the list shows first once known.
void IMicModeAgentImpl::refreshSpeakerNames(QStringList& names) const {
  names.clear();
  const QString speaker = listsScanning() ? defaultSpeakerName() : QString();
  // An empty default name falls through to the full list even during a scan: a late name is
  // preferred to none.
  if (!speaker.isEmpty()) {
    names << speaker;
    return;
  }
  getSpeakerDeviceList(names);
}

QByteArray IMicModeAgentImpl::firstOf(const QStringList& names) {
  return names.isEmpty() ? QByteArray() : names.first().toUtf8();
}

void IMicModeAgentImpl::getVideoDeviceList(QStringList& names) const {
  names << deviceNames(engineCalls().devices.cameras);
}

// During a scan this stores an empty list, because getMicDeviceList() then adds nothing; it has to
// be called again once the scan has ended.
void IMicModeAgentImpl::emitMicDeviceList() {
  QStringList names;
  getMicDeviceList(names);
  status_.setAudioDeviceStringList(names);
}

void IMicModeAgentImpl::emitSpeakerDeviceList() {
  QStringList names;
  getSpeakerDeviceList(names);
  status_.setAudioSpeakerDeviceStringList(names);
}

void IMicModeAgentImpl::emitVideoDeviceList() {
  QStringList names;
  getVideoDeviceList(names);
  status_.setVideoDeviceStringList(names);
}

// name is input as well as output: with no saved speaker and an empty list the caller's value
// stays, so it must be set to something usable beforehand.
void IMicModeAgentImpl::getSpeakerName(QByteArray& name) const {
  AUDIO_INFO audio;
  settings_.readAudioInfo(audio);
  savedOrFirst(audio.sSpeakerType, engineCalls().devices.playback, name);
}

void IMicModeAgentImpl::getHostDeviceNames(QByteArray& camera, QByteArray& microphone) const {
  MEDIA_INFO media;
  settings_.readMediaInfo(media);
  savedOrFirst(media.sMediaName, engineCalls().devices.cameras, camera);
  getHostMicName(microphone);
}

void IMicModeAgentImpl::getHostMicName(QByteArray& microphone) const {
  AUDIO_INFO audio;
  settings_.readAudioInfo(audio);
  savedOrFirst(audio.sMicType, engineCalls().devices.capture, microphone);
}

void* IMicModeAgentImpl::getHostWnd() const { return settings_.getHostWnd(); }

void* IMicModeAgentImpl::getLinkerWnd() const { return settings_.getLinkerWnd(); }

// Changes the first entry of the user and stops. When he is not in the queue nothing is set back,
// so the store is left alone.
void IMicModeAgentImpl::updateMicUserLevel(quint64 userId, int level) {
  MicUserList queue;
  status_.getMicUserList(queue);
  for (MicUserInfo& entry : queue.users) {
    if (entry.uid != userId) continue;
    entry.channelManageLevel = level;
    status_.setMicUserList(queue);
    return;
  }
}

// Unlike updateMicUserLevel() this sets the queue back even when no entry matched, and it changes
// each entry of the user.
void IMicModeAgentImpl::setMicUserIcon(quint64 userId, int icon) {
  MicUserList queue;
  status_.getMicUserList(queue);
  for (MicUserInfo& entry : queue.users)
    if (entry.uid == userId) entry.mediaState = icon;
  status_.setMicUserList(queue);
}

quint64 IMicModeAgentImpl::currentUserId() const { return room().currentUser().userId; }
quint64 IMicModeAgentImpl::currentChannelId() const { return room().currentChannel().channelId; }

// The flag is tested before the channel, so a refused answer is logged with its flag whatever
// channel it names. Only a zero flag together with the current channel is accepted.
bool IMicModeAgentImpl::queueAnswerAccepted(const ControlMicQueueResponse_s& answer, const QString& who) const {
  const quint64 flag = answer.process_flag;
  if (flag != 0) {
    Logger::instance()->LogError(who + QStringLiteral("::onControlMicQueue()-->error,process_flag=%1").arg(flag));
    return false;
  }
  const quint64 channel = answer.channel_id;
  if (channel == currentChannelId()) return true;
  Logger::instance()->LogError(who +
                               QStringLiteral("::onControlMicQueue()-->channelID error,channel_id=%1,CurChannelID=%2")
                                   .arg(channel)
                                   .arg(currentChannelId()));
  return false;
}

// Checks the flag alone; unlike queueAnswerAccepted() it does not compare channels.
bool IMicModeAgentImpl::menuAnswerAccepted(const ControlMenuMicResponse_s& answer, const QString& who) const {
  const quint64 flag = answer.process_flag;
  if (flag == 0) return true;
  Logger::instance()->LogError(who + QStringLiteral("::onControlMenuMic()-->error,process_flag=%1").arg(flag));
  return false;
}

// False does not always mean refused: an accepted MoveToSecond, MoveDown or MoveUp gives false
// too, without an error in the log.
bool IMicModeAgentImpl::menuAnswerActs(const ControlMenuMicResponse_s& answer, const QString& who) const {
  if (!menuAnswerAccepted(answer, who)) return false;
  const int action = static_cast<int>(answer.action);
  return action != MoveToSecond && action != MoveDown && action != MoveUp;
}

// Replaces the whole queue by one built from the push's entries, the stored microphone state and
// the stored free speakers. Those two must be up to date before the call, or the new queue is
// built on old values. A push for another channel changes nothing and gives false.
bool IMicModeAgentImpl::rebuildQueue(const carried::ControlMicNotify_s& push, const QString& who) {
  const quint64 channel = push.record.channnel_id;
  if (channel != currentChannelId()) return false;
  status_.setMicUserList(mic_queue::rebuilt(channel, push.entries, status_.getMicStateInfo(), status_.getMicIdList(),
                                            mic_queue::FreeVoice::Shown,
                                            who + QStringLiteral("::onNotifyControlMic()-->")));
  return true;
}

// The same for a menu push, except that it passes FreeVoice::Ignored where the other overload
// passes Shown.
bool IMicModeAgentImpl::rebuildQueue(const carried::MicControlMenuNotify_s& push, const QString& who) {
  const quint64 channel = push.record.channel_id;
  if (channel != currentChannelId()) return false;
  status_.setMicUserList(mic_queue::rebuilt(channel, push.entries, status_.getMicStateInfo(), status_.getMicIdList(),
                                            mic_queue::FreeVoice::Ignored,
                                            who + QStringLiteral("::onNotifyMicControlMenu()-->")));
  return true;
}

// The result says whether there was a queue to look through, not whether the user was in it: with
// users 5 and 7 queued, removing 9 changes nothing and still gives true.
bool IMicModeAgentImpl::removeFromQueue(quint64 userId) {
  MicUserList queue;
  status_.getMicUserList(queue);
  if (queue.users.isEmpty()) return false;
  // Runs from the end, so that a removal does not shift entries that are still to be looked at.
  for (int i = queue.users.size() - 1; i >= 0; --i)
    if (queue.users[i].uid == userId) queue.users.removeAt(i);
  status_.setMicUserList(queue);
  return true;
}

// Takes the user out and turns the current user's own entry from its linked media state back to
// the unlinked one: 9 becomes 0 and 8 becomes 2. Other entries keep theirs, and the link fields of
// the microphone state are not touched here; endLink() resets those.
void IMicModeAgentImpl::removeUnlinking(quint64 userId) {
  MicUserList queue;
  status_.getMicUserList(queue);
  if (queue.users.isEmpty()) return;
  for (int i = queue.users.size() - 1; i >= 0; --i)
    if (queue.users[i].uid == userId) queue.users.removeAt(i);
  const quint64 self = currentUserId();
  for (MicUserInfo& entry : queue.users) {
    if (entry.uid != self) continue;
    if (entry.mediaState == 9) entry.mediaState = 0;
    if (entry.mediaState == 8) entry.mediaState = 2;
  }
  status_.setMicUserList(queue);
}

void IMicModeAgentImpl::clearAnchorDisplay() {
  status_.setUIHideMicTimeLabel(false, false, 0);
  status_.setUIChangePlayStack(PlayStackNoMedia, false);
  room().hideAnchor();
}

// A user already queued is not added twice. One the room does not list still gets an entry,
// holding little more than his id.
void IMicModeAgentImpl::addToQueue(quint64 userId) {
  if (status_.isUserInMicList(userId)) return;
  SHOW_USER_INFO user;
  const bool listed = room().audienceInfo(userId, user);
  MicUserInfo entry = listed ? mic_queue::entryOf(user) : MicUserInfo();
  entry.uid = userId;
  // An empty alias is filled with a number: a listed user with vyNum 88 shows "88", while one with
  // vyNum 0, or an unlisted one with id 1234, shows his user id.
  if (entry.calias.isEmpty()) entry.calias = QString::number(listed && user.vyNum != 0 ? user.vyNum : userId);
  MicUserList queue;
  status_.getMicUserList(queue);
  queue.users.append(entry);
  status_.setMicUserList(queue);
}

// Stores the link in the microphone state first, then marks both sides in the queue. The partner's
// entry gets 8 when he is already in the voice list and 9 when he is not.
void IMicModeAgentImpl::beginLink(quint64 userId) {
  MicStateInfo state = status_.getMicStateInfo();
  state.currentLinkMicMode = true;
  state.currentLinkMicId = userId;
  status_.setMicStateInfo(state);
  MicUserList queue;
  status_.getMicUserList(queue);
  const bool speaksFreely = status_.isUserInVoiceList(userId);
  for (MicUserInfo& entry : queue.users) {
    if (entry.uid == state.currentFirstUpMicId) mic_queue::relinkFirst(entry, state.firstIdMediaState, true);
    if (entry.uid == userId) {
      entry.linkFlag = true;
      entry.mediaState = speaksFreely ? 8 : 9;
    }
  }
  status_.setMicUserList(queue);
}

// The user leaves the stored speakers only after the engine has agreed. On a refusal the list
// stays as it was, so it does not claim a change that did not happen.
void IMicModeAgentImpl::stopListening(quint64 userId, const QString& where) {
  if (!players().setGroupAction(2, userId)) {
    Logger::instance()->LogError(where + QStringLiteral(":关闭听取%1卡麦失败").arg(userId));
    return;
  }
  MicIdList speakers = status_.getMicIdList();
  speakers.userIds.removeAll(userId);
  status_.setMicIdList(speakers);
}

// Stores the new speaker list, then brings the engine and the queue entry into line for the one
// user who changed. A nonzero result is only logged and the push is still followed; a push for
// another channel ends the work before anything is stored.
void IMicModeAgentImpl::followVoiceUserChange(const carried::VoiceUserChangedNotify_s& push, const QString& who) {
  const QString prefix = who + QStringLiteral("::onNotifyVoiceUserChanged():");
  const quint32 result = push.record.result;
  if (result != 0) Logger::instance()->LogError(prefix + QStringLiteral("error.result =%1").arg(result));
  const quint64 channel = push.record.channel_id;
  if (channel != currentChannelId()) return;
  // Read before the new list is stored, since the comparison below needs both.
  const MicIdList before = status_.getMicIdList();
  const MicIdList after = mic_queue::speakersOf(channel, push.entries);
  status_.setMicIdList(after);
  Logger::instance()->LogDebug(prefix + QStringLiteral("获取频道语音发言列表变更通知，用户数：%1:%2")
                                            .arg(after.userIds.size())
                                            .arg(mic_queue::idsText(after.userIds)));
  const mic_queue::FreeVoiceChange change = mic_queue::freeVoiceChange(before.userIds, after.userIds);
  // The queue is touched only when the difference found concerns the very user the push names;
  // otherwise the new speaker list is all that is kept.
  if (!change.found || change.userId != push.record.from_user_id) return;
  MicUserList queue;
  status_.getMicUserList(queue);
  // A start sends action 1 and shows media state 2, a stop sends action 2 and shows 0. If the
  // engine refuses, the entry keeps its old state.
  const int action = change.started ? 1 : 2;
  for (MicUserInfo& entry : queue.users) {
    if (entry.uid != change.userId) continue;
    if (players().setGroupAction(action, change.userId)) {
      entry.mediaState = change.started ? 2 : 0;
      Logger::instance()->LogDebug(prefix +
                                   QStringLiteral("获取频道语音发言列表变更通知，设置用户卡麦状态：uid:%1,action:%2")
                                       .arg(change.userId)
                                       .arg(action));
    } else {
      Logger::instance()->LogError(prefix + QStringLiteral("设置%1卡麦失败").arg(change.userId));
    }
    break;
  }
  status_.setMicUserList(queue);
}

// Undoes beginLink() and also removes the partner's player; the result tells whether there was one
// to destroy.
bool IMicModeAgentImpl::endLink(quint64 userId) {
  // Comes first, so that a wait still running cannot play the partner's stream after his player
  // was destroyed.
  forgetStream(userId);
  status_.setUIShowLinderWnd(false);
  players().setHostConnectMic(0);
  const bool hadPlayer = players().destroyPlayer(userId);
  // This copy still holds the link while the queue is being changed; its link fields are cleared
  // and stored only afterwards.
  MicStateInfo state = status_.getMicStateInfo();
  MicUserList queue;
  status_.getMicUserList(queue);
  for (MicUserInfo& entry : queue.users) {
    if (entry.uid == state.currentFirstUpMicId) mic_queue::relinkFirst(entry, state.firstIdMediaState, false);
    if (entry.uid == userId) {
      entry.linkFlag = false;
      entry.mediaState = 0;
    }
  }
  status_.setMicUserList(queue);
  state.currentLinkMicId = 0;
  state.currentLinkMicMode = false;
  state.linkIdMediaState = 0;
  status_.setMicStateInfo(state);
  return hadPlayer;
}

// The waits go first, since one that ended later would play in a room already left. Players are
// destroyed before the media room and the group chat are left. The result is that of the last
// group action alone; failures of the earlier steps are not reported.
bool IMicModeAgentImpl::closeMedia(quint64 channelId) {
  streamWaits_.clear();
  audioAfterStream_.clear();
  status().setUIShowLinderWnd(false);
  players().destroyAllPlayers();
  media().leaveRoom(channelId);
  players().groupChatLeaveRoom();
  return players().setGroupAction(3, 0);
}

// The media state gains or loses its audio (1 and 3, 0 and 2); the entry shows it: the first
// microphone's 2 (8 while linked) or 0 (9 while linked), the partner's 8, or 9 or 0.
int IMicModeAgentImpl::playerAudio(bool open, bool first, quint64 userId) {
  // While the stream is awaited the wish is only noted, and a close takes back an earlier open.
  // The 0 returned then means accepted, not done: neither player nor state has changed.
  if (awaitingStream(userId)) {
    if (open)
      audioAfterStream_.insert(userId);
    else
      audioAfterStream_.remove(userId);
    return 0;
  }
  // A refusal by the player gives 1 and leaves state and queue as they were.
  if (!(open ? players().startPlayerAudio(userId) : players().stopPlayerAudio(userId))) return 1;
  MicModelStatus& store = status_;
  MicStateInfo state = store.getMicStateInfo();
  int& media = first ? state.firstIdMediaState : state.linkIdMediaState;
  // The bounds make repeated calls harmless: opening turns 1 into 3 and a second open leaves 3,
  // while closing turns 3 into 1 and a second close leaves 1.
  if (open && (media == 0 || media == 1)) media += 2;
  if (!open && (media == 2 || media == 3)) media -= 2;
  store.setMicStateInfo(state);
  const bool linked = state.currentLinkMicMode;
  const int icon = open ? (first && !linked ? 2 : 8) : (linked ? 9 : 0);
  // The entry is found through the ids in the state, not through userId, so first and userId must
  // describe the same person.
  setMicUserIcon(first ? state.currentFirstUpMicId : state.currentLinkMicId, icon);
  return 0;
}

void IMicModeAgentImpl::setMicMode(int mode) {
  MicStateInfo state = status_.getMicStateInfo();
  state.currentMicMode = mode;
  status_.setMicStateInfo(state);
  status_.changeMode(static_cast<ChooseMicModeAction>(mode));
}

void IMicModeAgentImpl::setMicControl(bool held) {
  MicStateInfo state = status_.getMicStateInfo();
  state.controlMicState = held;
  status_.setMicStateInfo(state);
  // The button offers the opposite of the present state: Release while the microphone is held,
  // Hold while it is not.
  status_.updateControlMicBtn(held ? ControlMicRelease : ControlMicHold);
}

void IMicModeAgentImpl::setMicForbidden(bool forbidden) {
  MicStateInfo state = status_.getMicStateInfo();
  state.forbidMicState = forbidden;
  status_.setMicStateInfo(state);
  status_.updateForbidMicBtn(forbidden ? ForbidMicOpen : ForbidMicForbid);
  // This update is handed no value, so the changed state has to be in the store before it.
  status_.updateRobMicBtn();
}

// --- Streams not yet on the media server ------------------------------------------------------

void IMicModeAgentImpl::awaitStream(quint64 userId, std::function<void()> play) {
  // The older wait's play is dropped without being run.
  streamWaits_.erase(userId);  // replaced
  StreamWait& wait = streamWaits_[userId];
  // Each wait has its own number. Timer and answer carry it along, so a late one belonging to a
  // replaced wait of the same user is recognised and ignored.
  wait.number = ++streamWaitsMade_;
  wait.begunMs = clock_.steadyMs();
  wait.deadlineMs = wait.begunMs + kStreamWaitMs;
  wait.gapMs = kStreamFirstGapMs;
  wait.play = std::move(play);
  const quint64 number = wait.number;
  wait.timer = clock_.makeTimer(this, [this, userId, number] { streamTimerFired(userId, number); });
  askForStream(userId);
}

// The ask's timer is the deadline while it is out.
void IMicModeAgentImpl::askForStream(quint64 userId) {
  StreamWait& wait = streamWaits_.at(userId);
  wait.asking = true;
  ++wait.asks;
  // A deadline that is already past gives 0 rather than a negative time.
  wait.timer->start(static_cast<int>(std::max<qint64>(0, wait.deadlineMs - clock_.steadyMs())));
  const quint64 number = wait.number;
  auto* answer = new QFutureWatcher<bool>(this);
  connect(answer, &QFutureWatcher<bool>::finished, this, [this, answer, userId, number] {
    answer->deleteLater();
    // A cancelled ask may have no result to read, so that is tested first and counts as not there.
    streamAnswered(userId, number, !answer->isCanceled() && answer->result());
  });
  wait.ask = players().askStream(userId);
  // Set after the signal is connected, so that an ask which finishes at once is still noticed.
  answer->setFuture(wait.ask);
}

void IMicModeAgentImpl::streamAnswered(quint64 userId, quint64 number, bool there) {
  const auto found = streamWaits_.find(userId);
  if (found == streamWaits_.end() || found->second.number != number) return;  // replaced or dropped
  StreamWait& wait = found->second;
  wait.asking = false;
  const qint64 left = wait.deadlineMs - clock_.steadyMs();
  // A stream that is there counts even when the answer comes after the deadline.
  if (there || left <= 0) {
    endStreamWait(userId, there);
    return;
  }
  // The pause is cut to the time left: with a gap of 40 ms and 3 ms to go it lasts 3 ms, and the
  // timer then ends the wait. Uncut pauses run 5, 10, 20 ms and so on up to kStreamAskGapMaxMs.
  wait.timer->start(static_cast<int>(std::min<qint64>(wait.gapMs, left)));
  wait.gapMs = std::min(wait.gapMs * 2, kStreamAskGapMaxMs);
}

// The pause before the next ask is over, or the deadline came.
void IMicModeAgentImpl::streamTimerFired(quint64 userId, quint64 number) {
  const auto found = streamWaits_.find(userId);
  if (found == streamWaits_.end() || found->second.number != number) return;
  StreamWait& wait = found->second;
  // The timer goes on ticking until stopped, as the agent's network check relies on, so it is
  // stopped before the next step is chosen.
  wait.timer->stop();
  // With an ask still out the timer was its deadline, so the wait ends without the answer; the
  // answer then finds no wait under its number.
  if (wait.asking || clock_.steadyMs() >= wait.deadlineMs) {
    endStreamWait(userId, false);
    return;
  }
  askForStream(userId);
}

void IMicModeAgentImpl::endStreamWait(quint64 userId, bool there) {
  const auto found = streamWaits_.find(userId);
  const StreamWait& wait = found->second;
  const QString waited = QStringLiteral("%1 ms and %2 asks").arg(clock_.steadyMs() - wait.begunMs).arg(wait.asks);
  if (there)
    Logger::instance()->LogDebug(
        QStringLiteral("The stream of %1 is on the media server after %2.").arg(userId).arg(waited));
  else
    Logger::instance()->LogError(
        QStringLiteral("The stream of %1 is not on the media server after %2: played anyway.").arg(userId).arg(waited));
  // play is moved out and the wait erased before it runs: it may start a new wait for the same
  // user or forget this one, which would otherwise destroy the function while it is running.
  const std::function<void()> play = std::move(found->second.play);
  streamWaits_.erase(found);
  play();
}

// Drops the wait without playing. The noted audio wish goes with it, so that it does not carry
// over to the user's next stream.
void IMicModeAgentImpl::forgetStream(quint64 userId) {
  streamWaits_.erase(userId);
  audioAfterStream_.remove(userId);
}
