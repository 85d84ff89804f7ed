// The hall's channel lists and the room's channel-management page: the user's own, collected,
// recent and searched channels, remark names, managers, short ids, pictures, recommended live
// channels and the on-demand list, all from the service's HTTP API. Its functions run on the
// caller's thread and start HTTP requests; the replies arrive as signals of the HTTP client's
// reply object and leave as this agent's signals (the own list only for the current user,
// single channel rows only with ids of fewer than 9 digits). It keeps the ids of the collected
// channels, under its own lock, so a room can ask at once whether it is a favourite: a
// favourites reply replaces them, collecting and removing change them at once.
// Lives on the agent thread.
#pragma once

#include "dorvant/export.h"
#include "service_records/room_datas_def.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

class ChannelListHttp;
class HttpResSender;
class QThread;
class UserInfoAgent;

// Where the agent reaches the HTTP API and the current user; null ones are today's.
struct RoomManagerAgentCollaborators {
  ChannelListHttp* http = nullptr;
  HttpResSender* replies = nullptr;
  UserInfoAgent* users = nullptr;  // null: the facade's
};

class DORVANT_EXPORT RoomManagerAgent : public QObject {
  Q_OBJECT
 public:
  // home: the thread the agent lives on; null for the agent thread. The collaborators must
  // outlive the agent.
  explicit RoomManagerAgent(RoomManagerAgentCollaborators collaborators = RoomManagerAgentCollaborators(),
                            QThread* home = nullptr);

  // --- Any thread ---------------------------------------------------------------------------
  void getMyChnList();
  void getMyCollectList();
  void getRecentChnlList();
  void getRecentChnlListIM();
  void clearRecentChnlList();
  void removeChnlFromRecent(quint64 channelId);
  void addCollectChannel(quint64 channelId);
  void removeCollectChannel(quint64 channelId);
  void addCollectCurChannel(CHANNEL_INFO channel);
  void removeCollectCurChannel(quint64 channelId);
  bool isCollectChannel(quint64 channelId) const;
  void addCreateChannel(quint64 channelId);
  void modifyChannelRemarkName(quint64 channelId, QString remark);
  void modifyMyCollectRemarkName(quint64 channelId, QString remark);
  void searchChannel(QString text);
  void getShortChanlIdInfo(quint64 channelId);
  void getChannelManagers(quint64 channelId);
  // Bytes that hold no picture (empty, unreadable) are not uploaded, only logged: this upload
  // has no failure answer.
  void uploadChannelCustomPhoto(quint64 channelId, const QByteArray& picture);
  void uploadChannelSystemIcon(quint64 channelId, int iconIndex);
  void exitUnion(quint64 unionChannelId);
  void getLiveRecommend();
  void getMovieDemand();

 signals:
  void sig_onGetMyChanlList(QList<CHANLLISTCELLINFO> channelList);
  void sig_onNotifySetChannelManager(QVariant res, int err_no, QString err_msg);
  void sig_onGetFavsChnlList(QList<CHANLLISTCELLINFO> chnlInfoList);
  void sig_onGetRecentChnlListForIM(QList<CHANLLISTCELLINFO> recChnInfoList);
  void sig_searchChannel(QList<CHANLLISTCELLINFO> searchList);
  void sig_onGetShortChannelIdInfo(ShortChannelIdInfo info);
  void sig_onGetChannelManagers(QList<ChannelManagerInfo> channelManagers, qulonglong channelId);
  void sig_updateChannelCustomPhoto(qulonglong channelId, QString picName);
  void sig_onGetMovieDemand(QList<MovieDemandInfo> movies);
  void sig_onGetLiveRecommend(QList<LiveRecommendInfo> shows);
  void sig_addRecentVisit(CHANLLISTCELLINFO channelInfo);
  void sig_addCollectCurChannel(CHANNEL_INFO channelInfo);
  void sig_removeCollectCurChannel(qulonglong channelId);
  void sig_addMyChannel(CHANLLISTCELLINFO channelInfo);

 private slots:
  void slot_onGetMyChanlList(QList<CHANLLISTCELLINFO> channelList, qulonglong userId);
  void slot_SaveFavsChnlList(QList<CHANLLISTCELLINFO> chnlInfoList);
  void slot_onGetChannelInfo(CHANLLISTCELLINFO channelInfo, int type);

 private:
  void initConnect(HttpResSender& replies);
  quint64 currentUserId() const;

  ChannelListHttp& http_;
  UserInfoAgent* const users_;
  mutable QMutex collectedMutex_;
  QList<quint64> collected_;
};

// A microphone agent of the room side with no behaviour of its own.
class DORVANT_EXPORT RoomMicAgent : public QObject {
  Q_OBJECT
 public:
  explicit RoomMicAgent(QObject* parent = nullptr);
  ~RoomMicAgent() override;
};
