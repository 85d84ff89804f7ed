/*
 * Sends the channel-list requests under the current user's id and hands the replies on as signals.
 * Requests may come from any thread; replies come from HttpResSender and are handled on the
 * agent's own thread. Most replies are passed on signal to signal, while those that need a filter
 * or leave something behind go through a slot. The one piece of state the threads share is the
 * list of collected channel ids, guarded by collectedMutex_: adding and removing change it at
 * once, and each favourites reply replaces it whole.
 */
#include "dorvant/agents/room_manager_agent.h"

#include "agent_thread_mgr.h"
#include "channel_list_http.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "gearbin/logger.h"
#include "shared_types.h"
#include "thread_check.h"
#include "upload_picture.h"
#include "webmule/http_res_sender.h"

#include <QThread>

#include <optional>

namespace {

// Single channel rows: recently visited and own channels.
constexpr int kRecentVisitRow = 0;
// Sent as the request's type by addCreateChannel and compared with the reply's type in
// slot_onGetChannelInfo, so both uses have to keep the same value.
constexpr int kOwnChannelRow = 1;
// Ids written with this many digits or more are not channel ids of the lists.
constexpr int kDroppedIdDigits = 9;

}  // namespace

// Each collaborator left null falls back to the process's own; the user agent's fallback is looked
// up at each use in currentUserId, not here. The object has no parent because Qt refuses to move
// an object that has one to another thread.
RoomManagerAgent::RoomManagerAgent(RoomManagerAgentCollaborators c, QThread* home)
    : QObject(nullptr), http_(c.http != nullptr ? *c.http : webmuleChannelListHttp()), users_(c.users) {
  registerSharedTypes();
  // Connecting before the move is fine: an automatic connection chooses between direct and queued
  // delivery at each emit, by the thread the receiver lives in at that moment.
  initConnect(c.replies != nullptr ? *c.replies : *HttpResSender::instance());
  if (home == nullptr)
    AgentThreadMgr::moveToAgentThread(this);
  else
    moveToThread(home);
}

void RoomManagerAgent::initConnect(HttpResSender& replies) {
  // A queued signal stores copies of its arguments, which Qt can make only for registered types.
  // Without these registrations a reply emitted on another thread would not be delivered.
  qRegisterMetaType<QList<CHANLLISTCELLINFO>>("QList<CHANLLISTCELLINFO>");
  qRegisterMetaType<QVariant>("QVariant");
  qRegisterMetaType<ShortChannelIdInfo>("ShortChannelIdInfo");
  qRegisterMetaType<QList<ChannelManagerInfo>>("QList<ChannelManagerInfo>");
  qRegisterMetaType<QList<MovieDemandInfo>>("QList<MovieDemandInfo>");
  qRegisterMetaType<QList<LiveRecommendInfo>>("QList<LiveRecommendInfo>");
  connect(&replies, &HttpResSender::sig_onGetMyChanlList, this, &RoomManagerAgent::slot_onGetMyChanlList);
  connect(&replies, &HttpResSender::sig_onNotifySetChannelManager, this,
          &RoomManagerAgent::sig_onNotifySetChannelManager);
  // Two receivers of one signal run in the order they were connected. The list is passed on first
  // and its ids are saved second, so a direct listener that calls isCollectChannel still sees the
  // ids from before this reply.
  connect(&replies, &HttpResSender::sig_onGetFavsChnlList, this, &RoomManagerAgent::sig_onGetFavsChnlList);
  connect(&replies, &HttpResSender::sig_onGetFavsChnlList, this, &RoomManagerAgent::slot_SaveFavsChnlList);
  connect(&replies, &HttpResSender::sig_onGetRecentChnlListForIM, this,
          &RoomManagerAgent::sig_onGetRecentChnlListForIM);
  connect(&replies, &HttpResSender::sig_searchChannel, this, &RoomManagerAgent::sig_searchChannel);
  connect(&replies, &HttpResSender::sig_onGetShortChannelIdInfo, this, &RoomManagerAgent::sig_onGetShortChannelIdInfo);
  connect(&replies, &HttpResSender::sig_onGetChannelManagers, this, &RoomManagerAgent::sig_onGetChannelManagers);
  connect(&replies, &HttpResSender::sig_updateChannelCustomPhoto, this,
          &RoomManagerAgent::sig_updateChannelCustomPhoto);
  connect(&replies, &HttpResSender::sig_onGetMovieDemand, this, &RoomManagerAgent::sig_onGetMovieDemand);
  connect(&replies, &HttpResSender::sig_onGetLiveRecommend, this, &RoomManagerAgent::sig_onGetLiveRecommend);
  connect(&replies, &HttpResSender::sig_onGetChannelInfo, this, &RoomManagerAgent::slot_onGetChannelInfo);
}

// Gives 0 when there is no user agent; the requests are then still sent, under id 0.
quint64 RoomManagerAgent::currentUserId() const {
  UserInfoAgent* users = users_ != nullptr ? users_ : VyClient::instance()->getUserInfoAgent();
  return users != nullptr ? users->getCurrentUserId() : 0;
}

// --- Any thread ----------------------------------------------------------------------------

void RoomManagerAgent::getMyChnList() { http_.getMyChannelList(currentUserId()); }
void RoomManagerAgent::getMyCollectList() { http_.getMyFavChannelList(currentUserId()); }
void RoomManagerAgent::getRecentChnlList() { http_.getRecentChnlList(currentUserId()); }
void RoomManagerAgent::getRecentChnlListIM() { http_.getRecentChnlListIM(currentUserId()); }
void RoomManagerAgent::clearRecentChnlList() { http_.clearRecentChnlList(currentUserId()); }

