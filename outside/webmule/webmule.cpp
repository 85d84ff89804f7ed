/*
 * Turns client calls into HTTP requests and their replies into signals on HttpResSender. A method
 * builds an address from the configured bases, the session token and its own parameters and hands
 * a NetRequest to NetTransfer; the reply comes later to a callback, which reads the body with
 * ReplyParsers and emits the result. Callbacks capture the ids they need by value and never touch
 * the Webmule itself. Its changeable state, bases_ and tokenInfo_, is guarded by mutex_. Some
 * calls report failure by a signal or a code, while others only leave a log line.
 */
#include "webmule/webmule.h"

#include "gearbin/common_fun.h"
#include "gearbin/download_handlers.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/logger.h"
#include "gearbin/net_transfer.h"
#include "reply_parsers.h"
#include "webmule/http_res_sender.h"

#include <QCoreApplication>
#include <QUrlQuery>

namespace {

// Keeps ids unsigned: 18446744073709551615 is written in full, not as -1. Methods with signed ids
// call QString::number directly, since a negative id would wrap to a huge one here.
QString number(quint64 value) { return QString::number(value); }

// Leaves the method at NetRequest's default, so that default has to suit a plain query.
NetRequest get(const QUrl& url) {
  NetRequest request;
  request.url = url;
  return request;
}

// The fields travel apart from the address, which already carries the token when address() added
// one.
NetRequest post(const QUrl& url, const QList<QPair<QString, QString>>& fields) {
  NetRequest request;
  request.method = NetRequest::Method::Post;
  request.url = url;
  request.fields = fields;
  return request;
}

// The parsed answer of a request that arrived. One that arrived but was refused or could not
// be read is logged here, naming the request; failed transfers the transfer logs itself.
template <typename Parse>
auto answerOf(const NetReply& reply, Parse parse, const char* what) -> decltype(parse(reply.body)) {
  // Callers get the same empty optional for a failed transfer and for an unreadable answer. One
  // that must tell them apart looks at the reply again, as editGroupHeadPic does through
  // failureCode.
  if (!reply.ok) return std::nullopt;
  auto parsed = parse(reply.body);
  if (!parsed)
    Logger::instance()->LogError(
        QStringLiteral("Webmule: the answer to %1 was refused or not understood").arg(QLatin1String(what)));
  return parsed;
}

// Hears one anchor picture's download and tells of the picture; then goes.
class AnchorPictureDownload : public HttpDownLoadInterface {
 public:
  explicit AnchorPictureDownload(quint64 anchorId) : anchorId_(anchorId) {}
  void onDownLoadFinished(bool success, const QString& path) override {
    if (success)
      emit HttpResSender::instance()->sig_onGetAnchorPic(static_cast<qint64>(anchorId_), path);
    else
      Logger::instance()->LogError(QStringLiteral("Webmule: anchor %1's picture was not downloaded").arg(anchorId_));
    // getAnchorPic keeps no pointer to this object, so it has to free itself. deleteLater puts
    // that off to the event loop, because the caller is still inside one of its methods here.
    deleteLater();
  }

 private:
  const quint64 anchorId_;
};

// Why an upload gave no usable answer: the HTTP status, or -1 when none arrived or the answer
// was refused or not understood.
qint64 failureCode(const NetReply& reply) { return !reply.ok && reply.status ? reply.status : -1; }

}  // namespace

// Made on first use, which C++ keeps to one thread at a time, and never deleted, so the pointer
// stays valid until the process ends.
Webmule* Webmule::instance() {
  static Webmule* client = new Webmule;
  return client;
}

// Bare picture names are fetched from the image server the settings name.
Webmule::Webmule() : bases_(ServerBases::installed()) {
  // Asked for here so that the sender exists before a network callback needs it; a QObject belongs
  // to the thread that creates it.
  HttpResSender::instance();
  CommonFun::setImageServerBase(bases_.imageServer);
}

// Affects later requests only, since those already sent hold finished addresses. The image base is
// passed on under the same lock, so two callers cannot leave it out of step with bases_.
void Webmule::setServerBases(const ServerBases& bases) {
  QMutexLocker lock(&mutex_);
  bases_ = bases;
  CommonFun::setImageServerBase(bases_.imageServer);
}

