// The anchor's answers to his queue and menu requests, and the room's queue, menu, free-voice
// and ban notices: the queue and the state follow them and his media follows the state.
#include "anchor_mic_impl.h"

#include "gearbin/logger.h"
#include "media_manager.h"
#include "media_player_manager.h"
#include "mic_model_status.h"
#include "mic_queue.h"
#include "mic_room_port.h"

#include <cstring>

namespace {

void logError(const QString& text) { Logger::instance()->LogError(text); }
void logDebug(const QString& text) { Logger::instance()->LogDebug(text); }
void logInfo(const QString& text) { Logger::instance()->LogInfo(text); }

template <std::size_t N>
QString textOf(const char (&field)[N]) {
  return QString::fromUtf8(field, static_cast<int>(strnlen(field, N)));
}

void removeUser(MicUserList& queue, quint64 userId) {
  for (int i = queue.users.size() - 1; i >= 0; --i)
    if (queue.users[i].uid == userId) queue.users.removeAt(i);
}

}  // namespace

bool AnchorMicImpl::sameChannel(quint64 channelId) const { return channelId == currentChannelId(); }

// --- Answers ---------------------------------------------------------------------------------

void AnchorMicImpl::onControlMicQueue(const ControlMicQueueResponse_s& answer) {
  const quint64 flag = answer.process_flag;
  if (flag != 0) {
    logError(QStringLiteral("AnchorMicImpl::onControlMicQueue()-->error,process_flag=%1").arg(flag));
    return;
  }
  const quint64 channel = answer.channel_id;
  if (!sameChannel(channel)) {
    logError(QStringLiteral("AnchorMicImpl::onControlMicQueue()-->channelID error,channel_id=%1,CurChannelID=%2")
                 .arg(channel)
                 .arg(currentChannelId()));
    return;
  }
  const int type = answer.type;
  const qint64 action = static_cast<qint64>(answer.action);
  if (type == video_mode && action == 0) responseOpenVedio();
  if (type == video_mode && action == 1) responseCloseVedio();
  if (type == audio_mode && (action == 0 || action == 1)) responseAudio(action == 0);
  if (type == queue_mic_mode && action == 1) responseDwonMic();
  applyQueueAction(type, action);
}

void AnchorMicImpl::onControlMenuMic(const ControlMenuMicResponse_s& answer) {
  const quint64 flag = answer.process_flag;
  if (flag != 0) {
    logError(QStringLiteral("AnchorMicImpl::onControlMenuMic()-->error,process_flag=%1").arg(flag));
    return;
  }
  applyMenuAction(static_cast<int>(answer.action), answer.to_uid, true);
}

// --- Notices ---------------------------------------------------------------------------------

void AnchorMicImpl::onNotifyControlMic(const carried::ControlMicNotify_s& push) {
  if (!sameChannel(push.record.channnel_id)) return;
  MicModelStatus& store = status();
  store.setMicUserList(mic_queue::rebuilt(push.record.channnel_id, push.entries, store.getMicStateInfo(),
                                          store.getMicIdList(), mic_queue::FreeVoice::Shown,
                                          QStringLiteral("AnchorMicImpl::onNotifyControlMic()-->")));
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
  if (!sameChannel(push.record.channel_id)) return;
  MicModelStatus& store = status();
  store.setMicUserList(mic_queue::rebuilt(push.record.channel_id, push.entries, store.getMicStateInfo(),
                                          store.getMicIdList(), mic_queue::FreeVoice::Ignored,
                                          QStringLiteral("AnchorMicImpl::onNotifyMicControlMenu()-->")));
  applyMenuAction(static_cast<int>(push.record.action_), push.record.to_uid, false);
}

void AnchorMicImpl::onNotifyAnchorMicStarted(const AnchorMicStartedNotify_s&) {
  status().setUIHideMicTimeLabel(true, false, static_cast<qulonglong>(room().currentChannel().settings.micTime));
}

