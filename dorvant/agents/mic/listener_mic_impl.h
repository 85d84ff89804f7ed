// The role of a user who watches and listens while others speak: the audience (kind 2) and a
// manager (kind 3), who differ only in a few reactions (the hooks below) and in what the room
// server lets them ask for.
//
// - Media (listener_media.cpp): a player for the user on the first microphone (in the host
//   window, for his video or his voice alone) and one for his link-mic partner (in the linker
//   window), rebuilt after a media break through a fresh microphone state, torn down with the
//   room; one user's audio or video opened and closed as the room announces it; volume, MP4
//   recording and reports.
// - The queue (listener_queue.cpp): the answers to the user's own queue and menu requests and
//   the room's queue and menu pushes keep the queue and the state; users leave, are removed,
//   linked and unlinked, the queue is cleared, the user grabs and leaves the microphone.
// - Free voice and notices (listener_free_voice.cpp): the speakers the room lists are listened
//   to, the user's own speaker follows his own answer, the anchor's start, the channel's
//   information and its managers refresh the buttons.
//
// Log lines name the role (AudienceMicImpl, ManagerMicImpl).
//
// Threads: the media thread only (the microphone agents'), or one test's.
#pragma once

#include "dorvant/records/mic_mode_types.h"
#include "mic_mode_agent_impl.h"

class ListenerMicImpl : public IMicModeAgentImpl {
  Q_OBJECT
 public:
  // At most this many users speak freely at once.
  static constexpr int kFreeVoiceSpeakers = 5;

  // --- The queue, the menu and link mic (listener_queue.cpp) --------------------------------
  void onControlMenuMic(const ControlMenuMicResponse_s& answer) override;
  void onNotifyMicControlMenu(const carried::MicControlMenuNotify_s& push) override;
  void onControlMicQueue(const ControlMicQueueResponse_s& answer) override;
  void onNotifyControlMic(const carried::ControlMicNotify_s& push) override;
  void acceptLinkMic(bool accept) override;
  void clickPreview(bool) override {}

  // --- Free voice and notices (listener_free_voice.cpp) -------------------------------------
  void onNotifyAnchorMicStarted(const AnchorMicStartedNotify_s& push) override;
  void onGetFreeVoiceUserList(const carried::GetFreeVoiceUserListResponse_s& answer) override;
  void onRequestFreeVoice(const carried::RequestFreeVoiceResponse_s& answer) override;
  void onNotifyVoiceUserChanged(const carried::VoiceUserChangedNotify_s& push) override;
  void onNotifyForbidChannelMic(const ForbidChannelMicNotify_s&) override {}
  void onNotifyForbidAnchorMic(const ForbidAnchorMicNotify_s&) override {}
  void onNotifySetChannelInfo() override;
  void onSetChannelManageUserInfo(quint64 userId, int level) override;
  void onNotifySetChannelManager(quint64 userId, int level) override;
  void closeAudio() override;
  void openAudio() override;

  // --- Players and media (listener_media.cpp) ------------------------------------------------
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

  // One user's audio or video, as the room announces it: first is whether he holds the first
  // microphone (else he is the link-mic partner). 0 done, 1 failed. His video plays once his
  // stream is on the media server (awaitStream): a step that fails then is logged. The first
  // microphone's voice without a player of his (no video yet) gets one of its own the same way,
  // which goes once he has neither voice nor video.
  int openMicAudio(bool first, quint64 userId);
  int closeMicAudio(bool first, quint64 userId);
  void startPlayerVedio(bool first, quint64 userId);
  int closeMicVedio(bool first, quint64 userId);

  bool isClosing() const { return closing_; }

 protected:
  // kind: AudienceRole or ManagerRole; name: the class the log lines name.
  ListenerMicImpl(UserRole kind, const QString& name, const MicRoleParts& parts);

  UserRole kind() const { return kind_; }
  const QString& name() const { return name_; }

  // --- What differs between the audience and a manager --------------------------------------
  // The room says the user holds the first microphone and may show video: what shows it.
  virtual void showOwnFirstMic() = 0;
  // The user grabbed the empty microphone and holds it now.
  virtual void firstMicTaken() {}
  // The first microphone's time runs again.
  virtual void micTimeReleased() {}

 private:
  // The queue (listener_queue.cpp).
  void applyQueueAction(quint64 userId, int type, qint64 action, bool answer);
  void applyMenuAction(quint64 userId, int action, bool answer);
  void someoneGrabbed(quint64 userId);
  void responseRobMic(quint64 userId);
  void responseDwonMic();
  void notifyDwonMic(quint64 userId);
  void notifyRemoveMic(quint64 userId);
  // The first microphone left the queue: his players and the link go, the anchor display is
  // reset.
  void firstMicGone();
  void notifyLinkMic(quint64 userId);
  void responseCleanupMic();
  void goOnMicWhenAlone(quint64 userId);
  // The user is the queue's only entry; its first one.
  bool aloneInQueue() const;
  bool firstInLine() const;
  // The grab and voice buttons, as the queue and the free voice stand.
  void refreshButtons();

  // startPlayerVedio once the user's stream is on the media server.
  int playVideo(bool first, quint64 userId);
  // The first microphone's voice alone, in a player of its own once his stream is there.
  void playVoiceAlone(quint64 userId);
  // The speaker of a player about to be made (the speaker list scanned afresh).
  QByteArray freshSpeaker();
  QString prefix(const char* operation) const;

  const UserRole kind_;
  const QString name_;
  QStringList speakerNames_;
  bool closing_ = false;
};
