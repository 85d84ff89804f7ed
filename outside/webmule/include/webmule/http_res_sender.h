// The HTTP client's reply object: every answer of Webmule arrives as one of its signals,
// emitted on the network thread; receivers on other threads get them queued.
#pragma once

#include "service_records/popular_anchor.h"
#include "service_records/rank_rows.h"
#include "service_records/room_datas_def.h"
#include "service_records/user_info_datas_def.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class HttpResSender : public QObject {
  Q_OBJECT
 public:
  // Any thread; created on first use and kept until the process ends.
  static HttpResSender* instance();

 signals:
  // Address look-ups: one of the pair per request.
  void sig_LoginNetInfo(QString host, int port);
  void sig_GetLoginNetFail();
  void sig_mediaServerInfo(QString host, int port);
  void sig_getAVServerInfoFail();

  // Version check: updateSoft when a newer version is offered, else sig_showLoginWindow.
  void updateSoft(UpdateInfoDef info);
  void sig_showLoginWindow(bool isShowHint);

  void sig_onGetLiveNoticeList(QList<qint64> anchorIds);

  // User data; sent only when the request succeeded (failures are logged; edits and head
  // uploads also report them).
  void sig_onGetUserVcard(QString json);
  void sig_onGetProvince(QMap<int, QString> provinces);
  void sig_onGetCity(QMap<int, QString> cities);
  void sig_onGetMyChanlList(QList<CHANLLISTCELLINFO> channels, quint64 userId);
  void sig_onEditSimpleUserInfo();
  void sig_onEditUserInfo(quint64 userId);
  void sig_onUploadUserImage(QString picName, quint64 userId);
  // An edit or head picture upload that failed (no answer, or the service refused it).
  void sig_onEditSimpleUserInfoFail(quint64 userId);
  void sig_onEditUserInfoFail(quint64 userId);
  void sig_onUploadUserImageFail(quint64 userId);
  void sig_getChnlActivityInfo(QString json);
  // A group head picture upload: the stored picture's address, or the failure's code (the HTTP
  // status, or -1 without one or when the answer was refused or not understood).
  void sig_onEditGroupHeadPic(quint64 groupId, QString picUrl);
  void sig_onEditGroupHeadPicFail(quint64 groupId, qint64 errCode);

  // Rooms: a channel's row (type echoes the request: 0 recent channels, 1 my channels), the
  // room's video backgrounds (a QVariant holding a QStringList of picture names), the gift
  // configuration (gift id -> its document) and the share address of a show.
  void sig_onGetChannelInfo(CHANLLISTCELLINFO channel, int type);
  void sig_updateVideoBackPics(QVariant pictures);
  void sig_onGetglobalGiftConfig(QMap<int, QString> gifts);
  void sig_getShareLive(QString url);
  // An anchor's picture (getAnchorPic) was downloaded to localPath; nothing when it could not be.
  void sig_onGetAnchorPic(qint64 anchorId, QString localPath);
  // Channel lists: the user's favourites, recent channels (for the main panel), a search.
  void sig_onGetFavsChnlList(QList<CHANLLISTCELLINFO> channels);
  void sig_onGetRecentChnlListForIM(QList<CHANLLISTCELLINFO> channels);
  void sig_searchChannel(QList<CHANLLISTCELLINFO> channels);
  void sig_onGetShortChannelIdInfo(ShortChannelIdInfo info);
  void sig_onGetChannelManagers(QList<ChannelManagerInfo> managers, quint64 channelId);
  void sig_updateChannelCustomPhoto(quint64 channelId, QString picName);
  void sig_onGetMovieDemand(QList<MovieDemandInfo> movies);
  void sig_onGetLiveRecommend(QList<LiveRecommendInfo> shows);
  // The rankings, in the service's order; their texts are the users' own.
  void sig_onGetAnchorRank(QList<AnchorRank> rows);
  void sig_onGetRichRank(QList<RichRank> rows);
  // Whether the service took a request to start a show: one per request, false for a refusal,
  // a failed transfer, an unreadable answer or none.
  void sig_startlive(bool taken);
  // The popular anchors, in the service's order (getPopularAnchor).
  void sig_onGetPopularAnchor(QList<PopularAnchor> anchors);
  // A manager change told by the HTTP API (a QVariant holding the change, its code, its text).
  void sig_onNotifySetChannelManager(QVariant res, int err_no, QString err_msg);

  // Uploads: the local path as given, the net file name (empty on failure), the peer or group id,
  // and 0 on success or the failure's code (the HTTP status, or -1 without one).
  void signal_postIMPeerPicFileResponse(QString localFilename, QString netFilename, qint64 peerId, qint64 errCode);
  void signal_postIMPeerAudioFileResponse(QString localFilename, QString netFilename, qint64 peerId, qint64 errCode);
  void signal_postIMGroupPicFileResponse(QString localFilename, QString netFilename, qint64 groupId, qint64 errCode);
  void signal_postIMGroupAudioFileResponse(QString localFilename, QString netFilename, qint64 groupId, qint64 errCode);

 private:
  HttpResSender();
};
