/*
 * Keeps one shared copy of the live room's microphone state, queue and free-voice speaker list,
 * and turns it into signals that the views draw from. Each of the three records has its own mutex
 * and goes in and out as a whole copy, so no caller holds a reference into it. Storing the queue
 * announces it at once, while storing the state or the speakers is silent, so the button updates
 * must be called after such a change to show it. The button methods work out caption and enabling
 * from the records, the current user and the channel; the forwarders at the end hand a call on to
 * the hub.
 */
#include "mic_model_status.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "dorvant/records/fixed_texts.h"
#include "dorvant/vy_client.h"
#include "engine_calls.h"

namespace {

// Fills in only the sources left empty, so a test can replace one and keep the other. The defaults
// look the agent up on every call, so they follow a change of user or channel; with no agent they
// return a default-constructed record.
MicStatusSources withDefaults(MicStatusSources sources) {
  if (!sources.currentUser)
    sources.currentUser = [] {
      SHOW_USER_INFO user;
      if (UserInfoAgent* users = VyClient::instance()->getUserInfoAgent()) users->getCurrentUserInfo(user);
      return user;
    };
  if (!sources.currentChannel)
    sources.currentChannel = [] {
      CHANNEL_INFO channel;
      if (RoomAgent* rooms = VyClient::instance()->getRoomAgent()) rooms->getCurrentChannelInfo(channel);
      return channel;
    };
  return sources;
}

// Gives the first match when a user has several entries, and -1 when he has none.
int indexOf(const MicUserList& list, quint64 userId) {
  for (int i = 0; i < list.users.size(); ++i)
    if (list.users[i].uid == userId) return i;
  return -1;
}

// Where a menu action moves the entry at index in a queue of count; index when it stays.
int movedTo(int action, int index, int count) {
  switch (action) {
    // Index 0 is the first microphone, which this action does not displace: the entry goes right
    // behind it. An entry at 0 or 1 stays.
    case 2: return index >= 2 ? 1 : index;
    // Unlike the other two moves this one can shift the first microphone: index 0 goes to 1 and
    // the second entry takes its place. The last entry stays.
    case 3: return index < count - 1 ? index + 1 : index;
    // Stops at index 1, so stepping up does not take the first microphone: 3 becomes 2, 2 becomes
    // 1, and 1 stays.
    case 4: return index >= 2 ? index - 1 : index;
    default: return index;
  }
}

}  // namespace

MicModelStatus* MicModelStatus::instance() {
  // Made on the first call and never deleted, so the pointer stays valid until the process ends.
  static MicModelStatus* const status = new MicModelStatus(RoomMicModeSigSender::instance());
  return status;
}

MicModelStatus::MicModelStatus(RoomMicModeSigSender* hub, MicStatusSources sources)
    : QObject(nullptr), hub_(hub), sources_(withDefaults(std::move(sources))) {}

SHOW_USER_INFO MicModelStatus::currentUser() const { return sources_.currentUser(); }

// --- The records -----------------------------------------------------------------------------

MicStateInfo MicModelStatus::getMicStateInfo() const {
  QMutexLocker lock(&stateMutex_);
  return state_;
}

void MicModelStatus::setMicStateInfo(const MicStateInfo& state) {
  QMutexLocker lock(&stateMutex_);
  state_ = state;
}

void MicModelStatus::getMicUserList(MicUserList& out) const {
  QMutexLocker lock(&queueMutex_);
  out = queue_;
}

void MicModelStatus::setMicUserList(const MicUserList& list) {
  MicUserList stored;
  {
    QMutexLocker lock(&queueMutex_);
    queue_ = list;
    stored = queue_;
  }
  // Emitted from the copy after the lock is released: a slot connected directly runs inside this
  // call and may read the queue again through getMicUserList, which takes the same mutex.
  emit hub_->sig_setMiclistDataForUI(stored);
}

MicIdList MicModelStatus::getMicIdList() const {
  QMutexLocker lock(&speakersMutex_);
  return speakers_;
}

