// The microphone agent of one live room in microphone-queue mode, made by the room agent for
// each microphone state that says so. It
// - keeps the role of the current user (0 anchor, 1 link-mic partner, 2 audience, 3 manager)
//   and its implementation, and hands it the answers, pushes and commands it concerns;
// - connects the media engine to the media server, makes the voice group chat and its speaker
//   and enters the room's media room (mic_mode_agent.cpp); a server that refuses the first
//   connect leaves the room's state and queue shown with the failure, and the network check
//   connects again;
// - keeps the room's microphone state and queue in the state store from the answers and pushes
//   (mic_event_dispatch.cpp);
// - after a media break, or when the user asks, checks the network each second and rebuilds;
// - tells the user, once, when a player's sound cannot start (its speaker does not open).
//
// The room agent reports the media connection to the next agent: this one tells it whether a
// server connect succeeded. A replaced agent is retired first: the hub no longer reaches it, its
// role lets go of what it runs, and the steps it deferred until the device scan ends are
// dropped (as they are when the room is closed). Roles are replaced with deleteLater, so a role
// may pick the next one from inside its own operation.
//
// Threads: lives on the thread given (the media thread for the process's rooms), where every
// media request, retry and device list of the room is made; made on another, it moves there
// with its role at the end of its construction, which touches no media. The three locked values
// (role kind, connected, last connect error) from any thread.
#pragma once

#include "base_mic_agent.h"
#include "mic_clock.h"
#include "mic_mode_agent_impl.h"

#include <QMutex>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class MicRoomPort;

// Looks host up without blocking the caller; done(resolved) runs later on context's thread,
// and not at all once context is gone.
using HostLookup = std::function<void(const QString& host, QObject* context, std::function<void(bool resolved)> done)>;

// What a microphone agent is made of; null and empty ones are the process's. All must outlive
// the agent.
struct MicAgentParts {
  RoomMicModeSigSender* hub = nullptr;
  // What the roles work with (and the agent too).
  MicRoleParts role;
  // The network check: the host it resolves (the service's live web host) and how.
  std::function<QString()> liveWebHost;
  HostLookup lookUpHost;
  // Set once the device lists went to the views: once a process.
  std::atomic<bool>* devicesListed = nullptr;
  // Makes the role of a kind, null for a kind without one.
  std::function<IMicModeAgentImpl*(int kind, const MicRoleParts& parts)> makeRole;
};

class MicModeAgent : public BaseMicAgent {
  Q_OBJECT
 public:
  static constexpr int kCheckIntervalMs = 1000;

  // home: the thread the agent lives on; null the media thread.
  explicit MicModeAgent(const MicAgentParts& parts = MicAgentParts(), QThread* home = nullptr);
  ~MicModeAgent() override;

  // Replaced by the room agent: the hub no longer reaches it, its check stops, its deferred
  // steps are dropped and its role lets go. It is deleted later. On its own thread.
  void retire();

  int getRoleKind() const;
  bool isMediaServerConnected() const;
  // The role in use, null when there is none (tests).
  IMicModeAgentImpl* role() const { return role_; }

  // 0 connected and the group chat and its speaker made (the speaker once the device lists are
  // known, when they are still scanned ahead: a refusal found then is told with
  // speakerMissing, as 2 is told at once); 1 no group chat (no window, or the engine refused
  // it); 2 no speaker; 3 the media server refused the connection.
  int connectMediaServ(const std::function<void()>& speakerMissing = {});
  // Enters the room's media room and its group chat's room.
  void enterRoom();
  // The user's audio settings, stored (the room agent calls it directly).
  void onSaveAduioInfo(const AUDIO_INFO& info) override;