void AnchorMicImpl::onNotifyVoiceUserChanged(const carried::VoiceUserChangedNotify_s& push) {
  const quint32 result = push.record.result;
  if (result != 0) logError(QStringLiteral("AnchorMicImpl::onNotifyVoiceUserChanged():error.result =%1").arg(result));
  const quint64 channel = push.record.channel_id;
  if (!sameChannel(channel)) return;
  MicModelStatus& store = status();
  const MicIdList before = store.getMicIdList();
  MicIdList after;
  after.channelIdLow = static_cast<int>(channel & 0xffffffffu);
  after.channelIdHigh = static_cast<int>(channel >> 32);
  after.userIds = push.entries;
  store.setMicIdList(after);
  QStringList ids;
  for (const quint64 id : after.userIds) ids << QString::number(id);
  logDebug(QStringLiteral("SAnchorMicImpl::onNotifyVoiceUserChanged():获取频道语音发言列表变更通知，用户数：%1:%2")
               .arg(after.userIds.size())
               .arg(ids.join(QLatin1Char(','))));
  const mic_queue::FreeVoiceChange change = mic_queue::freeVoiceChange(before.userIds, after.userIds);
  if (!change.found || change.userId != push.record.from_user_id) return;
  MicUserList queue;
  store.getMicUserList(queue);
  const int action = change.started ? 1 : 2;
  for (MicUserInfo& entry : queue.users) {
    if (entry.uid != change.userId) continue;
    if (players().setGroupAction(action, change.userId)) {
      entry.mediaState = change.started ? 2 : 0;
      logDebug(
          QStringLiteral("AnchorMicImpl::onNotifyVoiceUserChanged():获取频道语音发言列表变更通知，设置用户卡麦状态："
                         "uid:%1,action:%2")
              .arg(change.userId)
              .arg(action));
    } else {
      logError(QStringLiteral("AnchorMicImpl::onNotifyVoiceUserChanged():设置%1卡麦失败").arg(change.userId));
    }
    break;
  }
  store.setMicUserList(queue);
}

// Another anchor's ban is not his: only a ban naming him makes him leave.
void AnchorMicImpl::onNotifyForbidAnchorMic(const ForbidAnchorMicNotify_s& push) {
  if (push.anchor_id != currentUserId()) return;
  room().sendControlMicQueueRequest(queue_mic_mode, 1);
  status().showPromptBox(QStringLiteral("尊敬的客户%1您好，由于[%2]，你已被管理员禁播%3分钟。如有异议，请联系客服。")
                             .arg(textOf(push.calias), textOf(push.cause))
                             .arg(static_cast<quint64>(push.duration)));
}

void AnchorMicImpl::onNotifyForbidChannelMic(const ForbidChannelMicNotify_s& push) {
  const quint64 channel = push.channelid;
  if (!sameChannel(channel)) return;
  room().sendControlMicMenuRequest(ClearQueue, currentUserId());
  status().showPromptBox(QStringLiteral("由于[%1]，此房间[%2]已被管理员禁播%3分钟。如有异议，请联系客服。")
                             .arg(textOf(push.cause))
                             .arg(channel)
                             .arg(static_cast<quint64>(push.duration)));
}

void AnchorMicImpl::onSetChannelManageUserInfo(quint64 userId, int level) { updateMicUserLevel(userId, level); }
void AnchorMicImpl::onNotifySetChannelManager(quint64 userId, int level) { updateMicUserLevel(userId, level); }

// --- Modes, control and grabbing -------------------------------------------------------------

void AnchorMicImpl::applyQueueAction(int type, qint64 action) {
  if (type == choose_mic_mode && action >= 0 && action <= 2) responseMode(static_cast<int>(action));
  if (type == control_mic_mode && (action == 0 || action == 1)) setControl(action == 0);
  if (type == forbid_mic_mode && (action == 0 || action == 1)) setForbidden(action == 0);
}

// Free and chairman modes end the queue (and the show's heartbeat); the queue mode keeps both.
void AnchorMicImpl::responseMode(int mode) {
  if (mode != QueueMicMode) {
    stopHeartBeat();
    logInfo(mode == FreeMicMode ? QStringLiteral("AnchorMicImpl::responseFreeMode() Stop HeartBeat!")
                                : QStringLiteral("AnchorMicImpl::responseChairmanMode() Stop HeartBeat!"));
  }
  MicStateInfo state = status().getMicStateInfo();
  state.currentMicMode = mode;
  status().setMicStateInfo(state);
  if (mode != QueueMicMode) room().sendControlMicMenuRequest(ClearQueue, currentUserId());
  status().changeMode(static_cast<ChooseMicModeAction>(mode));
  if (mode == FreeMicMode) status().setUIShowLinderWnd(false);
}

void AnchorMicImpl::setControl(bool held) {
  MicStateInfo state = status().getMicStateInfo();
  state.controlMicState = held;
  status().setMicStateInfo(state);
  status().updateControlMicBtn(held ? ControlMicRelease : ControlMicHold);
}

void AnchorMicImpl::setForbidden(bool forbidden) {
  MicStateInfo state = status().getMicStateInfo();
  state.forbidMicState = forbidden;
  status().setMicStateInfo(state);
  status().updateForbidMicBtn(forbidden ? ForbidMicOpen : ForbidMicForbid);
  status().updateRobMicBtn();
}

// --- Leaving the microphone ------------------------------------------------------------------

