// The channel tab of the main panel: a recommendation panel on top (an animated live picture,
// running only while it is seen, that asks the hall program forward, and, unfolded, a strip of
// shows on demand and one of recommended live channels) and the channel tree below. The page alone talks to the channel
// lists' view: it asks for the user's own, favourite and recent channels once, for the strips
// at construction and at each unfolding, turns the tree's signals into the view's requests,
// and puts the answers into the tree, the strips and the local channel index. A channel is
// entered through SharedViewSigSender::sig_openChannel. Exported; UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "service_records/room_datas_def.h"

#include <QList>
#include <QWidget>

class ChannelListView;
class LivePicture;
class MainChannelTree;
class QLabel;
class RecommendListView;

class FRONVEL_EXPORT MainChannelWidget : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kFoldedHeight = 49;
  static constexpr int kUnfoldedHeight = 219;

  explicit MainChannelWidget(QWidget* parent = nullptr);
  ~MainChannelWidget() override;

  void init();
  void initConnect();
  void addMyChannelList();
  void addMycollctionList();
  void addRecentVisitList();
  void getMovieDemand();
  void getLiveRecommend();

  MainChannelTree* tree() const { return channelTreeView; }
  ChannelListView* view() const { return view_; }
  bool isUnfolded() const;

  // A channel's record as a row of the lists, with the vest level given.
  static CHANLLISTCELLINFO rowOf(const CHANNEL_INFO& channel, int vestLevel);

 public slots:
  void slot_updateChannelName(QString channelName, QString picName, quint64 channelId, int shortChannelId);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void slot_onGetMyChanlList(QList<CHANLLISTCELLINFO> channelList);
  void slot_onGetFavsChnlList(QList<CHANLLISTCELLINFO> channelList);
  void slot_onGetRecentChnlList(QList<CHANLLISTCELLINFO> channelList);
  void slot_onGetMovieDemand(QList<MovieDemandInfo> movies);
  void slot_onGetLiveRecommend(QList<LiveRecommendInfo> lives);
  void slot_updateVest(CHANNEL_INFO channelInfo, int vest);
  void slot_addRecentVisit(CHANLLISTCELLINFO channelInfo);
  void slot_addCollectCurChannel(CHANNEL_INFO channelInfo);
  void slot_removeCollectCurChannel(quint64 channelId);
  void slot_onGetChannelInfo(ChannelInfoAndSet channelInfoAndSet);
  void slot_addMyChannel(CHANLLISTCELLINFO channelInfo);
  void slot_clearRecentVisit();
  void slot_enterChannel(quint64 channelId);
  void slot_searchChannelInfor(CHANLLISTCELLINFO channelInfo);
  void slot_modifyMyChannelRemarkName(quint64 channelId, QString remark);
  void slot_modifyCollectRemarkName(quint64 channelId, QString remark);
  void slot_removeCollect(quint64 channelId);
  void slot_addCollect(quint64 channelId);
  void slot_removeRecentVisit(quint64 channelId);
  void slot_addCreateChannel(quint64 channelId);
  void slot_enterChannelSuccessed(CHANNEL_INFO channelInfo);
  void slot_removeMyChannel(quint64 channelId);

 private:
  void setupUi();
  void unfold();
  void turnExpander();
  // The channel first in the recent visits, its row replaced.
  void visitedFirst(const CHANLLISTCELLINFO& channel);

  QWidget* widget;
  LivePicture* showLabel;
  QWidget* showWidget;
  RecommendListView* movieListView;
  RecommendListView* liveShowListView;
  QWidget* expandWidget;
  QLabel* expandLabel;
  MainChannelTree* channelTreeView;
  ChannelListView* view_ = nullptr;
};

// An empty form the library offers its host; deleted when closed.
class FRONVEL_EXPORT CreateChannel : public QWidget {
  Q_OBJECT
 public:
  explicit CreateChannel(QWidget* parent = nullptr);
};