ServerBases Webmule::serverBases() const {
  QMutexLocker lock(&mutex_);
  return bases_;
}

// Expects ready query text such as "token=abc&device=6&" with its values already percent-encoded,
// because address() appends it unchanged. An empty string makes later requests go without a token.
void Webmule::setTokenInfo(const QString& tokenInfo) {
  QMutexLocker lock(&mutex_);
  tokenInfo_ = tokenInfo;
}

// Builds the endpoint's address, then adds the token text and last the call's own parameters. Pass
// withToken as false to leave the session out, as getLogIp and getMediaSrvIp do.
QUrl Webmule::address(Endpoint endpoint, const Params& params, bool withToken) const {
  QString text;
  {
    // The lock covers just the reading of bases_ and tokenInfo_; the URL work below uses the local
    // text.
    QMutexLocker lock(&mutex_);
    text = endpointUrl(bases_, endpoint);
    if (withToken && !tokenInfo_.isEmpty()) {
      // An endpoint may bring its own query, in which case no second question mark is added.
      if (!text.contains(QLatin1Char('?'))) text += QLatin1Char('?');
      text += tokenInfo_;
    }
  }
  QUrl url(text);
  // Starts from the query already in the text, because setQuery replaces the whole query and an
  // empty start would drop the token. Escapes stay escapes here: a token holding %26 remains one
  // item.
  QUrlQuery query(url);
  // addQueryItem appends without replacing, so a parameter named like an item of the token text
  // would be sent twice.
  for (const auto& param : params) query.addQueryItem(param.first, param.second);
  url.setQuery(query);
  return url;
}

// Ends in one of two signals: a failed transfer and an unreadable address both count as failure,
// so a waiting caller hears something either way.
void Webmule::getLogIp() {
  NetTransfer::instance()->send(get(address(Endpoint::BalanceServer, {}, false)), [](const NetReply& reply) {
    const auto found = reply.ok ? ReplyParsers::serverAddress(reply.body) : std::nullopt;
    if (found)
      emit HttpResSender::instance()->sig_LoginNetInfo(found->host, found->port);
    else
      emit HttpResSender::instance()->sig_GetLoginNetFail();
  });
}

// Follows the same pattern as getLogIp, with its own endpoint and its own pair of signals.
void Webmule::getMediaSrvIp() {
  NetTransfer::instance()->send(get(address(Endpoint::MediaServer, {}, false)), [](const NetReply& reply) {
    const auto found = reply.ok ? ReplyParsers::serverAddress(reply.body) : std::nullopt;
    if (found)
      emit HttpResSender::instance()->sig_mediaServerInfo(found->host, found->port);
    else
      emit HttpResSender::instance()->sig_getAVServerInfoFail();
  });
}

void Webmule::checkVersion(bool isShowHint) {
  // The version is used twice: the server gets it in the query, and updateInfo gets it again when
  // the reply is read.
  const QString current = QCoreApplication::applicationVersion();
  const QUrl url = address(Endpoint::LastVersion, {{QStringLiteral("version"), current}});
  NetTransfer::instance()->send(get(url), [isShowHint, current](const NetReply& reply) {
    const auto info = reply.ok ? ReplyParsers::updateInfo(reply.body, current) : std::nullopt;
    // A failed check, an unreadable answer and an answer without an update all lead to the login
    // window, so an unreachable server does not stop the user from getting there.
    if (info && info->bNeedUpdate) {
      UpdateInfoDef offered = *info;
      // The server knows nothing of this flag; it is filled in from the caller's argument.
      offered.bShowHint = isShowHint;
      emit HttpResSender::instance()->updateSoft(offered);
    } else {
      emit HttpResSender::instance()->sig_showLoginWindow(isShowHint);
    }
  });
}

void Webmule::getLiveNiticeAnchorList(int type, qint64 userId) {
  const QUrl url = address(Endpoint::AnchorFollows, {{QStringLiteral("type"), QString::number(type)},
                                                     {QStringLiteral("userid"), QString::number(userId)}});
  NetTransfer::instance()->send(get(url), [](const NetReply& reply) {
    // An optional holding an empty list still counts as an answer, so the signal goes out and a
    // receiver can clear its view. A failure sends no signal.
    if (const auto ids = answerOf(reply, ReplyParsers::idList, "the followed anchors"))
      emit HttpResSender::instance()->sig_onGetLiveNoticeList(*ids);
  });
}