void MicModelStatus::setMicIdList(const MicIdList& list) {
  QMutexLocker lock(&speakersMutex_);
  speakers_ = list;
}

// --- Queries ---------------------------------------------------------------------------------

bool MicModelStatus::isCurrentUserManager() const { return currentUser().manageLevel > 3; }

// Two conditions must both hold: the room's ban is off and the user's level reaches what
// forbidPower asks for. With forbidPower 2 a user of level 1 may grab and one of level 0 may not;
// during a ban neither may. An unlisted value refuses everybody.
bool MicModelStatus::canCurrentUserGrabMic() const {
  const bool open = !getMicStateInfo().forbidMicState;
  const int level = currentUser().manageLevel;
  bool allowed = false;
  switch (sources_.currentChannel().settings.forbidPower) {
    case 1: allowed = true; break;
    case 2: allowed = level >= 1; break;
    case 3: allowed = level >= 4; break;
    default: allowed = false;
  }
  return allowed && open;
}

bool MicModelStatus::queueEmpty() const {
  QMutexLocker lock(&queueMutex_);
  return queue_.users.isEmpty();
}

bool MicModelStatus::isUserInMicList(quint64 userId) const {
  MicUserList queue;
  getMicUserList(queue);
  return indexOf(queue, userId) >= 0;
}

bool MicModelStatus::isUserInVoiceList(quint64 userId) const { return getMicIdList().userIds.contains(userId); }

void MicModelStatus::moveMicUser(quint64 userId, int action) {
  MicUserList queue;
  getMicUserList(queue);
  // With two entries only action 3 could move anything, by swapping the first microphone with the
  // second; this check rules that out.
  if (queue.users.size() < 3) return;
  const int from = indexOf(queue, userId);
  if (from < 0) return;
  const int to = movedTo(action, from, queue.users.size());
  // An unchanged order is not stored, so the views get no needless queue signal.
  if (to == from) return;
  // The entries between shift by one and keep their order: action 2 on D in A, B, C, D gives A, D,
  // B, C.
  queue.users.move(from, to);
  setMicUserList(queue);
}

// --- Buttons ---------------------------------------------------------------------------------

void MicModelStatus::updateRobMicBtn() {
  // Being queued is checked first, so a queued user can still leave while grabbing is banned.
  if (isUserInMicList(currentUser().userId)) {
    emit hub_->sig_setUIRobMicBtn(QueueMicLeave, MicCaption::kLeaveMic, true, true);
    return;
  }
  emit hub_->sig_setUIRobMicBtn(QueueMicGrab, MicCaption::kGrabMic, canCurrentUserGrabMic(), true);
}

void MicModelStatus::updateControlMicBtn(ControlMicModeAction action) {
  const QString caption = action == ControlMicRelease ? MicCaption::kReleaseMic
                          : action == ControlMicHold  ? MicCaption::kControlMic
                                                      : QString();
  if (queueEmpty()) {
    emit hub_->sig_setUIControlMicBtn(action, caption, false, false);
    return;
  }
  emit hub_->sig_setUIControlMicBtn(action, caption, isCurrentUserManager(), true);
}

void MicModelStatus::updateForbidMicBtn(ForbidMicModeAction action) {
  const QString caption = action == ForbidMicOpen     ? MicCaption::kOpenMic
                          : action == ForbidMicForbid ? MicCaption::kForbidMic
                                                      : QString();
  emit hub_->sig_setUIForbidMicBtn(action, caption, isCurrentUserManager(), true);
}

