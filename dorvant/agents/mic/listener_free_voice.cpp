// A listener's free voice and notices: the speakers the room lists are listened to, his own
// speaker starts and stops with his own answer, the anchor's start and the channel's news
// refresh the buttons.
#include "gearbin/common_fun.h"
#include "gearbin/logger.h"
#include "listener_mic_impl.h"
#include "media_player_manager.h"
#include "mic_model_status.h"
#include "mic_queue.h"
#include "mic_room_port.h"

namespace {

void logError(const QString& text) { Logger::instance()->LogError(text); }
void logDebug(const QString& text) { Logger::instance()->LogDebug(text); }
void logInfo(const QString& text) { Logger::instance()->LogInfo(text); }

}  // namespace

// --- His own free voice ----------------------------------------------------------------------

void ListenerMicImpl::openAudio() {
  if (status().getMicIdList().userIds.size() < kFreeVoiceSpeakers) {
    room().sendFreeVoiceRequest(FreeVoiceRequest);
    return;
  }
  logInfo(prefix("openAudio():") + CommonFun::setShowWarnInfo(44));
}

void ListenerMicImpl::closeAudio() { room().sendFreeVoiceRequest(FreeVoiceRelease); }

// His speaker follows his place among the speakers; his entry shows it only once the speaker
// did (a speaker that would not start leaves his entry at 0).
void ListenerMicImpl::onRequestFreeVoice(const carried::RequestFreeVoiceResponse_s& answer) {
  const quint32 result = answer.record.result;
  if (result == 1) logError(prefix("onRequestFreeVoice()-->获取卡麦请求响应error,result==%1.").arg(result));
  if (result != 0) return;
  const MicIdList speakers = mic_queue::speakersOf(answer.record.channel_id, answer.entries);
  status().setMicIdList(speakers);
  const QString counted =
      QStringLiteral("%1：%2.").arg(speakers.userIds.size()).arg(mic_queue::idsText(speakers.userIds));
  const quint64 self = currentUserId();
  const bool speaks = speakers.userIds.contains(self);
  if (speaks ? !players().startGroupSpeaker() : !players().stopGroupSpeaker()) {
    logError(prefix(speaks ? "onRequestFreeVoice():启动卡麦失败，卡麦用户数："
                           : "onRequestFreeVoice():关闭卡麦失败，卡麦用户数：") +
             counted);
    return;
  }
  status().updateVoiceBtn(kind_);
  logDebug(prefix(speaks ? "onRequestFreeVoice()-->启动卡麦成功，卡麦用户数："
                         : "onRequestFreeVoice()-->关闭卡麦成功，卡麦用户数：") +
           counted);
  setMicUserIcon(self, speaks ? 2 : 0);
}

// --- The room's speakers ---------------------------------------------------------------------

// At most five speak; those queued are listened to, but not the first microphone nor his
// partner, whose players play them already. The user himself speaks again.
void ListenerMicImpl::onGetFreeVoiceUserList(const carried::GetFreeVoiceUserListResponse_s& answer) {
  const quint32 result = answer.record.result;
  if (result != 0) {
    logError(prefix("onGetFreeVoiceUserList()：获取卡麦者列表错误，result:[%1]。").arg(result));
    return;
  }
  const MicIdList speakers = mic_queue::speakersOf(answer.record.channel_id, answer.entries.mid(0, kFreeVoiceSpeakers));
  status().setMicIdList(speakers);
  const MicStateInfo state = status().getMicStateInfo();
  const quint64 self = currentUserId();
  MicUserList queue;
  status().getMicUserList(queue);
  for (const quint64 id : speakers.userIds) {
    if (id == state.currentFirstUpMicId || id == state.currentLinkMicId) continue;
    for (MicUserInfo& entry : queue.users) {
      if (entry.uid != id) continue;
      if (id == self ? players().startGroupSpeaker() : players().setGroupAction(1, id))
        entry.mediaState = 2;
      else
        logError(prefix("onGetFreeVoiceUserList():听取%1卡麦失败").arg(id));
    }
  }
  status().setMicUserList(queue);
  logDebug(prefix("onGetFreeVoiceUserList():获取语音发言列表响应，用户数：%1:%2")
               .arg(answer.entries.size())
               .arg(mic_queue::idsText(speakers.userIds)));
}

void ListenerMicImpl::onNotifyVoiceUserChanged(const carried::VoiceUserChangedNotify_s& push) {
  followVoiceUserChange(push, name_);
}

// --- The anchor, the channel and its managers ------------------------------------------------

void ListenerMicImpl::onNotifyAnchorMicStarted(const AnchorMicStartedNotify_s& push) {
  MicModelStatus& store = status();
  store.setUIHideMicTimeLabel(true, false,
                              static_cast<qulonglong>(static_cast<qint64>(room().currentChannel().settings.micTime)));
  const quint64 anchor = push.user_id;
  MicStateInfo state = store.getMicStateInfo();
  state.currentFirstUpMicId = anchor;
  store.setMicStateInfo(state);
  const SHOW_USER_INFO self = room().currentUser();
  if (anchor != self.userId) {
    logDebug(prefix("onNotifyAnchorMicStarted()：通知麦序主播信息->隐藏开关音视频按钮:参数主播[%1]非当前用户[%2]。")
                 .arg(anchor)
                 .arg(self.userId));
    return;
  }
  store.updateControlMicBtn(ControlMicHold);
  if (self.anchorType < 2) {
    logDebug(prefix("onNotifyAnchorMicStarted()：通知麦序主播信息->隐藏开关音视频按钮:主播[%1]是当前用户[%2],"
                    "但非星级主播[%3]，无权限开视频。")
                 .arg(anchor)
                 .arg(self.userId)
                 .arg(self.anchorType));
    return;
  }
  showOwnFirstMic();
}

void ListenerMicImpl::onNotifySetChannelInfo() { refreshButtons(); }

void ListenerMicImpl::onSetChannelManageUserInfo(quint64 userId, int level) { updateMicUserLevel(userId, level); }

void ListenerMicImpl::onNotifySetChannelManager(quint64 userId, int level) {
  updateMicUserLevel(userId, level);
  refreshButtons();
}