 protected:
  // --- Answers, pushes and commands (mic_event_dispatch.cpp) -------------------------------
  void onGetMicUserList(const QVariant& res, int cseq, int err_no, const QString& err_msg) override;
  void onControlMenuMic(const QVariant& res, int cseq, int err_no, const QString& err_msg) override;
  void onNotifyMicControlMenu(const QVariant& res, int err_no, const QString& err_msg) override;
  void onNotifyAnchorMicStarted(const QVariant& res, int err_no, const QString& err_msg) override;
  void onControlMicQueue(const QVariant& res, int cseq, int err_no, const QString& err_msg) override;
  void onNotifyControlMic(const QVariant& res, int err_no, const QString& err_msg) override;
  void onGetFreeVoiceUserList(const QVariant& res, int err_no, const QString& err_msg) override;
  void onRequestFreeVoice(const QVariant& res, int cseq, int err_no, const QString& err_msg) override;
  void onNotifyForbidChannelMic(const QVariant& res, int err_no, const QString& err_msg) override;
  void onNotifyForbidAnchorMic(const QVariant& res, int err_no, const QString& err_msg) override;
  void onNotifyVoiceUserChanged(const QVariant& res, int err_no, const QString& err_msg) override;
  void onNotifySetChannelInfo() override;
  void onSetChannelManageUserInfo(quint64 userId, int level) override;
  void onNotifySetChannelManager(quint64 userId, int level) override;
  void onSetVolume(int value) override;
  void onSetMicVolume(int value) override;
  void onAcceptLinkMic(bool accept) override;
  void onClickPreview(bool start) override;
  void onCloseAudio() override;
  void onOpenAudio() override;
  void onShowReportWidget() override;
  void onReportHost(quint64 userId, const QString& filePath, int type, int flag) override;
  void onRecordMP4(bool start, const QString& filePath) override;
  void onRoomSrvBreaks() override;
  void onLogoutCloseMedia(quint64 channelId) override;
  void onUpdateMicUserInfo(quint64 userId, const QString& nickName, int gender) override;

  // --- The connection, the state, settings and closing (mic_mode_agent.cpp) -----------------
  void onMediaServerInfo(const QString& host, int port) override;
  void onGetAVServerInfoFail() override;
  void onConnAVSrv(const QString& host, int port, const MicStateInfo& state) override;
  void onMicStateArrived(const QString& host, int port, const MicStateInfo& state) override;
  void onSaveMediaInfo(const MEDIA_INFO& info) override;
  void onSaveHostWnd(void* window) override;
  void onSaveLinkerWnd(void* window) override;
  void onSaveGroupChatWnd(void* window) override;
  void onSaveMicVolumeWnd(void* window) override;
  void onMediaNetbroken() override;
  void onManualReOpenMedia() override;
  void onSaveMicStateInfo(const MicStateInfo& state) override;
  void closeRoomCloseMedia(quint64 channelId) override;
  void onResetCurUserRole() override;
  void onConnectHandler(int error, const QString& errorDesc, const QString& addr) override;

 private:
  // The group chat's speaker on the first microphone listed; false, logged, when refused.
  bool makeGroupSpeaker();
  // Runs step now, or once the device lists scanned ahead are known (device_scan_ahead.h),
  // unless the room is closed or the agent retired first.
  void afterDeviceScan(std::function<void()> step);
  void dropDeferredSteps();
  // What a connection without the group chat (result 1) or its speaker (2) means for the room:
  // it plays without free voice.
  void playsWithoutFreeVoice(int result);
  // The reopen the user asked for went without the group chat (1) or its speaker (2).
  void reopenedWithoutFreeVoice(int result);
  void setRoleKind(int kind);
  void setMediaServerConnected(bool connected);
  int getTalvikConnectErrNo() const;
  // Replaces the role by a new one of the current kind (retiring the old one).
  void createRoleImpl();
  // Audience (2), or manager (3) from level 4 up.
  void chooseRoleByLevel(int level);
  // For the current user only: anchor when he holds the first microphone, else link-mic
  // partner when he is linked; a role of that kind he has already is kept.
  void checkMicHolderRole(quint64 userId);
  void checkLinkMicRole(quint64 userId);
  void acceptLinkMicRole(bool accept);
  // The link user before a menu action (CancelLink), else 0; the role picked again after it.
  quint64 linkedBefore(int action) const;
  void pickRoleAfterMenu(quint64 target, int action, quint64 linked);
  int currentLevel() const;
  quint64 currentUserId() const;
  // The network check's tick: one host look-up at a time.
  void slot_checkNetWork();
  void hostLookedUp(bool resolved);
  void reconnectMedia(bool afterBreak);
  // Stores the microphone state and shows it (buttons, mode, linker, play stack).
  void showMicState(const MicStateInfo& state);

  MicModelStatus& status() const;
  MediaDeviceSetting& settings() const;
  MediaManager& media() const;
  MediaPlayerManager& players() const;
  MicRoomPort& room() const;

  const MicAgentParts parts_;
  mutable QMutex roleKindMutex_;
  int roleKind_ = 2;
  mutable QMutex connectedMutex_;
  bool connected_ = false;
  mutable QMutex connectErrorMutex_;
  int lastConnectError_ = 0;
  QPointer<IMicModeAgentImpl> role_;
  std::unique_ptr<MicTimer> checkTimer_;
  bool reopenAfterBreak_ = false;
  bool lookUpPending_ = false;
  bool retired_ = false;
  bool soundCannotStartTold_ = false;              // once a room: the next player would meet the same speaker
  std::vector<QMetaObject::Connection> deferred_;  // the steps waiting for the device scan
};
