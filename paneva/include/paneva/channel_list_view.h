// The channel page's door to the user's channel lists (own, favourite, recently visited), the
// live recommendations and the shows on demand, and to the operations that change them. The
// lists come from the HTTP API through the room-manager agent; the view forwards requests and
// passes the answers on unchanged, with two notices of the room agent about the current
// channel. No state; one view per channel page, and every view hears every answer.
// UI thread; the agents' answers arrive queued.
#pragma once

#include "paneva/paneva_export.h"
#include "service_records/room_datas_def.h"

#include <QList>
#include <QObject>
#include <QString>

class RoomAgent;
class RoomManagerAgent;

class PANEVA_EXPORT ChannelListView : public QObject {
  Q_OBJECT
 public:
  ChannelListView();
  ~ChannelListView() override;

  void getMyChannelList();
  void getCollectList();
  void getRecentVistList();
  void getLiveRecommend();
  void getMovieDemand();
  void addCollectChannel(quint64 channelId);
  void removeCollectChannel(quint64 channelId);
  // A channel just created, for the own list (it comes as sig_addMyChannel).
  void addCreateChannel(quint64 channelId);
  void removeRecentChannel(quint64 channelId);
  void removeAllRecentChannel();
  void modifyMyChannelRemark(quint64 channelId, QString remark);
  void modifyMyCollectRemark(quint64 channelId, QString remark);

 signals:
  void sig_onGetMyChanlList(QList<CHANLLISTCELLINFO> channelList);
  void sig_onGetFavsChnlList(QList<CHANLLISTCELLINFO> channelList);
  void sig_onGetRecentChnlList(QList<CHANLLISTCELLINFO> channelList);
  void sig_onGetMovieDemand(QList<MovieDemandInfo> movieDemandList);
  void sig_onGetLiveRecommend(QList<LiveRecommendInfo> liveRecommendList);
  void sig_addRecentVisit(CHANLLISTCELLINFO channelInfo);
  void sig_addMyChannel(CHANLLISTCELLINFO channelInfo);
  void sig_addCollectCurChannel(CHANNEL_INFO channelInfo);
  void sig_removeCollectCurChannel(quint64 channelId);
  // The user's management level (vest) in the current channel changed.
  void sig_updateVest(CHANNEL_INFO channelInfo, int vest);
  void sig_onGetChannelInfo(ChannelInfoAndSet channelInfoAndSet);

 private slots:
  void slot_onGetMyChanlList(QList<CHANLLISTCELLINFO> channelList);
  void slot_onGetFavsChnlList(QList<CHANLLISTCELLINFO> channelList);
  void slot_onGetRecentChnlList(QList<CHANLLISTCELLINFO> channelList);

 private:
  RoomManagerAgent* m_pRoomManagerAgent = nullptr;
  RoomAgent* m_pRoomAgent = nullptr;
};