// The outcome goes to the handler, not to HttpResSender. The return value tells only how the start
// went: a refused save name gives -1, and the handler still hears of the failure.
int Webmule::downLoadFile(const QString& url, const QString& localPath, HttpDownLoadInterface* handler) {
  return NetTransfer::instance()->download(url, localPath, handler);
}

void Webmule::getUserInfo(quint64 userId) {
  const QUrl url = address(Endpoint::UserInfo, {{QStringLiteral("userid"), number(userId)}});
  NetTransfer::instance()->send(get(url), [](const NetReply& reply) {
    // The body is passed on unparsed, so an error object inside a successful HTTP reply reaches
    // the receivers too, and they have to read it themselves. A failed transfer sends no signal.
    if (reply.ok) emit HttpResSender::instance()->sig_onGetUserVcard(QString::fromUtf8(reply.body));
  });
}

void Webmule::getProvince() {
  NetTransfer::instance()->send(get(address(Endpoint::Province, {})), [](const NetReply& reply) {
    if (const auto names = answerOf(reply, ReplyParsers::codeNames, "the provinces"))
      emit HttpResSender::instance()->sig_onGetProvince(*names);
  });
}

void Webmule::getCity(int provinceCode) {
  const QUrl url = address(Endpoint::City, {{QStringLiteral("province"), QString::number(provinceCode)}});
  NetTransfer::instance()->send(get(url), [](const NetReply& reply) {
    if (const auto names = answerOf(reply, ReplyParsers::codeNames, "the cities"))
      emit HttpResSender::instance()->sig_onGetCity(*names);
  });
}

void Webmule::getMyChannelList(quint64 userId) {
  const QUrl url = address(Endpoint::MyChannels, {{QStringLiteral("userid"), number(userId)}});
  // The user id is captured because the signal must say whose channels these are, and replies for
  // different users may arrive in another order than they were asked for.
  NetTransfer::instance()->send(get(url), [userId](const NetReply& reply) {
    if (const auto rows = answerOf(reply, ReplyParsers::channelRows, "the user's channels"))
      emit HttpResSender::instance()->sig_onGetMyChanlList(*rows, userId);
  });
}

void Webmule::editSimpleUserInfo(quint64 userId, const QString& nickName, const QString& signature) {
  const Params fields{{QStringLiteral("userid"), number(userId)},
                      {QStringLiteral("nickName"), nickName},
                      {QStringLiteral("sign"), signature}};
  NetTransfer::instance()->send(post(address(Endpoint::UserModifyInfo, {}), fields), [userId](const NetReply& reply) {
    // A successful HTTP status is not enough: the body must also be a success object, or the edit
    // counts as failed.
    if (reply.ok && ReplyParsers::successObject(reply.body))
      emit HttpResSender::instance()->sig_onEditSimpleUserInfo();
    else
      emit HttpResSender::instance()->sig_onEditSimpleUserInfoFail(userId);
  });
}

void Webmule::editUserInfo(const SHOW_USER_INFO& info) {
  // Copied out now, because info is only a reference and may be gone when the reply arrives.
  const quint64 userId = info.userId;
  // The whole record is sent, not just what changed, so the caller must fill in every field; one
  // left at its default goes to the server as well.
  const Params fields{{QStringLiteral("userid"), number(userId)},
                      {QStringLiteral("nickName"), info.nickName},
                      {QStringLiteral("sign"), info.sign},
                      {QStringLiteral("sex"), QString::number(info.gender)},
                      {QStringLiteral("age"), QString::number(info.age)},
                      {QStringLiteral("birthday"), info.birthday},
                      {QStringLiteral("constellation"), QString::number(info.constellation)},
                      {QStringLiteral("zodiac"), QString::number(info.zodiac)},
                      {QStringLiteral("province"), QString::number(info.province)},
                      {QStringLiteral("city"), QString::number(info.city)},
                      {QStringLiteral("explain"), info.explain}};
  NetTransfer::instance()->send(post(address(Endpoint::UserModifyInfo, {}), fields), [userId](const NetReply& reply) {
    if (reply.ok && ReplyParsers::successObject(reply.body))
      emit HttpResSender::instance()->sig_onEditUserInfo(userId);
    else
      emit HttpResSender::instance()->sig_onEditUserInfoFail(userId);
  });
}

