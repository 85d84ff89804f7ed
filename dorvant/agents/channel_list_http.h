// What the channel-list agent asks of the service's HTTP API. Requests return at once; their
// replies arrive as signals of the HTTP client's reply object. Today's is the HTTP client itself
// (webmuleChannelListHttp); tests hand in a recording one so that no request leaves the process.
// Called on whatever thread calls the agent.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class ChannelListHttp {
 public:
  virtual ~ChannelListHttp() = default;
  virtual void getMyChannelList(quint64 userId) = 0;
  virtual void getMyFavChannelList(quint64 userId) = 0;
  virtual void getRecentChnlList(quint64 userId) = 0;
  virtual void getRecentChnlListIM(quint64 userId) = 0;
  virtual void clearRecentChnlList(quint64 userId) = 0;
  virtual void removeChnlFromRecent(quint64 userId, quint64 channelId) = 0;
  virtual void addCollectChannel(quint64 userId, quint64 channelId) = 0;
  virtual void removeCollectChannel(quint64 userId, quint64 channelId) = 0;
  virtual void getChannelInfoAddMyChannel(quint64 channelId, quint64 userId, int type) = 0;
  virtual void modifyChnRemarkName(quint64 userId, quint64 channelId, const QString& remark) = 0;
  virtual void modifyMyCollectRemarkName(quint64 userId, quint64 channelId, const QString& remark) = 0;
  virtual void searchChannel(int type, const QString& text) = 0;
  virtual void getShortChanlIdInfo(quint64 channelId) = 0;
  virtual void getChannelManagers(quint64 channelId) = 0;
  virtual void uploadChannelCustomPhoto(quint64 channelId, const QByteArray& picture) = 0;
  virtual void uploadChannelSystemIcon(quint64 channelId, int iconIndex) = 0;
  virtual void exitUnion(quint64 channelId) = 0;
  virtual void getLiveRecommend() = 0;
  virtual void getMovieDemand() = 0;
};

// The process's HTTP client behind the interface.
ChannelListHttp& webmuleChannelListHttp();
