/*
 * Passes each request of the room agent straight to the process-wide Webmule client, which is
 * looked up anew on every call, so no client pointer is kept here.
 */
#include "room_http.h"

#include "webmule/webmule.h"

namespace {

class WebmuleRoomHttp final : public RoomHttp {
 public:
  void getChannelInfoAddRecnetList(quint64 channelId, quint64 userId, int type) override {
    Webmule::instance()->getChannelInfoAddRecnetList(channelId, userId, type);
  }
  void getUserInfo(quint64 userId) override { Webmule::instance()->getUserInfo(userId); }
  void getVideoBg(quint64 channelId) override { Webmule::instance()->getVideoBg(channelId); }
  void getChnlActivityInfo(quint64 channelId, quint64 anchorId) override {
    Webmule::instance()->getChnlActivityInfo(channelId, anchorId);
  }
  void getAnchorPic(quint64 anchorId) override { Webmule::instance()->getAnchorPic(anchorId); }
};

}  // namespace

RoomHttp& webmuleRoomHttp() {
  // Created on the first call and not deleted, so the reference outlives static destruction.
  static WebmuleRoomHttp* http = new WebmuleRoomHttp;
  return *http;
}