void Webmule::uploadUserPhoto(quint64 userId, int iconIndex, const QByteArray& picture) {
  NetRequest request =
      post(address(Endpoint::UserUploadPhoto, {}),
           {{QStringLiteral("userid"), number(userId)}, {QStringLiteral("icon"), QString::number(iconIndex)}});
  // The picture may be empty, in which case the icon index alone tells the server what to use. The
  // bytes go from memory here, while postFile gives a path.
  request.uploadBytes = picture;
  request.uploadName = QStringLiteral("head.png");
  NetTransfer::instance()->send(request, [userId](const NetReply& reply) {
    // Success needs a picName in the answer; a reply without one is reported as a failed upload.
    if (const auto name = reply.ok ? ReplyParsers::textMember(reply.body, "picName") : std::nullopt)
      emit HttpResSender::instance()->sig_onUploadUserImage(*name, userId);
    else
      emit HttpResSender::instance()->sig_onUploadUserImageFail(userId);
  });
}

void Webmule::getChnlActivityInfo(quint64 channelId, quint64 anchorId) {
  const QUrl url = address(Endpoint::ChannelActivity, {{QStringLiteral("channelid"), number(channelId)},
                                                       {QStringLiteral("anchorid"), number(anchorId)}});
  NetTransfer::instance()->send(get(url), [](const NetReply& reply) {
    if (reply.ok) emit HttpResSender::instance()->sig_getChnlActivityInfo(QString::fromUtf8(reply.body));
  });
}

// Does the work for the two public methods below. The type goes to the server and also comes back
// in the signal, where it lets the receiver tell what the row was asked for.
void Webmule::channelRow(quint64 channelId, quint64 userId, int type) {
  const QUrl url = address(Endpoint::ChannelInfo, {{QStringLiteral("channelid"), number(channelId)},
                                                   {QStringLiteral("userid"), number(userId)},
                                                   {QStringLiteral("type"), QString::number(type)}});
  NetTransfer::instance()->send(get(url), [type](const NetReply& reply) {
    if (const auto row = answerOf(reply, ReplyParsers::channelRow, "a channel's row"))
      emit HttpResSender::instance()->sig_onGetChannelInfo(*row, type);
  });
}

void Webmule::getChannelInfoAddRecnetList(quint64 channelId, quint64 userId, int type) {
  channelRow(channelId, userId, type);
}

// Sends the same request as getChannelInfoAddRecnetList and answers with the same signal, so only
// the type the caller passes sets the two apart.
void Webmule::getChannelInfoAddMyChannel(quint64 channelId, quint64 userId, int type) {
  channelRow(channelId, userId, type);
}

void Webmule::getVideoBg(quint64 channelId) {
  const QUrl url = address(Endpoint::VideoBackground, {{QStringLiteral("channelid"), number(channelId)}});
  NetTransfer::instance()->send(get(url), [](const NetReply& reply) {
    // The signal carries a QVariant, so receivers must take out the same list type that was put in
    // here.
    if (const auto names = answerOf(reply, ReplyParsers::textList, "the video backgrounds"))
      emit HttpResSender::instance()->sig_updateVideoBackPics(QVariant::fromValue(*names));
  });
}

// Works in two steps: the first reply names the picture, then a download fetches it and
// AnchorPictureDownload emits the signal. If either step fails there is only a log line, so
// callers must not wait for an answer.
void Webmule::getAnchorPic(quint64 anchorId) {
  const QUrl url = address(Endpoint::AnchorImage, {{QStringLiteral("anchorid"), number(anchorId)}});
  NetTransfer::instance()->send(get(url), [anchorId](const NetReply& reply) {
    // answerOf calls its parser with the body alone, so this lambda supplies the member name.
    const auto picture = [](const QByteArray& body) { return ReplyParsers::textMember(body, "pic"); };
    const auto name = answerOf(reply, picture, "an anchor's picture");
    if (!name) return;
    // A bare name on the image server or a full address; anything else is refused.
    const QString pictureUrl = CommonFun::pictureAddress(*name);
    if (pictureUrl.isEmpty()) {
      Logger::instance()->LogError(QStringLiteral("Webmule: anchor %1's picture has no usable address").arg(anchorId));
      return;
    }
    // Made on the network thread, where it hears the download's end.
    NetTransfer::instance()->download(pictureUrl, FilePathMgr::instance()->getUserAnchorPicPath(),
                                      new AnchorPictureDownload(anchorId));
  });
}

