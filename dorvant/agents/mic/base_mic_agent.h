// The door of a room's microphone logic: every microphone answer and push of the hub and every
// request of the room agent arrives as a signal, reaches a slot here on the thread the agent
// lives on (the media thread) and becomes one call of a virtual operation, which the
// microphone-mode agent implements. The slots add nothing: an answer with an error is passed on
// as it came.
//
// The room agent emits the own signals below on the agent from its own slots, on the same
// thread, so each is a direct call. slot_closeRoom is a plain method the room agent calls.
//
// Threads: lives where the agent that derives from it puts it (settleOn: the media thread for
// the process's rooms); the hub emits on the signalling client's callback thread, and the room
// agent on the agent thread, so their signals arrive queued.
#pragma once

#include "dorvant/records/room_requests.h"
#include "service_records/room_datas_def.h"

#include <QObject>
#include <QString>
#include <QVariant>

class QThread;
class RoomMicModeSigSender;

class BaseMicAgent : public QObject {
  Q_OBJECT
 public:
  // hub: the microphone answers and pushes; null the process's. The agent stays on the thread
  // that makes it until settleOn.
  explicit BaseMicAgent(RoomMicModeSigSender* hub);

  // The hub's answers and pushes no longer reach this agent (it was replaced; it is deleted
  // later).
  void disconnectHub();
  // The room is left: closes its media.
  void slot_closeRoom(quint64 channelId);

 signals:
  // The media server's address and the room's microphone state: connect first, or the
  // connection is there already; micStateArrived: either, as the room's connection flag says
  // when it arrives.
  void connAVSrv(QString host, int port, MicStateInfo state);
  void micStateArrived(QString host, int port, MicStateInfo state);
  void saveMicStateInfo(MicStateInfo state);
  void saveAVSrvIPPORT(QString host, int port);
  void getAVSrvIPPORTFailed();
  // Window handles (render targets) of the room window.
  void saveHostWnd(void* window);
  void saveLinkerWnd(void* window);
  void saveGroupChatWnd(void* window);
  void saveMicVolumeWnd(void* window);
  void saveMediaInfo(MEDIA_INFO mediaInfo);
  void saveAduioInfo(AUDIO_INFO audioInfo);
  // The user's commands.
  void acceptLinkMic(bool accept);
  void clickPreview(bool start);
  void openAudio();
  void closeAudio();
  void setVolume(int value);
  void setMicVolume(int value);
  void showReportWidget();
  void reportHost(qulonglong userId, QString filePath, int type, int flag);
  void recordMP4(bool start, QString filePath);
  // Breaks and recovery.
  void mediaNetbroken();
  void manualReOpenMedia();
  void roomSrvBreaks();
  void logoutCloseMedia(qulonglong channelId);
  void resetCurUserRole();
  // The room's users and settings changed.
  void updateMicUserInfo(qulonglong userId, QString nickName, int gender);
  void sig_onGetOrModifyChannelInfo();
  void sig_onSetChannelManageUserInfo(qulonglong userId, int level);
  void sig_onNotifySetChannelManager(qulonglong userId, int level);
  void sig_onConnectHandler(int error, QString errorDesc, QString addr);

