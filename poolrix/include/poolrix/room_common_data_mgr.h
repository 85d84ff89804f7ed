// The process-wide cache of room data that windows and room views read without talking to the
// agents: the car catalogue (with the car pictures fetched into the user's car folder), the rules
// for sending red packets, and whether the user is inside a room. The current user, channel and
// anchor are forwarded to the agents.
//
// Threads: made on the UI thread by its first user, it moves onto the first view thread, where
// its slots run; the getters, setters and forwarders are called from any thread. The tables are
// copied in and out under one lock; the room flag is atomic. It is never deleted.
//
// Car pictures: each is fetched from the picture server's base followed by the server's path,
// percent-encoded (so the path cannot leave the base, nor name another host), and lands in the
// car folder under the name the download itself saves under (the last segment of that path). A
// path whose name the download refuses ("..", a "/" or a control character after decoding) is
// not fetched and gives an empty local path; a picture already there is not fetched again.
#pragma once

#include "poolrix/poolrix_export.h"
#include "poolrix/room_config_records.h"
#include "service_records/room_datas_def.h"
#include "service_records/user_info_datas_def.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class RoomAgent;
class SharedViewSigSender;
class UserInfoAgent;

// Where the cache reaches the agents and the picture server; empty ones are today's.
struct RoomCommonDataCollaborators {
  RoomAgent* rooms = nullptr;      // the facade's room agent
  UserInfoAgent* users = nullptr;  // the facade's user information agent
  SharedViewSigSender* hub = nullptr;
  // Starts fetching a picture into a folder; by default through the facade's HTTP agent.
  std::function<void(const QString& url, const QString& folder)> download;
  // The picture server's base, ending in "/"; by default the HTTP client's image server, read
  // when a catalogue arrives.
  QString imageBase;
};

class POOLRIX_EXPORT RoomCommonDataMgr : public QObject {
  Q_OBJECT
 public:
  // The process's cache, made on first use with today's collaborators.
  static RoomCommonDataMgr* instance();

  // A cache of its own (tests); it asks for the car catalogue and moves onto the first view
  // thread like the process's. Dispose of it with deleteLater.
  explicit RoomCommonDataMgr(RoomCommonDataCollaborators collaborators);
  ~RoomCommonDataMgr() override;

  void getCarConfig(QMap<int, CARCONFIG>& out) const;
  void setCarConfig(QMap<int, CARCONFIG>& table);
  void getSendRedPacketConfig(QMap<int, SENDREDPACKETCONFIG>& out) const;
  void setSendRedPacketConfig(QMap<int, SENDREDPACKETCONFIG>& table);
  // The car picture's local file, or empty for a car not in the table.
  QString getCarLocalPath(int carId) const;

  bool isInRoom() const;
  void setisInRoom(bool inRoom);

  // Forwarded to the agents, on the caller's thread.
  void getCurrentUserInfo(SHOW_USER_INFO& out) const;
  void setCurrentUserInfo(SHOW_USER_INFO& info);
  quint64 getCurrentUserId() const;
  void getCurrentChannelInfo(CHANNEL_INFO& out) const;
  void getCurrentAnchorInfo(ANCHOR_INFO& out) const;
  int getCurrentChnlLimit() const;
  // The room agent's record of an audience member; `out` stays as it was for anyone else.
  void getUserInfoByID(SHOW_USER_INFO& out, quint64 userId) const;

 private slots:
  void slot_onGetCarConfig(QString res, int cseq, int err_no, QString err_msg);
  void slot_onGetSendRedPacketConfig(QString res, int cseq, int err_no, QString err_msg);
  void slot_enterChannelSucced(qint64 nChannelId);
  void slot_exitChannel();

 private:
  // Fills the local paths of a new catalogue's cars and starts the pictures that are missing.
  void placePictures(QMap<int, CARCONFIG>& cars) const;

  static RoomCommonDataMgr* m_pInstance;

  RoomCommonDataCollaborators with_;
  mutable QMutex mutex_;
  QMap<int, CARCONFIG> cars_;
  QMap<int, SENDREDPACKETCONFIG> redPacketRules_;
  std::atomic<bool> inRoom_{false};
};