void Webmule::getGlobalGiftConfig() {
  NetTransfer::instance()->send(get(address(Endpoint::GiftCar, {})), [](const NetReply& reply) {
    // The gifts are read with the same parser as provinces and cities, so they too arrive as names
    // keyed by code.
    if (const auto gifts = answerOf(reply, ReplyParsers::codeNames, "the gift configuration"))
      emit HttpResSender::instance()->sig_onGetglobalGiftConfig(*gifts);
  });
}

// For requests whose answer holds nothing the client uses: success is silent and failure is only
// logged. The callback keeps the bare pointer what, so pass a string literal or other text that
// outlives the reply.
void Webmule::sendForEffect(Endpoint endpoint, const Params& params, const char* what) {
  NetTransfer::instance()->send(get(address(endpoint, params)), [what](const NetReply& reply) {
    if (!reply.ok || !ReplyParsers::successObject(reply.body))
      Logger::instance()->LogError(QStringLiteral("Webmule: %1 was not taken").arg(QLatin1String(what)));
  });
}

void Webmule::getMyFavChannelList(quint64 userId) {
  const QUrl url = address(Endpoint::FavChannels, {{QStringLiteral("userid"), number(userId)}});
  NetTransfer::instance()->send(get(url), [](const NetReply& reply) {
    if (const auto rows = answerOf(reply, ReplyParsers::channelRows, "the favourite channels"))
      emit HttpResSender::instance()->sig_onGetFavsChnlList(*rows);
  });
}

void Webmule::getRecentChnlListIM(quint64 userId) {
  const QUrl url = address(Endpoint::ChannelHistory, {{QStringLiteral("userid"), number(userId)}});
  // Unlike getRecentChnlList, which asks the same endpoint with the same parameter, this one hands
  // the rows to the receivers.
  NetTransfer::instance()->send(get(url), [](const NetReply& reply) {
    if (const auto rows = answerOf(reply, ReplyParsers::channelRows, "the recent channels"))
      emit HttpResSender::instance()->sig_onGetRecentChnlListForIM(*rows);
  });
}

void Webmule::searchChannel(int type, const QString& text) {
  const QUrl url = address(Endpoint::SearchChannel,
                           {{QStringLiteral("type"), QString::number(type)}, {QStringLiteral("key"), text}});
  NetTransfer::instance()->send(get(url), [](const NetReply& reply) {
    if (const auto rows = answerOf(reply, ReplyParsers::channelRows, "a channel search"))
      emit HttpResSender::instance()->sig_searchChannel(*rows);
  });
}

void Webmule::getShortChanlIdInfo(quint64 channelId) {
  const QUrl url = address(Endpoint::SearchChannelInfo, {{QStringLiteral("channelid"), number(channelId)}});
  NetTransfer::instance()->send(get(url), [](const NetReply& reply) {
    if (const auto info = answerOf(reply, ReplyParsers::shortChannelId, "a channel's short id"))
      emit HttpResSender::instance()->sig_onGetShortChannelIdInfo(*info);
  });
}

void Webmule::getChannelManagers(quint64 channelId) {
  const QUrl url = address(Endpoint::ChannelManagers, {{QStringLiteral("channelid"), number(channelId)}});
  // The channel id is captured for the signal, so a receiver can match the managers to the channel
  // it asked about.
  NetTransfer::instance()->send(get(url), [channelId](const NetReply& reply) {
    if (const auto managers = answerOf(reply, ReplyParsers::channelManagers, "a channel's managers"))
      emit HttpResSender::instance()->sig_onGetChannelManagers(*managers, channelId);
  });
}

