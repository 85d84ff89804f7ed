// The role of the user on the first microphone, the anchor: his own publishing (the host: camera
// preview, video and audio, each started when the room server confirms it; before any show or
// preview, a host of his microphone alone carries his voice while he holds it), the link-mic
// partner's player, the heartbeat of a show (every 120 s while video is on), closing, and
// rebuilding the host after a media break or when he asks (anchor_hosting.cpp); the answers
// to his queue and menu requests and the room's queue, menu, free-voice and ban notices
// (anchor_queue.cpp).
//
// Where the room's records disagree with the media, the room's are mended: a video the engine
// could not start is closed at the server again, and a rebuild makes the host anew.
//
// Threads: the media thread only (the microphone agents'), or one test's; the heartbeat fires
// there.
#pragma once

#include "mic_mode_agent_impl.h"

#include <memory>

class AnchorMicImpl final : public IMicModeAgentImpl {
  Q_OBJECT
 public:
  static constexpr int kHeartBeatMs = 120000;

  explicit AnchorMicImpl(const MicRoleParts& parts = MicRoleParts());

  // Stops the heartbeat and the partner's player.
  void retire() override;

  // --- Queue, menu and notices (anchor_queue.cpp) --------------------------------------------
  void onControlMenuMic(const ControlMenuMicResponse_s& answer) override;
  void onNotifyMicControlMenu(const carried::MicControlMenuNotify_s& push) override;
  void onControlMicQueue(const ControlMicQueueResponse_s& answer) override;
  void onNotifyControlMic(const carried::ControlMicNotify_s& push) override;
  void onNotifyAnchorMicStarted(const AnchorMicStartedNotify_s& push) override;
  void onGetFreeVoiceUserList(const carried::GetFreeVoiceUserListResponse_s&) override {}
  void onRequestFreeVoice(const carried::RequestFreeVoiceResponse_s&) override {}
  void onNotifyVoiceUserChanged(const carried::VoiceUserChangedNotify_s& push) override;
  void onNotifyForbidChannelMic(const ForbidChannelMicNotify_s& push) override;
  void onNotifyForbidAnchorMic(const ForbidAnchorMicNotify_s& push) override;
  void onNotifySetChannelInfo() override {}
  void onSetChannelManageUserInfo(quint64 userId, int level) override;
  void onNotifySetChannelManager(quint64 userId, int level) override;

  // --- Hosting (anchor_hosting.cpp) ------------------------------------------------------------
  void acceptLinkMic(bool) override {}
  void clickPreview(bool start) override;
  void closeAudio() override;
  void openAudio() override;
  void setVolume(int volume) override;
  void setMicVolume(int volume) override;
  void showReportWidget() override {}
  void reportHost(quint64, const QString&, int, int) override {}
  void recordMP4(bool, const QString&) override {}
  void roomSrvBreaks() override {}
  void mediaNetbroken() override;
  void manualReOpenMedia() override;
  void closeRoomCloseMedia(quint64 channelId) override;
  void logoutCloseMedia(quint64 channelId) override;
  // The anchor plays nobody of the queue.
  void createPlayerMedia() override {}

  // The server's confirmations of his own video and audio.
  void responseOpenVedio();
  void responseCloseVedio();
  void responseAudio(bool open);
  // The link-mic partner's stream, as the room announces it (others are ignored).
  void notifyOpenVedio(quint64 userId);
  // notifyOpenVedio once the partner's stream is on the media server.
  void playPartner(quint64 userId);
  void notifyOpenAudio(quint64 userId);
  void notifyCloseAudio(quint64 userId);
  void notifyCloseVedio(quint64 userId);

  bool isHeartBeating() const;

 private:
  enum class Reopen { AfterBreak, Asked };

  void startHeartBeat();
  void stopHeartBeat();
  void heartBeat();
  // Stops and tears down his media and hosting; the views show the empty first microphone.
  void CloseHostMedia();
  // Leaves and reconnects the media room, then makes the host anew: true when it publishes
  // again (and the audio was asked back when it was on).
  bool ReOpenHostMedia(Reopen why);
  // A fresh host in the host window with his devices, started with its preview and video; of
  // his microphone alone without the video.
  bool hostAgain(bool video);
  // A host of his microphone alone, for his voice before any show or preview.
  bool hostVoiceAlone();

  // Modes, control and grabbing (answers and notices alike).
  void applyQueueAction(int type, qint64 action);
  void responseMode(int mode);
  void responseDwonMic();
  void notifyDwonMic(quint64 userId);
  // Menu actions on a user (answers and notices alike; adding is the answer's alone).
  void applyMenuAction(int action, quint64 userId, bool answer);
  void responseLinkMic(quint64 userId);
  void responseUnlinkMic(quint64 userId);
  void responseCleanupMic();
  void responseRemoveMic(quint64 userId);
  void responseAddMicTime();

  bool sameChannel(quint64 channelId) const;

  QStringList speakerNames_;
  bool closing_ = false;
  int reopenGuard_ = 0;
  std::unique_ptr<MicTimer> heartbeat_;
  quint64 liveStartTime_ = 0;
};