void MicModelStatus::updateVoiceBtn(int roleKind) {
  const MicStateInfo state = getMicStateInfo();
  // These are the media states with audio: playerAudio in the roles turns 0 into 2 and 1 into 3
  // when audio starts.
  const auto speaksFreely = [](int mediaState) { return mediaState == 2 || mediaState == 3; };
  if (roleKind == AnchorRole || roleKind == LinkMicPartnerRole) {
    const int mediaState = roleKind == AnchorRole ? state.firstIdMediaState : state.linkIdMediaState;
    emit hub_->sig_setUIVoiceBtn(true, speaksFreely(mediaState) ? MicCaption::kFreeSpeech : MicCaption::kPressF2);
    return;
  }
  const quint64 self = currentUser().userId;
  // The speaker list goes before the queue, so a queued manager who is already a free-voice
  // speaker is shown as speaking freely and not told to press the key.
  if (isUserInVoiceList(self))
    emit hub_->sig_setUIVoiceBtn(true, MicCaption::kFreeSpeech);
  else if (isCurrentUserManager() && isUserInMicList(self))
    emit hub_->sig_setUIVoiceBtn(true, MicCaption::kPressF2);
  else
    emit hub_->sig_setUIVoiceBtn(false, MicCaption::kCannotSpeak);
}

// --- Forwarders ------------------------------------------------------------------------------

void MicModelStatus::changeMode(ChooseMicModeAction mode) { emit hub_->sig_changeMode(mode); }
// Like the other plain forwarders, this keeps nothing here: a view connected after the signal is
// not told the earlier value.
void MicModelStatus::setCurUserRole(UserRole role) { emit hub_->sig_setCurUserRole(role); }
void MicModelStatus::resetCurUserRole() { emit hub_->sig_resetCurUserRole(); }
void MicModelStatus::setUIRobMicBtnBefor(bool enabled) { emit hub_->sig_setUIRobMicBtnBefor(enabled); }
// It holds the first microphone's time: with nobody queued there is none to hold.
void MicModelStatus::setUIControlMicBtnBefor(bool enabled) {
  emit hub_->sig_setUIControlMicBtnBefor(enabled && !queueEmpty());
}
void MicModelStatus::setUIForbidMicBtnBefor(bool enabled) { emit hub_->sig_setUIForbidMicBtnBefor(enabled); }
void MicModelStatus::setUIHideMicTimeLabel(bool hide, bool isAnchor, qulonglong time) {
  emit hub_->sig_setUIHideMicTimeLabel(hide, isAnchor, time);
}
void MicModelStatus::setUIAddMicTime() { emit hub_->sig_setUIAddMicTime(); }
void MicModelStatus::setUIShowLinderWnd(bool show) { emit hub_->sig_setUIShowLinderWnd(show); }
// Without its engine no room plays, whatever the room's media steps say: the video area keeps
// telling what is missing.
void MicModelStatus::setUIChangePlayStack(PlayStack stack, bool displayPanel) {
  emit hub_->sig_setUIChangePlayStack(engineMissing() ? PlayStackMediaMissing : stack, displayPanel);
}
void MicModelStatus::setUIRecord(bool recording) { emit hub_->sig_setUIRecord(recording); }
void MicModelStatus::setUIShowReport() { emit hub_->sig_setUIShowReport(); }
void MicModelStatus::setUIPlayerControl(bool show, bool enabled, const QString& caption, bool preview,
                                        const QString& previewCaption) {
  emit hub_->sig_setUIPlayerControl(show, enabled, caption, preview, previewCaption);
}
void MicModelStatus::setUIPlayerTools(UserRole role, bool enabled) { emit hub_->sig_setUIPlayerTools(role, enabled); }
void MicModelStatus::setUIAskAgreeLinkMic(const QString& text) { emit hub_->sig_setUIAskAgreeLinkMic(text); }
void MicModelStatus::showPromptBox(const QString& text) { emit hub_->sig_showPromptBox(text); }
void MicModelStatus::setVideoDeviceStringList(const QStringList& devices) {
  emit hub_->sig_setVideoDeviceStringList(devices);
}
void MicModelStatus::setAudioDeviceStringList(const QStringList& devices) {
  emit hub_->sig_setAudioDeviceStringList(devices);
}
void MicModelStatus::setAudioSpeakerDeviceStringList(const QStringList& devices) {
  emit hub_->sig_setAudioSpeakerDeviceStringList(devices);
}