void Webmule::uploadChannelCustomPhoto(quint64 channelId, const QByteArray& picture) {
  NetRequest request =
      post(address(Endpoint::ChannelUploadPhoto, {}), {{QStringLiteral("channelid"), number(channelId)}});
  request.uploadBytes = picture;
  request.uploadName = QStringLiteral("channel.png");
  NetTransfer::instance()->send(request, [channelId](const NetReply& reply) {
    const auto picName = [](const QByteArray& body) { return ReplyParsers::textMember(body, "picName"); };
    // There is no failure signal here, unlike for uploadUserPhoto; a failed upload leaves only a
    // log line.
    if (const auto name = answerOf(reply, picName, "a channel picture"))
      emit HttpResSender::instance()->sig_updateChannelCustomPhoto(channelId, *name);
  });
}

void Webmule::getMovieDemand() {
  NetTransfer::instance()->send(get(address(Endpoint::DemandExcellent, {})), [](const NetReply& reply) {
    if (const auto movies = answerOf(reply, ReplyParsers::movieDemands, "the shows on demand"))
      emit HttpResSender::instance()->sig_onGetMovieDemand(*movies);
  });
}

void Webmule::getLiveRecommend() {
  NetTransfer::instance()->send(get(address(Endpoint::IndexRoom, {})), [](const NetReply& reply) {
    if (const auto shows = answerOf(reply, ReplyParsers::liveRecommends, "the recommended shows"))
      emit HttpResSender::instance()->sig_onGetLiveRecommend(*shows);
  });
}

void Webmule::getAnchorRank() {
  NetTransfer::instance()->send(get(address(Endpoint::AnchorRankList, {})), [](const NetReply& reply) {
    if (const auto rows = answerOf(reply, ReplyParsers::anchorRanks, "the anchor ranking"))
      emit HttpResSender::instance()->sig_onGetAnchorRank(*rows);
  });
}

void Webmule::getRichRank() {
  NetTransfer::instance()->send(get(address(Endpoint::RichRankList, {})), [](const NetReply& reply) {
    if (const auto rows = answerOf(reply, ReplyParsers::richRanks, "the rich ranking"))
      emit HttpResSender::instance()->sig_onGetRichRank(*rows);
  });
}

void Webmule::getShareLive(quint64 channelId, quint64 anchorId) {
  const QUrl url = address(Endpoint::ShareUrl, {{QStringLiteral("channelid"), number(channelId)},
                                                {QStringLiteral("anchorid"), number(anchorId)}});
  NetTransfer::instance()->send(get(url), [](const NetReply& reply) {
    // Forwarded as raw text like the reply in getUserInfo, so the receiver has to interpret it.
    if (reply.ok) emit HttpResSender::instance()->sig_getShareLive(QString::fromUtf8(reply.body));
  });
}

void Webmule::getPopularAnchor() {
  NetTransfer::instance()->send(get(address(Endpoint::PopularAnchor, {})), [](const NetReply& reply) {
    if (const auto anchors = answerOf(reply, ReplyParsers::popularAnchors, "the popular anchors"))
      emit HttpResSender::instance()->sig_onGetPopularAnchor(*anchors);
  });
}

void Webmule::getPopularUser() { sendForEffect(Endpoint::PopularUser, {}, "the popular users"); }

// The rows in the answer are dropped after the success check. A caller that needs them uses
// getRecentChnlListIM.
void Webmule::getRecentChnlList(quint64 userId) {
  sendForEffect(Endpoint::ChannelHistory, {{QStringLiteral("userid"), number(userId)}}, "the recent channels");
}

void Webmule::clearRecentChnlList(quint64 userId) {
  // The op item is what turns a reading of the history into a change of it. No signal follows, so
  // a caller that wants the new list has to ask for it again.
  sendForEffect(Endpoint::ChannelHistory, {{QStringLiteral("userid"), number(userId)}, {QStringLiteral("op"), "clear"}},
                "clearing the recent channels");
}

// Takes one channel out of the history by its id, where clearRecentChnlList sends no channel and
// so covers the whole list.
void Webmule::removeChnlFromRecent(quint64 userId, quint64 channelId) {
  sendForEffect(Endpoint::ChannelHistory,
                {{QStringLiteral("userid"), number(userId)},
                 {QStringLiteral("channelid"), number(channelId)},
                 {QStringLiteral("op"), "remove"}},
                "removing a recent channel");
}