 protected:
  // --- The operations, in slot order -------------------------------------------------------
  // Answers and pushes (err_no 0 on success).
  virtual void onGetMicUserList(const QVariant& res, int cseq, int err_no, const QString& err_msg) = 0;
  virtual void onControlMenuMic(const QVariant& res, int cseq, int err_no, const QString& err_msg) = 0;
  virtual void onNotifyMicControlMenu(const QVariant& res, int err_no, const QString& err_msg) = 0;
  virtual void onNotifyAnchorMicStarted(const QVariant& res, int err_no, const QString& err_msg) = 0;
  virtual void onControlMicQueue(const QVariant& res, int cseq, int err_no, const QString& err_msg) = 0;
  virtual void onNotifyControlMic(const QVariant& res, int err_no, const QString& err_msg) = 0;
  virtual void onGetFreeVoiceUserList(const QVariant& res, int err_no, const QString& err_msg) = 0;
  virtual void onRequestFreeVoice(const QVariant& res, int cseq, int err_no, const QString& err_msg) = 0;
  virtual void onNotifyForbidChannelMic(const QVariant& res, int err_no, const QString& err_msg) = 0;
  virtual void onNotifyForbidAnchorMic(const QVariant& res, int err_no, const QString& err_msg) = 0;
  virtual void onNotifyVoiceUserChanged(const QVariant& res, int err_no, const QString& err_msg) = 0;
  // The channel and its managers.
  virtual void onNotifySetChannelInfo() = 0;
  virtual void onSetChannelManageUserInfo(quint64 userId, int level) = 0;
  virtual void onNotifySetChannelManager(quint64 userId, int level) = 0;
  // The media server, devices and windows.
  virtual void onMediaServerInfo(const QString& host, int port) = 0;
  virtual void onGetAVServerInfoFail() = 0;
  virtual void onConnAVSrv(const QString& host, int port, const MicStateInfo& state) = 0;
  virtual void onMicStateArrived(const QString& host, int port, const MicStateInfo& state) = 0;
  virtual void onSetVolume(int value) = 0;
  virtual void onSetMicVolume(int value) = 0;
  virtual void onSaveAduioInfo(const AUDIO_INFO& info) = 0;
  virtual void onSaveMediaInfo(const MEDIA_INFO& info) = 0;
  virtual void onSaveHostWnd(void* window) = 0;
  virtual void onSaveLinkerWnd(void* window) = 0;
  virtual void onSaveGroupChatWnd(void* window) = 0;
  virtual void onSaveMicVolumeWnd(void* window) = 0;
  // The user's commands.
  virtual void onAcceptLinkMic(bool accept) = 0;
  virtual void onClickPreview(bool start) = 0;
  virtual void onCloseAudio() = 0;
  virtual void onOpenAudio() = 0;
  virtual void onShowReportWidget() = 0;
  virtual void onReportHost(quint64 userId, const QString& filePath, int type, int flag) = 0;
  virtual void onRecordMP4(bool start, const QString& filePath) = 0;
  // Breaks, recovery, the state and closing.
  virtual void onRoomSrvBreaks() = 0;
  virtual void onMediaNetbroken() = 0;
  virtual void onManualReOpenMedia() = 0;
  virtual void onSaveMicStateInfo(const MicStateInfo& state) = 0;
  virtual void closeRoomCloseMedia(quint64 channelId) = 0;
  virtual void onLogoutCloseMedia(quint64 channelId) = 0;
  virtual void onResetCurUserRole() = 0;
  virtual void onUpdateMicUserInfo(quint64 userId, const QString& nickName, int gender) = 0;
  virtual void onConnectHandler(int error, const QString& errorDesc, const QString& addr) = 0;

  // Moves the agent, with its children, to home (null: the media thread); the last step of
  // making it.
  void settleOn(QThread* home);

 private slots:
  void slot_onGetMicUserList(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onControlMenuMic(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onNotifyMicControlMenu(QVariant res, int err_no, QString err_msg);
  void slot_onNotifyAnchorMicStarted(QVariant res, int err_no, QString err_msg);
  void slot_onControlMicQueue(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onNotifyControlMic(QVariant res, int err_no, QString err_msg);
  // The answer's sequence number is not passed on.
  void slot_onGetFreeVoiceUserList(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onRequestFreeVoice(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onNotifyForbidChannelMic(QVariant res, int err_no, QString err_msg);
  void slot_onNotifyForbidAnchorMic(QVariant res, int err_no, QString err_msg);
  void slot_onNotifyVoiceUserChanged(QVariant res, int err_no, QString err_msg);
  void slot_onNotifySetChannelInfo();
  void slot_onSetChannelManageUserInfo(qulonglong userId, int level);
  void slot_onNotifySetChannelManager(qulonglong userId, int level);
  void slot_mediaServerInfo(QString host, int port);
  void slot_getAVServerInfoFail();
  void slot_connAVSrv(QString host, int port, MicStateInfo state);
  void slot_micStateArrived(QString host, int port, MicStateInfo state);
  void slot_setVolume(int value);
  void slot_setMicVolume(int value);
  void slot_saveAduioInfo(AUDIO_INFO info);
  void slot_saveMediaInfo(MEDIA_INFO info);
  void slot_saveHostWnd(void* window);
  void slot_saveLinkerWnd(void* window);
  void slot_saveGroupChatWnd(void* window);
  void slot_saveMicVolumeWnd(void* window);
  void slot_acceptLinkMic(bool accept);
  void slot_clickPreview(bool start);
  void slot_closeAudio();
  void slot_openAudio();
  void slot_showReportWidget();
  void slot_reportHost(qulonglong userId, QString filePath, int type, int flag);
  void slot_recordMP4(bool start, QString filePath);
  void slot_roomSrvBreaks();
  void slot_mediaNetbroken();
  void slot_manualReOpenMedia();
  void slot_saveMicStateInfo(MicStateInfo state);
  void slot_logoutCloseMedia(qulonglong channelId);
  void slot_resetCurUserRole();
  void slot_updateMicUserInfo(qulonglong userId, QString nickName, int gender);
  void slot_onConnectHandler(int error, QString errorDesc, QString addr);

 private:
  RoomMicModeSigSender& hub_;
};
