// The microphone logic of one role in a live room: the mic agent holds one role at a time,
// chosen by the current user's role kind (0 anchor, 1 link-mic partner, 2 audience, 3
// manager), and hands it every microphone answer, push and user command. The roles implement
// the operations; the base gives them the device lists, the saved device names and windows,
// and the change of one queued user's manage level.
//
// Device names are the engine's (UTF-8) and carried whole. A saved name is used without
// listing the devices: an audio scan holds the media thread for half a second.
//
// A role is replaced with retire() and then deleteLater: it may be replaced from inside one of
// its own operations, and what it tears down must be gone before the next role starts.
//
// Threads: the media thread only (the microphone agents'), or one test's.
#pragma once

#include "dorvant/records/room_callback_records.h"
#include "mic_clock.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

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
  // How long a role waits for a user's stream at most, and the longest pause between two of
  // its asks (awaitStream).
  static constexpr int kStreamWaitMs = 4000;
  static constexpr int kStreamAskGapMaxMs = 250;
  // Whether the user's stream is awaited now.
  bool awaitingStream(quint64 userId) const { return streamWaits_.count(userId) > 0; }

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
  // The queue arrived and the first microphone carries video, or audio alone.
  virtual void createPlayerMedia() = 0;

  // --- What every role shares ----------------------------------------------------------------
  // Append the engine's capture, playback or camera names; no capture names while the lists are
  // scanned ahead (device_scan_ahead.h): the room does not wait for them.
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
  // The saved microphone alone (no camera looked for), else the first capture device.
  void getHostMicName(QByteArray& microphone) const;
  // The windows the views saved (render targets), null when none.
  void* getHostWnd() const;
  void* getLinkerWnd() const;
  // Sets the manage level of the user's queue entry and stores (and emits) the queue; nothing
  // when he is not queued.
  void updateMicUserLevel(quint64 userId, int level);
  // Sets the icon of the user's queue entries and stores (and emits) the queue.
  void setMicUserIcon(quint64 userId, int icon);
  // A manager put userId in the queue: his entry is appended from his record in the room, or
  // under his number when the room does not list him; nothing when he is queued.
  void addToQueue(quint64 userId);
  // userId links with the first microphone: the state says so, his entry is flagged (8 when he
  // speaks freely, else 9) and the first microphone's icon shows the link.
  void beginLink(quint64 userId);
  // The link with userId ends: his player goes, the linker window hides, the host's picture
  // leaves the link-mic layout, and the queue and the state forget the link (the first
  // microphone's icon shows his media alone). False when he had no player.
  bool endLink(quint64 userId);
  // Tears down the players and leaves the media room and its group chat; the group action's
  // result.
  bool closeMedia(quint64 channelId);

 protected:
  MicModelStatus& status() const { return status_; }
  MediaDeviceSetting& settings() const { return settings_; }
  MediaManager& media() const;
  MediaPlayerManager& players() const;
  MicRoomPort& room() const;
  const MicClock& clock() const { return clock_; }
  // The playback devices, as the engine keeps them, for a player about to be made; while the
  // lists are scanned ahead the default speaker alone, which they show first.
  void refreshSpeakerNames(QStringList& names) const;
  // The first of names, empty when there is none.
  static QByteArray firstOf(const QStringList& names);
  quint64 currentUserId() const;
  quint64 currentChannelId() const;
  // Takes the user's entries out of the queue and stores it (an empty one is left as it is):
  // false when the queue was empty.
  bool removeFromQueue(quint64 userId);
  // Takes userId out of a queue that is not empty and shows the current user's entry out of a
  // link (9 becomes 0, 8 becomes 2).
  void removeUnlinking(quint64 userId);
  // The checks every role makes of an answer to the user's own queue or menu request: false,
  // with an error line under who ("<who>::onControlMicQueue()-->..."), when the server refused
  // it or a queue answer names another channel.
  bool queueAnswerAccepted(const ControlMicQueueResponse_s& answer, const QString& who) const;
  bool menuAnswerAccepted(const ControlMenuMicResponse_s& answer, const QString& who) const;
  // Whether an accepted menu answer is acted on: a move is not. The room pushes it to whoever
  // asked too, with the queue as it stood before, and the push's move is the one applied; the
  // answer and the push come in either order.
  bool menuAnswerActs(const ControlMenuMicResponse_s& answer, const QString& who) const;
  // A queue or menu notice of the current channel stores the queue rebuilt from its entries
  // (mic_queue::rebuilt, a queue notice showing the free-voice speakers): true; another
  // channel's changes nothing: false.
  bool rebuildQueue(const carried::ControlMicNotify_s& push, const QString& who);
  bool rebuildQueue(const carried::MicControlMenuNotify_s& push, const QString& who);
  // The first microphone is empty: no time label, no picture, no anchor.
  void clearAnchorDisplay();
  // One played user's audio started or stopped (first: he holds the first microphone, else he
  // is the link-mic partner): 0 done, 1 the player refused. His media state gains or loses its
  // audio (1 and 3, 0 and 2) and his entry shows it: the first microphone's 2 (8 while
  // linked) or 0 (9 while linked), the partner's 8, or 9 or 0. While his stream is awaited
  // (awaitStream) an open is kept for when he is played and a close forgets it: 0.
  int playerAudio(bool open, bool first, quint64 userId);
  // The room's microphone mode, the hold of the first microphone's time and the ban on
  // grabbing, as the room changed them: stored and shown.
  void setMicMode(int mode);
  void setMicControl(bool held);
  void setMicForbidden(bool forbidden);
  // Stops listening to the free-voice speaker userId: on success he leaves the stored list; a
  // failure is logged as "<where>:关闭听取<id>卡麦失败".
  void stopListening(quint64 userId, const QString& where);
  // The room's free-voice speakers changed (a push; who names the role in the log lines): the
  // list is stored, and the one user who started or stopped speaking, when he is the one who
  // acted and is queued, is listened to or no more (his entry 2 or 0).
  void followVoiceUserChange(const carried::VoiceUserChangedNotify_s& push, const QString& who);

  // The room tells of a user's video as he opens it, before his host has announced the stream
  // to the media server; a player made then would wait seconds for it on this thread. So
  // awaitStream asks the server, on a thread of its own (MediaPlayerManager::askStream), and
  // runs play once the stream is there, or at the wait's deadline anyway, kStreamWaitMs on the
  // steady clock after the wait began (the player then falls back on the engine's built-in
  // configuration); no ask holds this thread, and an ask that is not answered by the deadline
  // is not waited for. The first ask goes at once, each later one after a pause twice the one
  // before (5, 10, 20 ... ms, at most kStreamAskGapMaxMs); the log tells how long each wait
  // took and how many asks it made (an error at the deadline). The host's first key frame follows
  // its announcement closely; a player that misses it shows nothing until the next, a third of
  // a second later. A second wait for the user replaces the first; forgetStream, endLink and
  // closeMedia drop them. A wait that ends (there, at its deadline, replaced or dropped) withdraws
  // its ask: one still queued behind other asks never goes out, and an answer to a wait gone is
  // ignored. The audio he opens meanwhile is started once he is played (audioAfterStream).
  void awaitStream(quint64 userId, std::function<void()> play);
  // Whether an audio start was asked while his stream was awaited; it is forgotten.
  bool audioAfterStream(quint64 userId) { return audioAfterStream_.remove(userId); }
  // His video closed: no wait for his stream is left.
  void forgetStream(quint64 userId);

 private:
  struct StreamWait {
    ~StreamWait() { ask.cancel(); }  // withdrawn with its wait (stream_asks.h)
    quint64 number = 0;              // tells this wait from a later one for the same user
    qint64 begunMs = 0;
    qint64 deadlineMs = 0;
    int asks = 0;
    int gapMs = 0;        // the pause before the next ask
    bool asking = false;  // an ask is out: its timer is the deadline's
    QFuture<bool> ask;    // the last ask made
    std::function<void()> play;
    std::unique_ptr<MicTimer> timer;  // the next ask, or the deadline
  };
  void askForStream(quint64 userId);
  void streamAnswered(quint64 userId, quint64 number, bool there);
  void streamTimerFired(quint64 userId, quint64 number);
  // The wait ends, with his stream there or at its deadline: logged with its length and asks,
  // then its play runs.
  void endStreamWait(quint64 userId, bool there);

  MicModelStatus& status_;
  MediaDeviceSetting& settings_;
  MediaManager* const media_;
  MediaPlayerManager* const players_;
  MicRoomPort* const room_;
  const MicClock clock_;
  std::map<quint64, StreamWait> streamWaits_;  // by user
  quint64 streamWaitsMade_ = 0;
  QSet<quint64> audioAfterStream_;
};