// Changes go to ChannelFav with an op, while getMyFavChannelList reads from FavChannels; the two
// endpoints are not interchangeable.
void Webmule::addCollectChannel(quint64 userId, quint64 channelId) {
  sendForEffect(Endpoint::ChannelFav,
                {{QStringLiteral("userid"), number(userId)},
                 {QStringLiteral("channelid"), number(channelId)},
                 {QStringLiteral("op"), "add"}},
                "a new favourite");
}

void Webmule::removeCollectChannel(quint64 userId, quint64 channelId) {
  sendForEffect(Endpoint::ChannelFav,
                {{QStringLiteral("userid"), number(userId)},
                 {QStringLiteral("channelid"), number(channelId)},
                 {QStringLiteral("op"), "remove"}},
                "removing a favourite");
}

// Shares its endpoint with modifyMyCollectRemarkName. The kind decides which remark is meant,
// "mine" here and "fav" there, so swapping them would change the other one.
void Webmule::modifyChnRemarkName(quint64 userId, quint64 channelId, const QString& remark) {
  sendForEffect(Endpoint::ChannelModifyRemark,
                {{QStringLiteral("userid"), number(userId)},
                 {QStringLiteral("channelid"), number(channelId)},
                 {QStringLiteral("remark"), remark},
                 {QStringLiteral("kind"), "mine"}},
                "a channel's remark");
}

void Webmule::modifyMyCollectRemarkName(quint64 userId, quint64 channelId, const QString& remark) {
  sendForEffect(Endpoint::ChannelModifyRemark,
                {{QStringLiteral("userid"), number(userId)},
                 {QStringLiteral("channelid"), number(channelId)},
                 {QStringLiteral("remark"), remark},
                 {QStringLiteral("kind"), "fav"}},
                "a favourite's remark");
}

// Picks a ready-made icon by index and sends no bytes; a picture of the user's own goes through
// uploadChannelCustomPhoto to another endpoint.
void Webmule::uploadChannelSystemIcon(quint64 channelId, int iconIndex) {
  sendForEffect(
      Endpoint::ChannelModifyPhoto,
      {{QStringLiteral("channelid"), number(channelId)}, {QStringLiteral("icon"), QString::number(iconIndex)}},
      "a channel's icon");
}

// Only the channel is named, so the token text added by address() is all that can tell the server
// who is leaving.
void Webmule::exitUnion(quint64 channelId) {
  sendForEffect(Endpoint::ExitChannel, {{QStringLiteral("channelid"), number(channelId)}}, "leaving a union");
}

void Webmule::requestStartLive(quint64 channelId, int type) {
  const QUrl url = address(Endpoint::MobileStartLive, {{QStringLiteral("channelid"), number(channelId)},
                                                       {QStringLiteral("type"), QString::number(type)}});
  NetTransfer::instance()->send(get(url), [](const NetReply& reply) {
    // The signal is emitted in every case, with false for a failed transfer as well as for a
    // refusal, so a caller can rely on one answer for each reply.
    const bool taken = reply.ok && ReplyParsers::taken(reply.body);
    // Logged only when the reply arrived, because a failed transfer has already been logged by the
    // transfer itself.
    if (reply.ok && !taken) Logger::instance()->LogError(QStringLiteral("Webmule: starting a show was not taken"));
    emit HttpResSender::instance()->sig_startlive(taken);
  });
}

void Webmule::reportAnchor(quint64 channelId, quint64 reporterId, quint64 reportedId, int reportType,
                           const QByteArray& evidence, int flag) {
  NetRequest request = post(address(Endpoint::CommonDump, {}), {{QStringLiteral("channelid"), number(channelId)},
                                                                {QStringLiteral("reporter"), number(reporterId)},
                                                                {QStringLiteral("reported"), number(reportedId)},
                                                                {QStringLiteral("type"), QString::number(reportType)},
                                                                {QStringLiteral("flag"), QString::number(flag)}});
  request.uploadBytes = evidence;
  request.uploadName = QStringLiteral("evidence.png");
  // The outcome is not signalled: whoever sends a report learns nothing of a failure, which is
  // only logged.
  NetTransfer::instance()->send(request, [](const NetReply& reply) {
    if (!reply.ok || !ReplyParsers::successObject(reply.body))
      Logger::instance()->LogError(QStringLiteral("Webmule: a report was not taken"));
  });
}