void AnchorMicImpl::responseDwonMic() {
  MicModelStatus& store = status();
  stopHeartBeat();
  logInfo(QStringLiteral("AnchorMicImpl::responseDwonMic() Stop HeartBeat!"));
  store.setUIPlayerControl(false, true, QStringLiteral("开始视频"), true, QStringLiteral("开始预览"));
  MicUserList queue;
  store.getMicUserList(queue);
  if (queue.users.isEmpty()) return;
  removeUser(queue, currentUserId());
  store.setMicUserList(queue);
  store.setUIHideMicTimeLabel(false, false, 0);
  MediaPlayerManager& host = players();
  host.stopHostAudio();
  host.stopHost();
  host.destroyHostHandle();
  host.destroyHost();
  MicStateInfo state = store.getMicStateInfo();
  store.getMicUserList(queue);
  if (!queue.users.isEmpty()) {
    for (MicUserInfo& entry : queue.users)
      if (entry.uid == state.currentLinkMicId) entry.mediaState = 0;
    store.setMicUserList(queue);
  }
  state.currentFirstUpMicId = 0;
  state.firstIdMediaState = 0;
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
  if (store.isUserInVoiceList(userId)) {
    if (players().setGroupAction(2, userId)) {
      MicIdList speakers = store.getMicIdList();
      speakers.userIds.removeAll(userId);
      store.setMicIdList(speakers);
    } else {
      logError(QStringLiteral("AnchorMicImpl::notifyDwonMic():关闭听取%1卡麦失败").arg(userId));
    }
  } else if (userId == state.currentLinkMicId) {
    endLink(userId);
  }
  MicUserList queue;
  store.getMicUserList(queue);
  if (queue.users.isEmpty()) {
    store.setUIHideMicTimeLabel(false, false, 0);
    return;
  }
  removeUser(queue, userId);
  store.setMicUserList(queue);
}

// --- The menu --------------------------------------------------------------------------------

void AnchorMicImpl::applyMenuAction(int action, quint64 userId, bool answer) {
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
      if (answer) responseAddToQueue(userId);
      break;
    default: break;
  }
}

void AnchorMicImpl::responseLinkMic(quint64 userId) {
  MicModelStatus& store = status();
  MicStateInfo state = store.getMicStateInfo();
  state.currentLinkMicMode = true;
  state.currentLinkMicId = userId;
  store.setMicStateInfo(state);
  MicUserList queue;
  store.getMicUserList(queue);
  const bool speaksFreely = store.isUserInVoiceList(userId);
  for (MicUserInfo& entry : queue.users) {
    if (entry.uid == state.currentFirstUpMicId) mic_queue::relinkFirst(entry, state.firstIdMediaState, true);
    if (entry.uid == userId) {
      entry.linkFlag = true;
      entry.mediaState = speaksFreely ? 8 : 9;
    }
  }
  store.setMicUserList(queue);
}

void AnchorMicImpl::responseUnlinkMic(quint64 userId) { endLink(userId); }

void AnchorMicImpl::responseCleanupMic() {
  MicModelStatus& store = status();
  stopHeartBeat();
  logInfo(QStringLiteral("AnchorMicImpl::responseCleanupMic() Stop HeartBeat!"));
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
  MicUserList queue;
  store.getMicUserList(queue);
  if (!queue.users.isEmpty()) {
    removeUser(queue, userId);
    for (MicUserInfo& entry : queue.users) {
      if (entry.uid != self) continue;
      if (entry.mediaState == 9) entry.mediaState = 0;
      if (entry.mediaState == 8) entry.mediaState = 2;
    }
    store.setMicUserList(queue);
  }
  if (userId == self) {
    CloseHostMedia();
    store.resetCurUserRole();
    return;
  }
  MicStateInfo state = store.getMicStateInfo();
  if (userId != state.currentLinkMicId) return;
  state.currentLinkMicMode = false;
  state.currentLinkMicId = 0;
  store.setMicStateInfo(state);
  store.setUIShowLinderWnd(false);
  players().setHostConnectMic(0);
  players().destroyAllPlayers();
}

void AnchorMicImpl::responseAddMicTime() {
  if (!status().getMicStateInfo().controlMicState) status().setUIAddMicTime();
}

// A user the room does not list still gets his entry, under his number.
void AnchorMicImpl::responseAddToQueue(quint64 userId) {
  MicModelStatus& store = status();
  if (store.isUserInMicList(userId)) return;
  SHOW_USER_INFO user;
  const bool listed = room().audienceInfo(userId, user);
  MicUserInfo entry;
  entry.uid = userId;
  if (listed) {
    entry.gender = user.gender;
    entry.channelManageLevel = user.manageLevel;
    entry.calias = user.nickName.trimmed();
    entry.vyid = user.vyNum;
    entry.headerPicId = user.headerPicId;
    entry.nobleLevel = user.nobleLevel;
    entry.anchorType = user.anchorType;
  }
  if (entry.calias.isEmpty()) entry.calias = QString::number(listed && user.vyNum != 0 ? user.vyNum : userId);
  MicUserList queue;
  store.getMicUserList(queue);
  queue.users.append(entry);
  store.setMicUserList(queue);
}
