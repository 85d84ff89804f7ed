/*
 * Caches the car catalogue and the red-packet rules for the room views, together with a flag for
 * being in a room. The room agent's answers arrive as signals on the first view thread, are parsed
 * there by room_config and replace a table as a whole. Getters copy the tables out under the same
 * mutex, so callers on other threads see either the old table or the new one. Questions about
 * users, the channel and the anchor are not cached but passed on to the agents.
 */
#include "poolrix/room_common_data_mgr.h"

#include "dorvant/agents/http_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "gearbin/file_path_mgr.h"
#include "poolrix/shared_view_sig_sender.h"
#include "poolrix/view_thread_factory.h"
#include "room_config_documents.h"
#include "webmule/webmule.h"

#include <QFile>
#include <QSet>
#include <QThread>

RoomCommonDataMgr* RoomCommonDataMgr::m_pInstance = nullptr;

namespace {

// Fills in just what the caller left unset, so single collaborators can be replaced. The agents
// may still be null afterwards, which is why their users check. The default download looks up the
// HTTP agent at each call and drops the request when there is none.
RoomCommonDataCollaborators withDefaults(RoomCommonDataCollaborators with) {
  VyClient* client = VyClient::instance();
  if (with.rooms == nullptr) with.rooms = client->getRoomAgent();
  if (with.users == nullptr) with.users = client->getUserInfoAgent();
  if (with.hub == nullptr) with.hub = SharedViewSigSender::instance();
  if (!with.download) {
    with.download = [](const QString& url, const QString& folder) {
      if (HttpAgent* http = VyClient::instance()->getHttpAgent()) http->downLoadFile(url, folder, nullptr);
    };
  }
  return with;
}

}  // namespace

RoomCommonDataMgr* RoomCommonDataMgr::instance() {
  if (m_pInstance == nullptr) m_pInstance = new RoomCommonDataMgr(RoomCommonDataCollaborators());
  return m_pInstance;
}

RoomCommonDataMgr::RoomCommonDataMgr(RoomCommonDataCollaborators collaborators)
    : QObject(nullptr), with_(withDefaults(std::move(collaborators))) {
  static const bool registered = [] {
    qRegisterMetaType<CARCONFIG>("CARCONFIG");
    qRegisterMetaType<SENDREDPACKETCONFIG>("SENDREDPACKETCONFIG");
    return true;
  }();
  Q_UNUSED(registered)
  if (RoomAgent* rooms = with_.rooms) {
    // Connected before the catalogue is requested below, so that its answer finds a listener.
    // These are automatic connections, which pick the thread at each emission: made before the
    // move, they still deliver to the first view thread afterwards.
    connect(rooms, &RoomAgent::sig_onGetCarConfig, this, &RoomCommonDataMgr::slot_onGetCarConfig);
    connect(rooms, &RoomAgent::sig_onGetSendRedPacketConfig, this, &RoomCommonDataMgr::slot_onGetSendRedPacketConfig);
    connect(rooms, &RoomAgent::sig_enterChannelSucced, this, &RoomCommonDataMgr::slot_enterChannelSucced);
  }
  connect(with_.hub, &SharedViewSigSender::sig_exitChannel, this, &RoomCommonDataMgr::slot_exitChannel);
  // The catalogue is asked for once, when the cache is made.
  if (RoomAgent* rooms = with_.rooms) emit rooms->getCarConfig();
  QThread* first = ViewThreadFactory::getFirstThread();
  // Comes last because moveToThread has to be called from the thread the object still belongs to,
  // and it needs an object without a parent. Events already queued for the object move along with
  // it.
  moveToThread(first);
  first->start(QThread::InheritPriority);
}

RoomCommonDataMgr::~RoomCommonDataMgr() = default;

void RoomCommonDataMgr::getCarConfig(QMap<int, CARCONFIG>& out) const {
  QMutexLocker lock(&mutex_);
  out = cars_;
}

void RoomCommonDataMgr::setCarConfig(QMap<int, CARCONFIG>& table) {
  QMutexLocker lock(&mutex_);
  cars_ = table;
}

void RoomCommonDataMgr::getSendRedPacketConfig(QMap<int, SENDREDPACKETCONFIG>& out) const {
  QMutexLocker lock(&mutex_);
  out = redPacketRules_;
}

void RoomCommonDataMgr::setSendRedPacketConfig(QMap<int, SENDREDPACKETCONFIG>& table) {
  QMutexLocker lock(&mutex_);
  redPacketRules_ = table;
}

