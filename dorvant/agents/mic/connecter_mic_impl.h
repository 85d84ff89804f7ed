// The role of the link-mic partner (kind 1), the user linked with the first microphone: he
// publishes his own camera and microphone through the one host, in the link-mic layout
// (connecter_hosting.cpp): his preview in the linker window when he asks, his video and audio
// as the room server confirms them, the host rebuilt after a media break, or the link given up
// when it cannot be. He follows the room's queue and menu as the audience does
// (connecter_queue.cpp), and the first microphone's audio and video through the players the
// audience made, which stay.
//
// Whatever ends the link (his video closed, the link cancelled, his removal, the queue
// cleared) stops his hosting, and the mic agent picks his role again.
//
// Threads: the media thread only (the microphone agents'), or one test's.
#pragma once

#include "mic_mode_agent_impl.h"

class ConnecterMicImpl final : public IMicModeAgentImpl {
  Q_OBJECT
 public:
  explicit ConnecterMicImpl(const MicRoleParts& parts = MicRoleParts());

  // --- The queue and the menu (connecter_queue.cpp) -----------------------------------------
  void onControlMenuMic(const ControlMenuMicResponse_s& answer) override;
  void onNotifyMicControlMenu(const carried::MicControlMenuNotify_s& push) override;
  void onControlMicQueue(const ControlMicQueueResponse_s& answer) override;
  void onNotifyControlMic(const carried::ControlMicNotify_s& push) override;
  void onNotifyAnchorMicStarted(const AnchorMicStartedNotify_s&) override {}
  void onGetFreeVoiceUserList(const carried::GetFreeVoiceUserListResponse_s&) override {}
  void onRequestFreeVoice(const carried::RequestFreeVoiceResponse_s&) override {}
  void onNotifyVoiceUserChanged(const carried::VoiceUserChangedNotify_s& push) override;
  void onNotifyForbidChannelMic(const ForbidChannelMicNotify_s&) override {}
  void onNotifyForbidAnchorMic(const ForbidAnchorMicNotify_s&) override {}
  void onNotifySetChannelInfo() override {}
  void onSetChannelManageUserInfo(quint64 userId, int level) override;
  void onNotifySetChannelManager(quint64 userId, int level) override;

  // --- His hosting (connecter_hosting.cpp) ---------------------------------------------------
  void acceptLinkMic(bool accept) override;
  void clickPreview(bool start) override;
  // His audio starts and stops when the server confirms it.
  void closeAudio() override;
  void openAudio() override;
  void setVolume(int volume) override;
  void setMicVolume(int volume) override;
  void showReportWidget() override {}
  void reportHost(quint64, const QString&, int, int) override {}
  void recordMP4(bool, const QString&) override {}
  void roomSrvBreaks() override {}
  // Rebuilds his host, or gives the link up: his audio and video closed and the link cancelled.
  void mediaNetbroken() override;
  void manualReOpenMedia() override {}
  void closeRoomCloseMedia(quint64 channelId) override;
  void logoutCloseMedia(quint64 channelId) override;
  void createPlayerMedia() override {}

  // The server's confirmations of his own video and audio. A video the host cannot show
  // cancels the link.
  void responseOpenVedio(quint64 userId);
  void responseCloseVedio();
  void responseAudio(bool open);
  // Leaves and reconnects the media room and makes his host anew in the host window: true
  // when it publishes again (his audio too when it was on). Nothing is done, and false, while
  // the first microphone shows no video.
  bool ReOpenHostMedia();
  // His host stops and goes, the link is forgotten and his role is picked again.
  void stopHosting();

  bool isClosing() const { return closing_; }

 private:
  // Stops and destroys his host: whether its audio stopped.
  bool tearDownHost();
  // The link ended for him: his hosting stops; the first microphone's video plays on.
  void linkEnded();

  // The queue (connecter_queue.cpp).
  void applyQueueAction(quint64 userId, int type, qint64 action, bool answer);
  void applyMenuAction(quint64 userId, int action);
  void responseDwonMic();
  void notifyDwonMic(quint64 userId);
  void notifyCloseVedio(quint64 userId);
  void removeUser(quint64 userId);
  void cleanUp();

  QStringList speakerNames_;
  bool closing_ = false;
};
