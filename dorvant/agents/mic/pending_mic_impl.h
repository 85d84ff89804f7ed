// The role of a link-mic partner (kind 1) and of a manager (kind 3) until they have roles of
// their own: each operation is logged and does nothing, so such a user sees and hears nothing
// through the microphone queue but keeps his place in the room.
//
// Threads: the agent thread only.
#pragma once

#include "mic_mode_agent_impl.h"

// The debug line of an operation a role leaves undone: "<role>::<operation>() is not handled.".
void logNotHandled(const QString& role, const char* operation);

class PendingMicImpl final : public IMicModeAgentImpl {
  Q_OBJECT
 public:
  PendingMicImpl(int kind, const MicRoleParts& parts);

  void onControlMenuMic(const ControlMenuMicResponse_s&) override { skip("onControlMenuMic"); }
  void onNotifyMicControlMenu(const carried::MicControlMenuNotify_s&) override { skip("onNotifyMicControlMenu"); }
  void onControlMicQueue(const ControlMicQueueResponse_s&) override { skip("onControlMicQueue"); }
  void onNotifyControlMic(const carried::ControlMicNotify_s&) override { skip("onNotifyControlMic"); }
  void onNotifyAnchorMicStarted(const AnchorMicStartedNotify_s&) override { skip("onNotifyAnchorMicStarted"); }
  void onGetFreeVoiceUserList(const carried::GetFreeVoiceUserListResponse_s&) override {
    skip("onGetFreeVoiceUserList");
  }
  void onRequestFreeVoice(const carried::RequestFreeVoiceResponse_s&) override { skip("onRequestFreeVoice"); }
  void onNotifyVoiceUserChanged(const carried::VoiceUserChangedNotify_s&) override { skip("onNotifyVoiceUserChanged"); }
  void onNotifyForbidChannelMic(const ForbidChannelMicNotify_s&) override { skip("onNotifyForbidChannelMic"); }
  void onNotifyForbidAnchorMic(const ForbidAnchorMicNotify_s&) override { skip("onNotifyForbidAnchorMic"); }
  void onNotifySetChannelInfo() override { skip("onNotifySetChannelInfo"); }
  void onSetChannelManageUserInfo(quint64, int) override { skip("onSetChannelManageUserInfo"); }
  void onNotifySetChannelManager(quint64, int) override { skip("onNotifySetChannelManager"); }
  void acceptLinkMic(bool) override { skip("acceptLinkMic"); }
  void clickPreview(bool) override { skip("clickPreview"); }
  void closeAudio() override { skip("closeAudio"); }
  void openAudio() override { skip("openAudio"); }
  void setVolume(int) override { skip("setVolume"); }
  void setMicVolume(int) override { skip("setMicVolume"); }
  void showReportWidget() override { skip("showReportWidget"); }
  void reportHost(quint64, const QString&, int, int) override { skip("reportHost"); }
  void recordMP4(bool, const QString&) override { skip("recordMP4"); }
  void roomSrvBreaks() override { skip("roomSrvBreaks"); }
  void mediaNetbroken() override { skip("mediaNetbroken"); }
  void manualReOpenMedia() override { skip("manualReOpenMedia"); }
  void closeRoomCloseMedia(quint64) override { skip("closeRoomCloseMedia"); }
  void logoutCloseMedia(quint64) override { skip("logoutCloseMedia"); }
  void createPlayerMedia() override { skip("createPlayerMedia"); }

 private:
  void skip(const char* operation) const { logNotHandled(name_, operation); }

  const QString name_;
};