QString RoomCommonDataMgr::getCarLocalPath(int carId) const {
  QMutexLocker lock(&mutex_);
  // An unknown id yields a default record and so an empty path, the same answer as for a car whose
  // picture was refused.
  return cars_.value(carId).carLocalPath;
}

bool RoomCommonDataMgr::isInRoom() const { return inRoom_.load(); }

void RoomCommonDataMgr::setisInRoom(bool inRoom) { inRoom_.store(inRoom); }

// Without a user agent `out` keeps what the caller put in it, so pass a freshly made record.
void RoomCommonDataMgr::getCurrentUserInfo(SHOW_USER_INFO& out) const {
  if (with_.users != nullptr) with_.users->getCurrentUserInfo(out);
}

void RoomCommonDataMgr::setCurrentUserInfo(SHOW_USER_INFO& info) {
  if (with_.users != nullptr) with_.users->setCurrentUserInfo(info);
}

quint64 RoomCommonDataMgr::getCurrentUserId() const {
  return with_.users != nullptr ? with_.users->getCurrentUserId() : 0;
}

void RoomCommonDataMgr::getCurrentChannelInfo(CHANNEL_INFO& out) const {
  if (with_.rooms != nullptr) with_.rooms->getCurrentChannelInfo(out);
}

void RoomCommonDataMgr::getCurrentAnchorInfo(ANCHOR_INFO& out) const {
  if (with_.rooms != nullptr) with_.rooms->getCurrentAnchorInfo(out);
}

int RoomCommonDataMgr::getCurrentChnlLimit() const {
  return with_.rooms != nullptr ? with_.rooms->getCurrentChnlLimit() : 0;
}

void RoomCommonDataMgr::getUserInfoByID(SHOW_USER_INFO& out, quint64 userId) const {
  if (with_.rooms != nullptr) with_.rooms->getAudienceInfo(out, userId);
}

void RoomCommonDataMgr::slot_onGetCarConfig(QString res, int /*cseq*/, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(ViewThreadFactory::getFirstThread());
  // An error or an unreadable document keeps the table from the last good answer.
  if (err_no != 0) return;
  std::optional<QMap<int, CARCONFIG>> cars = room_config::carTable(res);
  if (!cars) return;
  // Done on the local table before the lock is taken, so that file checks and download requests do
  // not hold up the getters.
  placePictures(*cars);
  QMutexLocker lock(&mutex_);
  cars_ = std::move(*cars);
}

void RoomCommonDataMgr::placePictures(QMap<int, CARCONFIG>& cars) const {
  const QString folder = FilePathMgr::instance()->getUserCarPicPath();
  const QString base = with_.imageBase.isEmpty() ? Webmule::instance()->serverBases().imageServer : with_.imageBase;
  QSet<QString> started;
  const auto place = [&](const QString& serverPath, QString& localPath) {
    const room_config::PictureFile picture = room_config::pictureFile(base, folder, serverPath);
    localPath = picture.localPath;
    // The path is recorded even when the file has yet to arrive, so a reader may be given a path
    // with no file behind it. `started` covers pictures shared within one catalogue: two cars with
    // the same brand picture, not yet on disk, ask for one download.
    if (localPath.isEmpty() || QFile::exists(localPath) || started.contains(localPath)) return;
    started.insert(localPath);
    with_.download(picture.url, folder);
  };
  for (CARCONFIG& car : cars) {
    place(car.carImg, car.carLocalPath);
    place(car.brandImg, car.brandLocalPath);
  }
}

void RoomCommonDataMgr::slot_onGetSendRedPacketConfig(QString res, int /*cseq*/, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(ViewThreadFactory::getFirstThread());
  if (err_no != 0) return;
  std::optional<QMap<int, SENDREDPACKETCONFIG>> rules = room_config::redPacketRules(res);
  if (!rules) return;
  {
    QMutexLocker lock(&mutex_);
    redPacketRules_ = std::move(*rules);
  }
  // Sent after the lock is released and the table stored: a listener called directly on this
  // thread may fetch the rules at once, and that getter takes the same mutex. A failed answer
  // sends nothing.
  emit with_.hub->sig_GetSendRedPacketConfigFinish();
}

void RoomCommonDataMgr::slot_enterChannelSucced(qint64 /*nChannelId*/) {
  VY_ASSERT_THREAD(ViewThreadFactory::getFirstThread());
  // Set when the queued signal is handled on this thread, so isInRoom() can lag briefly behind the
  // agent's announcement.
  inRoom_.store(true);
}

void RoomCommonDataMgr::slot_exitChannel() {
  VY_ASSERT_THREAD(ViewThreadFactory::getFirstThread());
  inRoom_.store(false);
}
