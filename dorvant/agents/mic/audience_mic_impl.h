// The role of a user who watches and listens: a player for the user on the first microphone
// (in the host window) and one for his link-mic partner (in the linker window), rebuilt after
// a media break through a fresh microphone state, torn down with the room; one user's audio
// or video opened and closed as the room announces it; volume, MP4 recording and reports
// (audience_media.cpp).
//
// The queue, link-mic and free-voice operations are logged and do nothing
// (audience_queue.cpp) until this role has them.
//
// Threads: the agent thread only.
#pragma once

#include "mic_mode_agent_impl.h"

class AudienceMicImpl final : public IMicModeAgentImpl {
  Q_OBJECT
 public:
  // The volume every player gets once its sound starts.
  static constexpr int kStartVolume = 30;

  explicit AudienceMicImpl(const MicRoleParts& parts = MicRoleParts());

  // --- Queue, link mic and free voice (audience_queue.cpp) ----------------------------------
  void onControlMenuMic(const ControlMenuMicResponse_s& answer) override;
  void onNotifyMicControlMenu(const carried::MicControlMenuNotify_s& push) override;
  void onControlMicQueue(const ControlMicQueueResponse_s& answer) override;
  void onNotifyControlMic(const carried::ControlMicNotify_s& push) override;
  void onNotifyAnchorMicStarted(const AnchorMicStartedNotify_s& push) override;
  void onGetFreeVoiceUserList(const carried::GetFreeVoiceUserListResponse_s& answer) override;
  void onRequestFreeVoice(const carried::RequestFreeVoiceResponse_s& answer) override;
  void onNotifyVoiceUserChanged(const carried::VoiceUserChangedNotify_s& push) override;
  void onNotifyForbidChannelMic(const ForbidChannelMicNotify_s&) override {}
  void onNotifyForbidAnchorMic(const ForbidAnchorMicNotify_s&) override {}
  void onNotifySetChannelInfo() override;
  void onSetChannelManageUserInfo(quint64, int) override {}
  void onNotifySetChannelManager(quint64 userId, int level) override;
  void acceptLinkMic(bool accept) override;
  void clickPreview(bool) override {}
  void closeAudio() override;
  void openAudio() override;

  // --- Players and media (audience_media.cpp) ------------------------------------------------
  void setVolume(int volume) override;
  void setMicVolume(int volume) override;
  void showReportWidget() override;
  void reportHost(quint64 userId, const QString& filePath, int type, int flag) override;
  void recordMP4(bool start, const QString& filePath) override;
  void roomSrvBreaks() override {}
  void mediaNetbroken() override;
  void manualReOpenMedia() override;
  void closeRoomCloseMedia(quint64 channelId) override;
  void logoutCloseMedia(quint64 channelId) override;
  void createPlayerMedia() override;

  // The players of the first microphone and of the link-mic partner: 0 made, 1 a step failed.
  int makePlayers();
  // Leaves and reconnects the media room, then asks the room's microphone state again: true
  // when it was asked.
  bool ReOpenPlayerMedia();
  // Tears down the players and leaves the media room and its group chat; the group action's
  // result.
  bool closeMedia(quint64 channelId);

  // One user's audio or video, as the room announces it: first is whether he holds the first
  // microphone (else he is the link-mic partner). 0 done, 1 failed.
  int openMicAudio(bool first, quint64 userId) { return micAudio(true, first, userId); }
  int closeMicAudio(bool first, quint64 userId) { return micAudio(false, first, userId); }
  int startPlayerVedio(bool first, quint64 userId);
  int closeMicVedio(bool first, quint64 userId);

  bool isClosing() const { return closing_; }

 private:
  // The speaker of a player about to be made (the speaker list scanned afresh).
  QByteArray freshSpeaker();
  int micAudio(bool open, bool first, quint64 userId);

  QStringList speakerNames_;
  bool closing_ = false;
};
