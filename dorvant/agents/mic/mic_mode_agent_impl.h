// The microphone logic of one role in a live room: the mic agent holds one role at a time,
// chosen by the current user's role kind (0 anchor, 1 link-mic partner, 2 audience, 3
// manager), and hands it every microphone answer, push and user command. The roles implement
// the operations; the base gives them the device lists, the saved device names and windows,
// and the change of one queued user's manage level.
//
// Device names are the engine's (UTF-8) and carried whole. A saved name is used without
// listing the devices: an audio scan blocks the agent thread for half a second.
//
// A role is replaced with retire() and then deleteLater: it may be replaced from inside one of
// its own operations, and what it tears down must be gone before the next role starts.
//
// Threads: the agent thread only.
#pragma once

#include "dorvant/records/room_callback_records.h"
#include "mic_clock.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class MediaDeviceSetting;
class MediaManager;
class MediaPlayerManager;
class MicModelStatus;
class MicRoomPort;

// What a role works with; null ones are the process's (the facade's room for the port), an
// empty clock is Qt's. All must outlive the role.
struct MicRoleParts {
  MicModelStatus* status = nullptr;
  MediaDeviceSetting* settings = nullptr;
  MediaManager* media = nullptr;
  MediaPlayerManager* players = nullptr;
  MicRoomPort* room = nullptr;
  MicClock clock;
};

class IMicModeAgentImpl : public QObject {
  Q_OBJECT
 public:
  explicit IMicModeAgentImpl(const MicRoleParts& parts = MicRoleParts());

  // Leaves the role: stops what it runs on its own (timers) and what must not outlive it.
  virtual void retire() {}

  // --- What the mic agent hands the role ---------------------------------------------------
  // Answers to the user's own requests and the room's pushes.
  virtual void onControlMenuMic(const ControlMenuMicResponse_s& answer) = 0;
  virtual void onNotifyMicControlMenu(const carried::MicControlMenuNotify_s& push) = 0;
  virtual void onControlMicQueue(const ControlMicQueueResponse_s& answer) = 0;
  virtual void onNotifyControlMic(const carried::ControlMicNotify_s& push) = 0;
  virtual void onNotifyAnchorMicStarted(const AnchorMicStartedNotify_s& push) = 0;
  virtual void onGetFreeVoiceUserList(const carried::GetFreeVoiceUserListResponse_s& answer) = 0;
  virtual void onRequestFreeVoice(const carried::RequestFreeVoiceResponse_s& answer) = 0;
  virtual void onNotifyVoiceUserChanged(const carried::VoiceUserChangedNotify_s& push) = 0;
  virtual void onNotifyForbidChannelMic(const ForbidChannelMicNotify_s& push) = 0;
  virtual void onNotifyForbidAnchorMic(const ForbidAnchorMicNotify_s& push) = 0;
  // The channel's information was fetched or changed.
  virtual void onNotifySetChannelInfo() = 0;
  // A user's manage level was set (the own request's answer) or changed (a push).
  virtual void onSetChannelManageUserInfo(quint64 userId, int level) = 0;
  virtual void onNotifySetChannelManager(quint64 userId, int level) = 0;
  // The user's commands.
  virtual void acceptLinkMic(bool accept) = 0;
  virtual void clickPreview(bool start) = 0;
  virtual void closeAudio() = 0;
  virtual void openAudio() = 0;
  virtual void setVolume(int volume) = 0;
  virtual void setMicVolume(int volume) = 0;
  virtual void showReportWidget() = 0;
  virtual void reportHost(quint64 userId, const QString& filePath, int type, int flag) = 0;
  virtual void recordMP4(bool start, const QString& filePath) = 0;
  virtual void roomSrvBreaks() = 0;
  // The network is back after a media break; a media reconnect the user asked for was made.
  virtual void mediaNetbroken() = 0;
  virtual void manualReOpenMedia() = 0;
  // The user leaves the room, or signs out.
  virtual void closeRoomCloseMedia(quint64 channelId) = 0;
  virtual void logoutCloseMedia(quint64 channelId) = 0;
  // The queue arrived and the first microphone carries video.
  virtual void createPlayerMedia() = 0;

  // --- What every role shares ----------------------------------------------------------------
  // Append the engine's capture, playback or camera names.
  void getMicDeviceList(QStringList& names) const;
  void getSpeakerDeviceList(QStringList& names) const;
  void getVideoDeviceList(QStringList& names) const;
  // Emit a list to the views (an empty one too).
  void emitMicDeviceList();
  void emitSpeakerDeviceList();
  void emitVideoDeviceList();
  // The saved speaker, else the first playback device; name is left as it is when there is
  // neither.
  void getSpeakerName(QByteArray& name) const;
  // The saved camera and microphone, each else the first device of its list; a name is left
  // as it is when there is neither.
  void getHostDeviceNames(QByteArray& camera, QByteArray& microphone) const;
  // The windows the views saved (render targets), null when none.
  void* getHostWnd() const;
  void* getLinkerWnd() const;
  // Sets the manage level of the user's queue entry and stores (and emits) the queue; nothing
  // when he is not queued.
  void updateMicUserLevel(quint64 userId, int level);
  // Sets the icon of the user's queue entries and stores (and emits) the queue.
  void setMicUserIcon(quint64 userId, int icon);
  // The link with userId ends: his player goes, the linker window hides, the host's picture
  // leaves the link-mic layout, and the queue and the state forget the link (the first
  // microphone's icon shows his media alone). False when he had no player.
  bool endLink(quint64 userId);

 protected:
  MicModelStatus& status() const { return status_; }
  MediaDeviceSetting& settings() const { return settings_; }
  MediaManager& media() const;
  MediaPlayerManager& players() const;
  MicRoomPort& room() const;
  const MicClock& clock() const { return clock_; }
  // The playback devices, listed afresh (a scan), for a player about to be made.
  void refreshSpeakerNames(QStringList& names) const;
  // The first of names, empty when there is none.
  static QByteArray firstOf(const QStringList& names);

 private:
  MicModelStatus& status_;
  MediaDeviceSetting& settings_;
  MediaManager* const media_;
  MediaPlayerManager* const players_;
  MicRoomPort* const room_;
  const MicClock clock_;
};
