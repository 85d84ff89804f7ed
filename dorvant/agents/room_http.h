// What the room agent asks of the service's HTTP API. Requests return at once; their replies
// arrive as signals of the HTTP client's reply object. Today's is the HTTP client itself
// (webmuleRoomHttp); tests hand in a recording one so that no request leaves the process.
#pragma once

#include <QtGlobal>

class RoomHttp {
 public:
  virtual ~RoomHttp() = default;
  // The channel's row, added to the user's recent channels (type 0).
  virtual void getChannelInfoAddRecnetList(quint64 channelId, quint64 userId, int type) = 0;
  virtual void getUserInfo(quint64 userId) = 0;
  virtual void getVideoBg(quint64 channelId) = 0;
  virtual void getChnlActivityInfo(quint64 channelId, quint64 anchorId) = 0;
  virtual void getAnchorPic(quint64 anchorId) = 0;
};

// The process's HTTP client behind the interface.
RoomHttp& webmuleRoomHttp();