void Webmule::postIMPeerPicFile(const QString& path, qint64 senderId, qint64 receiverId) {
  postFile(UploadKind::PeerPicture, path, senderId, receiverId);
}

void Webmule::postIMPeerAudioFile(const QString& path, qint64 senderId, qint64 receiverId) {
  postFile(UploadKind::PeerAudio, path, senderId, receiverId);
}

void Webmule::postIMGroupPicFile(const QString& path, qint64 userId, qint64 groupId) {
  postFile(UploadKind::GroupPicture, path, userId, groupId);
}

void Webmule::postIMGroupAudioFile(const QString& path, qint64 userId, qint64 groupId) {
  postFile(UploadKind::GroupAudio, path, userId, groupId);
}

// Shared by the four chat uploads. The kind sets the name of the target field and the signal that
// answers, and each reply leads to exactly one signal.
void Webmule::postFile(UploadKind kind, const QString& path, qint64 senderId, qint64 targetId) {
  // For a group the target goes out as groupid, as in groupid=33, and for a single receiver as
  // peerid, as in peerid=22.
  const bool group = kind == UploadKind::GroupPicture || kind == UploadKind::GroupAudio;
  NetRequest request =
      post(address(Endpoint::FileUpload, {}),
           {{QStringLiteral("userid"), QString::number(senderId)},
            {group ? QStringLiteral("groupid") : QStringLiteral("peerid"), QString::number(targetId)}});
  // Only the path is set, so the file has to stay in place until the transfer has read it. A file
  // that cannot be read comes back as a failed reply without a status.
  request.uploadPath = path;
  NetTransfer::instance()->send(request, [kind, path, targetId](const NetReply& reply) {
    const auto netName = reply.ok ? ReplyParsers::textMember(reply.body, "filename") : std::nullopt;
    const QString net = netName.value_or(QString());
    // The code is 0 exactly when the answer names the stored file. A server error gives its
    // status, such as 500, and a missing local file gives -1; in both cases net is empty.
    const qint64 code = netName ? 0 : failureCode(reply);
    HttpResSender* sender = HttpResSender::instance();
    // There is no default branch, so a new UploadKind needs its own case here or its answer would
    // be dropped without a signal.
    switch (kind) {
      case UploadKind::PeerPicture: emit sender->signal_postIMPeerPicFileResponse(path, net, targetId, code); break;
      case UploadKind::PeerAudio: emit sender->signal_postIMPeerAudioFileResponse(path, net, targetId, code); break;
      case UploadKind::GroupPicture: emit sender->signal_postIMGroupPicFileResponse(path, net, targetId, code); break;
      case UploadKind::GroupAudio: emit sender->signal_postIMGroupAudioFileResponse(path, net, targetId, code); break;
    }
  });
}

void Webmule::editGroupHeadPic(quint64 userId, quint64 groupId, const QByteArray& picture) {
  NetRequest request = post(address(Endpoint::AllUpload, {}),
                            {{QStringLiteral("userid"), number(userId)}, {QStringLiteral("groupid"), number(groupId)}});
  request.uploadBytes = picture;
  request.uploadName = QStringLiteral("group.png");
  NetTransfer::instance()->send(request, [groupId](const NetReply& reply) {
    // Inside the callback this name hides Webmule::address; it only fits textMember to the
    // one-argument parser answerOf expects.
    const auto address = [](const QByteArray& body) { return ReplyParsers::textMember(body, "url"); };
    // An unreadable answer is logged by answerOf and then also signalled with -1, while a failed
    // transfer is signalled with its status, such as 404. The group id comes from the capture in
    // both outcomes.
    if (const auto url = answerOf(reply, address, "a group head picture"))
      emit HttpResSender::instance()->sig_onEditGroupHeadPic(groupId, *url);
    else
      emit HttpResSender::instance()->sig_onEditGroupHeadPicFail(groupId, failureCode(reply));
  });
}
