/*
 * Forwards channel-list requests from an agent-facing interface to the process's HTTP client. The
 * concrete class lives in an unnamed namespace, so other code reaches it through the accessor at
 * the end, as a plain interface reference. It holds no state: a call passes its arguments straight
 * on and returns nothing, and the reply comes back elsewhere.
 */
#include "channel_list_http.h"

#include "webmule/webmule.h"

namespace {

class WebmuleChannelListHttp final : public ChannelListHttp {
 public:
  void getMyChannelList(quint64 userId) override { web()->getMyChannelList(userId); }
  void getMyFavChannelList(quint64 userId) override { web()->getMyFavChannelList(userId); }
  void getRecentChnlList(quint64 userId) override { web()->getRecentChnlList(userId); }
  void getRecentChnlListIM(quint64 userId) override { web()->getRecentChnlListIM(userId); }
  void clearRecentChnlList(quint64 userId) override { web()->clearRecentChnlList(userId); }
  void removeChnlFromRecent(quint64 userId, quint64 channelId) override {
    web()->removeChnlFromRecent(userId, channelId);
  }
  void addCollectChannel(quint64 userId, quint64 channelId) override { web()->addCollectChannel(userId, channelId); }
  void removeCollectChannel(quint64 userId, quint64 channelId) override {
    web()->removeCollectChannel(userId, channelId);
  }
  // The channel comes first here, unlike in the neighbouring calls that take a user and a channel.
  // Both ids are quint64, so swapped arguments would compile without a word.
  void getChannelInfoAddMyChannel(quint64 channelId, quint64 userId, int type) override {
    web()->getChannelInfoAddMyChannel(channelId, userId, type);
  }
  void modifyChnRemarkName(quint64 userId, quint64 channelId, const QString& remark) override {
    web()->modifyChnRemarkName(userId, channelId, remark);
  }
  void modifyMyCollectRemarkName(quint64 userId, quint64 channelId, const QString& remark) override {
    web()->modifyMyCollectRemarkName(userId, channelId, remark);
  }
  void searchChannel(int type, const QString& text) override { web()->searchChannel(type, text); }
  void getShortChanlIdInfo(quint64 channelId) override { web()->getShortChanlIdInfo(channelId); }
  void getChannelManagers(quint64 channelId) override { web()->getChannelManagers(channelId); }
  void uploadChannelCustomPhoto(quint64 channelId, const QByteArray& picture) override {
    web()->uploadChannelCustomPhoto(channelId, picture);
  }
  void uploadChannelSystemIcon(quint64 channelId, int iconIndex) override {
    web()->uploadChannelSystemIcon(channelId, iconIndex);
  }
  void exitUnion(quint64 channelId) override { web()->exitUnion(channelId); }
  void getLiveRecommend() override { web()->getLiveRecommend(); }
  void getMovieDemand() override { web()->getMovieDemand(); }

 private:
  // Looked up at each call rather than kept, so this object has no pointer of its own to look
  // after.
  static Webmule* web() { return Webmule::instance(); }
};

}  // namespace

ChannelListHttp& webmuleChannelListHttp() {
  // A local static is built once, on the first call, even when threads race for it. It is never
  // deleted, so the reference stays usable while other statics are being destroyed.
  static WebmuleChannelListHttp* http = new WebmuleChannelListHttp;
  return *http;
}
