// The service's HTTP API client. Every request may be made from any thread and returns
// at once; its answer arrives as a signal of HttpResSender (see there), emitted on the
// network thread. The server addresses come from the installation's server settings.
// After setTokenInfo, requests to the service's API carry the session token in their
// query; downloads do not (their addresses may name any host).
#pragma once

#include "service_records/user_info_datas_def.h"
#include "webmule/service_endpoints.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>

class HttpDownLoadInterface;

class Webmule {
 public:
  static Webmule* instance();

  void setServerBases(const ServerBases& bases);
  ServerBases serverBases() const;

  // Address look-ups: sig_LoginNetInfo or sig_GetLoginNetFail, sig_mediaServerInfo or
  // sig_getAVServerInfoFail, one per call.
  void getLogIp();
  void getMediaSrvIp();

  // The query text ("token_userid=...&token=...&...&") added to later API requests.
  void setTokenInfo(const QString& tokenInfo);

  // updateSoft when a newer version is offered, else sig_showLoginWindow(isShowHint).
  void checkVersion(bool isShowHint);
  void getLiveNiticeAnchorList(int type, qint64 userId);

  // Fetches url into the folder under the name that ends the URL; the handler, when given,
  // hears the outcome on its own thread unless it is destroyed first. Returns the
  // request's number, or -1 when the save name is refused.
  int downLoadFile(const QString& url, const QString& localPath, HttpDownLoadInterface* handler);

  void getUserInfo(quint64 userId);
  void getProvince();
  void getCity(int provinceCode);
  void getMyChannelList(quint64 userId);
  void editSimpleUserInfo(quint64 userId, const QString& nickName, const QString& signature);
  void editUserInfo(const SHOW_USER_INFO& info);
  void uploadUserPhoto(quint64 userId, int iconIndex, const QByteArray& picture);
  void getChnlActivityInfo(quint64 channelId, quint64 anchorId);

  // Rooms. The channel's row, added to the user's recent channels (type 0) or my channels (1).
  void getChannelInfoAddRecnetList(quint64 channelId, quint64 userId, int type);
  void getChannelInfoAddMyChannel(quint64 channelId, quint64 userId, int type);
  void getVideoBg(quint64 channelId);
  // Downloads the anchor's picture into the user's anchor folder: sig_onGetAnchorPic.
  void getAnchorPic(quint64 anchorId);
  void getGlobalGiftConfig();

  // Channel lists; each answers with its signal (see HttpResSender).
  void getMyFavChannelList(quint64 userId);
  void getRecentChnlListIM(quint64 userId);
  void searchChannel(int type, const QString& text);
  void getShortChanlIdInfo(quint64 channelId);
  void getChannelManagers(quint64 channelId);
  void uploadChannelCustomPhoto(quint64 channelId, const QByteArray& picture);
  void getMovieDemand();
  void getLiveRecommend();
  // The anchor and the rich-user rankings: sig_onGetAnchorRank, sig_onGetRichRank.
  void getAnchorRank();
  void getRichRank();
  // The share addresses of a show: sig_getShareLive with the answer's text, whatever the
  // service decided (the reader judges it); a failed transfer is logged.
  void getShareLive(quint64 channelId, quint64 anchorId);
  // Asks the service to start a show (type 1: the anchor's own, 2: another's): exactly one
  // sig_startlive per call, true only when the service answered that it took the request.
  void requestStartLive(quint64 channelId, int type);
  // The service's popular anchors: sig_onGetPopularAnchor; entries whose picture would leave
  // the image server are left out.
  void getPopularAnchor();
  // The popular users; nothing listens to the answer, a failure is logged.
  void getPopularUser();

  // Requests sent for their effect on the service alone: nothing answers them.
  void getRecentChnlList(quint64 userId);
  void clearRecentChnlList(quint64 userId);
  void removeChnlFromRecent(quint64 userId, quint64 channelId);
  void addCollectChannel(quint64 userId, quint64 channelId);
  void removeCollectChannel(quint64 userId, quint64 channelId);
  void modifyChnRemarkName(quint64 userId, quint64 channelId, const QString& remark);
  void modifyMyCollectRemarkName(quint64 userId, quint64 channelId, const QString& remark);
  void uploadChannelSystemIcon(quint64 channelId, int iconIndex);
  void exitUnion(quint64 channelId);
  void reportAnchor(quint64 channelId, quint64 reporterId, quint64 reportedId, int reportType,
                    const QByteArray& evidence, int flag);

  void postIMPeerPicFile(const QString& path, qint64 senderId, qint64 receiverId);
  void postIMPeerAudioFile(const QString& path, qint64 senderId, qint64 receiverId);
  void postIMGroupPicFile(const QString& path, qint64 userId, qint64 groupId);
  void postIMGroupAudioFile(const QString& path, qint64 userId, qint64 groupId);
  void editGroupHeadPic(quint64 userId, quint64 groupId, const QByteArray& picture);

 private:
  using Params = QList<QPair<QString, QString>>;
  enum class UploadKind { PeerPicture, PeerAudio, GroupPicture, GroupAudio };

  Webmule();
  // The endpoint's address with the session token (for the service's API) and params.
  QUrl address(Endpoint endpoint, const Params& params, bool withToken = true) const;
  void channelRow(quint64 channelId, quint64 userId, int type);
  // A request whose answer only says whether the service took it; failures are logged.
  void sendForEffect(Endpoint endpoint, const Params& params, const char* what);
  void postFile(UploadKind kind, const QString& path, qint64 senderId, qint64 targetId);

  mutable QMutex mutex_;
  ServerBases bases_;
  QString tokenInfo_;
};
