// The microphone-mode agent that the room agent creates while a room is in microphone-queue
// mode. Incomplete: this is only what the room agent hands it (window handles, the media
// server's address, the microphone state, channel settings and manager changes, the views'
// media requests, media breaks and connection events, closing the room); it records each of
// them, in order, and drives no media yet.
//
// Threads: lives on the thread of its creator (the agent thread); calls() from any thread.
#pragma once

#include "dorvant/export.h"
#include "service_records/room_datas_def.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

class DORVANT_EXPORT MicModeAgent : public QObject {
  Q_OBJECT
 public:
  explicit MicModeAgent(QObject* parent = nullptr);

  // What the agent was told, one line each ("saveHostWnd", "connAVSrv 127.0.0.1:9000 mode 2",
  // "slot_closeRoom 20001", ...), in order.
  QStringList calls() const;

 signals:
  void saveHostWnd(void* window);
  void saveLinkerWnd(void* window);
  void saveGroupChatWnd(void* window);
  void saveMicVolumeWnd(void* window);
  void saveAVSrvIPPORT(QString host, int port);
  void connAVSrv(QString host, int port, MicStateInfo state);
  void saveMicStateInfo(MicStateInfo state);
  void sig_onGetOrModifyChannelInfo();
  void sig_onNotifySetChannelManager(quint64 userId, int level);
  void sig_onSetChannelManageUserInfo(quint64 userId, int level);
  void updateMicUserInfo(quint64 userId, QString nickName, int gender);
  void acceptLinkMic(bool accept);
  void clickPreview(bool start);
  void closeAudio();
  void manualReOpenMedia();
  void mediaNetbroken();
  void sig_onConnectHandler(int error, QString errorDesc, QString addr);

 public slots:
  void slot_closeRoom(quint64 channelId);

 private:
  void record(const QString& call);

  mutable QMutex mutex_;
  QStringList calls_;
};