void RoomManagerAgent::removeChnlFromRecent(quint64 channelId) {
  http_.removeChnlFromRecent(currentUserId(), channelId);
}

// The id counts as collected without waiting for an answer. The request is made before the lock is
// taken, so the mutex is not held during the HTTP call.
void RoomManagerAgent::addCollectChannel(quint64 channelId) {
  http_.addCollectChannel(currentUserId(), channelId);
  QMutexLocker lock(&collectedMutex_);
  collected_.append(channelId);
}

void RoomManagerAgent::removeCollectChannel(quint64 channelId) {
  http_.removeCollectChannel(currentUserId(), channelId);
  QMutexLocker lock(&collectedMutex_);
  // An id added twice is stored twice; removeAll drops every copy, so a single removal is enough
  // for isCollectChannel to turn false.
  collected_.removeAll(channelId);
}

void RoomManagerAgent::addCollectCurChannel(CHANNEL_INFO channel) {
  addCollectChannel(channel.channelId);
  // The lock was released when addCollectChannel returned, so a listener may call isCollectChannel
  // from its handler and gets true for this channel.
  emit sig_addCollectCurChannel(channel);
}

void RoomManagerAgent::removeCollectCurChannel(quint64 channelId) {
  removeCollectChannel(channelId);
  emit sig_removeCollectCurChannel(channelId);
}

bool RoomManagerAgent::isCollectChannel(quint64 channelId) const {
  QMutexLocker lock(&collectedMutex_);
  return collected_.contains(channelId);
}

void RoomManagerAgent::addCreateChannel(quint64 channelId) {
  http_.getChannelInfoAddMyChannel(channelId, currentUserId(), kOwnChannelRow);
}

void RoomManagerAgent::modifyChannelRemarkName(quint64 channelId, QString remark) {
  http_.modifyChnRemarkName(currentUserId(), channelId, remark);
}

void RoomManagerAgent::modifyMyCollectRemarkName(quint64 channelId, QString remark) {
  http_.modifyMyCollectRemarkName(currentUserId(), channelId, remark);
}

void RoomManagerAgent::searchChannel(QString text) { http_.searchChannel(1, text); }
void RoomManagerAgent::getShortChanlIdInfo(quint64 channelId) { http_.getShortChanlIdInfo(channelId); }
void RoomManagerAgent::getChannelManagers(quint64 channelId) { http_.getChannelManagers(channelId); }

void RoomManagerAgent::uploadChannelCustomPhoto(quint64 channelId, const QByteArray& picture) {
  // Serves as a check only: the bytes go up as they were chosen, without being encoded again.
  const std::optional<QByteArray> bytes = upload_picture::decodable(picture);
  if (!bytes) {
    Logger::instance()->LogError(
        QStringLiteral("RoomManagerAgent: the picture chosen for channel %1 is no picture (%2 bytes); "
                       "nothing was uploaded")
            .arg(channelId)
            .arg(picture.size()));
    return;
  }
  http_.uploadChannelCustomPhoto(channelId, *bytes);
}

void RoomManagerAgent::uploadChannelSystemIcon(quint64 channelId, int iconIndex) {
  http_.uploadChannelSystemIcon(channelId, iconIndex);
}

void RoomManagerAgent::exitUnion(quint64 unionChannelId) { http_.exitUnion(unionChannelId); }
void RoomManagerAgent::getLiveRecommend() { http_.getLiveRecommend(); }
void RoomManagerAgent::getMovieDemand() { http_.getMovieDemand(); }

// --- Replies, on the agent thread ---------------------------------------------------------------

void RoomManagerAgent::slot_onGetMyChanlList(QList<CHANLLISTCELLINFO> channelList, qulonglong userId) {
  VY_ASSERT_THREAD(thread());
  // UserInfoAgent listens to the same reply and passes on any user's list. Here a list whose user
  // is not the current one is dropped, such as one asked for before the account changed.
  if (userId == currentUserId()) emit sig_onGetMyChanlList(channelList);
}

void RoomManagerAgent::slot_SaveFavsChnlList(QList<CHANLLISTCELLINFO> chnlInfoList) {
  VY_ASSERT_THREAD(thread());
  QList<quint64> ids;
  ids.reserve(chnlInfoList.size());
  for (const CHANLLISTCELLINFO& row : chnlInfoList) ids.append(row.channelId);
  // The ids are collected before locking, so readers wait only for the assignment. The reply
  // replaces the list rather than being merged into it: an id it lacks is no longer collected, and
  // an empty reply clears everything.
  QMutexLocker lock(&collectedMutex_);
  collected_ = ids;
}

void RoomManagerAgent::slot_onGetChannelInfo(CHANLLISTCELLINFO channelInfo, int type) {
  VY_ASSERT_THREAD(thread());
  // Counts decimal digits: 99999999 has eight and passes, 100000000 has nine and is dropped.
  if (QString::number(channelInfo.channelId).size() >= kDroppedIdDigits) return;
  // A type other than these two emits nothing.
  if (type == kRecentVisitRow)
    emit sig_addRecentVisit(channelInfo);
  else if (type == kOwnChannelRow)
    emit sig_addMyChannel(channelInfo);
}

RoomMicAgent::RoomMicAgent(QObject* parent) : QObject(parent) {}
RoomMicAgent::~RoomMicAgent() = default;
