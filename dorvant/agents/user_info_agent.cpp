/*
 * Keeps the current user's id and card under mutex_, sends profile requests through Webmule and
 * turns the answers into signals on the agent's thread. An edit is written into the stored card
 * before its request goes; when it is refused, the card is read again so that the server's values
 * replace it. A card that arrives is parsed, stored if it is the current user's, announced, and
 * followed by the download of its head picture. Requests and signals go out with the mutex
 * released, so a receiver may call the getters.
 */
#include "dorvant/agents/user_info_agent.h"

#include "agent_thread_mgr.h"
#include "db_manager.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/vy_client.h"
#include "gearbin/common_fun.h"
#include "gearbin/download_handlers.h"
#include "gearbin/logger.h"
#include "shared_types.h"
#include "system_db_mgr.h"
#include "thread_check.h"
#include "upload_picture.h"
#include "user_card.h"
#include "webmule/http_res_sender.h"
#include "webmule/webmule.h"

#include <QDate>
#include <QThread>

#include <optional>

namespace {

// Used for the current user only: both callers compare the id first.
void rememberHeadPicture(const QString& url, quint64 userId) {
  DBManager::instance()->getSystemDB()->loginRecordTable()->updateUserImage(url, userId);
}

}  // namespace

UserInfoAgent::UserInfoAgent(QThread* home, RoomAgent* rooms) : QObject(nullptr), rooms_(rooms) {
  registerSharedTypes();
  if (home == nullptr)
    AgentThreadMgr::moveToAgentThread(this);
  else
    moveToThread(home);
  // Connected after the move, so that replies find the agent already on its home thread, as the
  // thread checks in the slots demand.
  initConnect();
}

UserInfoAgent::~UserInfoAgent() = default;

void UserInfoAgent::initConnect() {
  HttpResSender* replies = HttpResSender::instance();
  connect(replies, &HttpResSender::sig_onEditSimpleUserInfo, this, &UserInfoAgent::slot_onEditSimpleUserInfo);
  connect(replies, &HttpResSender::sig_onEditUserInfo, this, &UserInfoAgent::slot_onEditUserInfo);
  connect(replies, &HttpResSender::sig_onGetUserVcard, this, &UserInfoAgent::slot_onGetUserVcard);
  connect(replies, &HttpResSender::sig_onGetProvince, this, &UserInfoAgent::slot_onGetProvince);
  connect(replies, &HttpResSender::sig_onGetCity, this, &UserInfoAgent::slot_onGetCity);
  connect(replies, &HttpResSender::sig_onGetMyChanlList, this, &UserInfoAgent::slot_onGetMyChanlList);
  connect(replies, &HttpResSender::sig_onUploadUserImage, this, &UserInfoAgent::slot_onUploadUserImage);
  // Both kinds of edit share one failure slot, because the remedy is the same: read the card
  // again.
  connect(replies, &HttpResSender::sig_onEditSimpleUserInfoFail, this, &UserInfoAgent::slot_onEditFailed);
  connect(replies, &HttpResSender::sig_onEditUserInfoFail, this, &UserInfoAgent::slot_onEditFailed);
  connect(replies, &HttpResSender::sig_onUploadUserImageFail, this, &UserInfoAgent::slot_onUploadUserImageFail);
}

// The agent handed to the constructor wins over the client's. The result may be null, which
// slot_onGetUserVcard allows for.
RoomAgent* UserInfoAgent::rooms() const { return rooms_ != nullptr ? rooms_ : VyClient::instance()->getRoomAgent(); }

// --- The current user ---------------------------------------------------------------------

quint64 UserInfoAgent::getCurrentUserId() const {
  QMutexLocker lock(&mutex_);
  return currentUserId_;
}

void UserInfoAgent::setCurrentUserId(quint64 userId) {
  QMutexLocker lock(&mutex_);
  currentUserId_ = userId;
}

void UserInfoAgent::getCurrentUserInfo(SHOW_USER_INFO& out) const {
  QMutexLocker lock(&mutex_);
  out = currentUser_;
}

// Replaces the card but not currentUserId_, which is set separately; whether an arriving card is
// the user's own is decided by that id.
void UserInfoAgent::setCurrentUserInfo(const SHOW_USER_INFO& info) {
  QMutexLocker lock(&mutex_);
  currentUser_ = info;
}

// Changes the one field under the lock. Reading the card, altering it and setting it back would
// lose a change made by another thread in between.
void UserInfoAgent::setCurrentUserNobleLevel(int nobleLevel) {
  QMutexLocker lock(&mutex_);
  currentUser_.nobleLevel = nobleLevel;
}

GenderType UserInfoAgent::getCurrentUserGender() const {
  QMutexLocker lock(&mutex_);
  // Every value other than male is reported as GenderOther, including that of a card not yet
  // filled.
  return currentUser_.gender == GenderMale ? GenderMale : GenderOther;
}

// --- Requests -------------------------------------------------------------------------------

void UserInfoAgent::getUserInfo(quint64 userId) { Webmule::instance()->getUserInfo(userId); }

void UserInfoAgent::getProvince() { Webmule::instance()->getProvince(); }

void UserInfoAgent::getCity(int provinceCode) { Webmule::instance()->getCity(provinceCode); }

void UserInfoAgent::getUnionList(quint64 userId) { Webmule::instance()->getMyChannelList(userId); }

// Edits apply at once, before their request goes: a refusal answered quickly reads the card back
// over the edit, never the edit over the card read back.
void UserInfoAgent::editSimpleUserInfo(quint64 userId, const QString& nickname, const QString& signature) {
  {
    QMutexLocker lock(&mutex_);
    // Id 0 marks a card not yet loaded: there is nothing to edit locally, but the request is still
    // sent.
    if (currentUser_.userId != 0) {
      currentUser_.nickName = nickname;
      currentUser_.sign = signature;
    }
  }
  Webmule::instance()->editSimpleUserInfo(userId, nickname, signature);
}

void UserInfoAgent::editUserInfo(SHOW_USER_INFO& info) {
  // Copied first because info.userId is overwritten below with the stored card's id, which is 0
  // before a card is loaded. The request keeps the id the caller gave.
  const SHOW_USER_INFO asked = info;
  {
    QMutexLocker lock(&mutex_);
    info.userId = currentUser_.userId;
    if (info.userId != 0) {
      // Only the profile fields are taken over; levels, hearts and the picture in the stored card
      // stay as they are.
      currentUser_.nickName = info.nickName;
      currentUser_.sign = info.sign;
      currentUser_.gender = info.gender;
      currentUser_.age = info.age;
      currentUser_.birthday = info.birthday;
      currentUser_.constellation = info.constellation;
      currentUser_.zodiac = info.zodiac;
      currentUser_.province = info.province;
      currentUser_.city = info.city;
      currentUser_.explain = info.explain;
    }
  }
  Webmule::instance()->editUserInfo(asked);
}

void UserInfoAgent::uploadUserPhoto(quint64 userId, int iconIndex, const QPixmap& picture) {
  // A built-in icon goes without bytes: the server applies it by its index.
  const std::optional<QByteArray> bytes =
      iconIndex == -1 ? upload_picture::png(picture) : std::optional<QByteArray>(QByteArray());
  // Only a picture of the user's own (index -1) can fail here; a built-in icon always has a value,
  // an empty byte array.
  if (!bytes) {
    Logger::instance()->LogError(
        QStringLiteral("UserInfoAgent: the head picture chosen for user %1 cannot be read or encoded as PNG; "
                       "nothing was uploaded")
            .arg(userId));
    emit sig_onUploadUserPhotoFailed(userId);
    return;
  }
  // The picture is announced before the server has answered. If the upload is refused,
  // slot_onUploadUserImageFail reads the card again, and its picture is announced in turn.
  if (userId == getCurrentUserId())
    emit sig_selfHeadPixmap(picture);
  else
    emit sig_headPixmap(picture, userId);
  Webmule::instance()->uploadUserPhoto(userId, iconIndex, *bytes);
}

// --- Answers of the HTTP client -------------------------------------------------------------

void UserInfoAgent::slot_onEditSimpleUserInfo() {
  VY_ASSERT_THREAD(thread());
  // The answer brings no values, so they come from the stored card, where editSimpleUserInfo put
  // them before sending.
  SHOW_USER_INFO current;
  getCurrentUserInfo(current);
  emit sig_onEditSimpleUserInfo(current.nickName, current.sign);
}

void UserInfoAgent::slot_onEditUserInfo(quint64 userId) {
  VY_ASSERT_THREAD(thread());
  getUserInfo(userId);
}

void UserInfoAgent::slot_onGetUserVcard(QString json) {
  VY_ASSERT_THREAD(thread());
  // The hearts are read before the lock: the room agent has a lock of its own.
  RoomAgent* roomAgent = rooms();
  const int sentHearts = roomAgent != nullptr ? roomAgent->getSentHeart() : 0;
  std::optional<SHOW_USER_INFO> card;
  bool own = false;
  {
    QMutexLocker lock(&mutex_);
    // Parsing needs both the id and the stored card, and the result may replace that card. One
    // lock around it all keeps a setter on another thread from changing either in between.
    card = user_card::parse(json, currentUserId_, currentUser_, QDate::currentDate().year());
    own = card && card->userId == currentUserId_;
    if (own) {
      // For example, level 10 with 4 hearts sent leaves 10 + 3 - 4 = 9. This is set before the
      // card is stored, so the stored card and the signals agree.
      card->heartCount = card->userLevel + 3 - sentHearts;
      currentUser_ = *card;
    }
  }
  if (!card) {
    Logger::instance()->LogError(QStringLiteral("UserInfoAgent: a user card that cannot be read was dropped"));
    return;
  }
  if (own) {
    // The signal belongs to the room agent but is emitted on this thread; receivers connected
    // automatically and living on another thread get it queued.
    if (roomAgent != nullptr) emit roomAgent->sig_updateHeartCount(card->heartCount);
    emit sig_onGetSelfVcard(*card);
  } else {
    emit sig_onGetUserVcard(*card);
  }
  downloadUserPicture(card->logo, card->userId);
}

void UserInfoAgent::slot_onGetProvince(QMap<int, QString> provinceMap) {
  VY_ASSERT_THREAD(thread());
  emit sig_onGetProvince(provinceMap);
}

void UserInfoAgent::slot_onGetCity(QMap<int, QString> cityMap) {
  VY_ASSERT_THREAD(thread());
  emit sig_onGetCity(cityMap);
}

void UserInfoAgent::slot_onGetMyChanlList(QList<CHANLLISTCELLINFO> channelList, quint64 userId) {
  VY_ASSERT_THREAD(thread());
  emit sig_onGetMyChanlList(channelList, userId);
}

void UserInfoAgent::slot_onUploadUserImage(QString picName, quint64 userId) {
  VY_ASSERT_THREAD(thread());
  // An answer that arrives after the account has changed must not touch the new user's login
  // record.
  if (userId != getCurrentUserId()) return;
  rememberHeadPicture(picName, userId);
  // Both sizes are requested without a handler, so slot_downloadHeadPic is not called for them.
  CommonFun::downloadPixmap(picName, CommonFun::LargeHeadPicture, nullptr);
  CommonFun::downloadPixmap(picName, CommonFun::HeadPicture, nullptr);
}

void UserInfoAgent::slot_onEditFailed(quint64 userId) {
  VY_ASSERT_THREAD(thread());
  Logger::instance()->LogError(QStringLiteral("UserInfoAgent: a profile edit was not taken; reading the card again"));
  // Replaces the values the edit had already put into the stored card. The failure is announced at
  // once, without waiting for that card.
  getUserInfo(userId);
  emit sig_onEditUserInfoFailed(userId);
}

void UserInfoAgent::slot_onUploadUserImageFail(quint64 userId) {
  VY_ASSERT_THREAD(thread());
  Logger::instance()->LogError(QStringLiteral("UserInfoAgent: a head picture was not taken; reading the card again"));
  getUserInfo(userId);
  emit sig_onUploadUserPhotoFailed(userId);
}

// --- Head pictures --------------------------------------------------------------------------

void UserInfoAgent::downloadUserPicture(const QString& url, quint64 userId) {
  if (url.isEmpty()) return;  // nothing to fetch
  // One handler per user: a further card for the same user reuses the one still waiting. The map
  // is used without the mutex, by slots on the agent's thread.
  HttpDownLoadPictureInterface* downloader = downloads_.value(userId);
  if (downloader == nullptr) {
    downloader = new HttpDownLoadPictureInterface;
    connect(downloader, &HttpDownLoadPictureInterface::sig_downloadHead, this, &UserInfoAgent::slot_downloadHeadPic);
    downloader->setDownloadId(userId);
    downloads_.insert(userId, downloader);
  }
  // What the call returns is announced right away; a finished download is announced later by
  // slot_downloadHeadPic.
  const QPixmap known = CommonFun::downloadPixmap(url, CommonFun::HeadPicture, downloader);
  if (userId == getCurrentUserId()) {
    rememberHeadPicture(url, userId);
    CommonFun::downloadPixmap(url, CommonFun::LargeHeadPicture, nullptr);
    emit sig_selfHeadPixmap(known);
  } else {
    emit sig_headPixmap(known, userId);
  }
}

void UserInfoAgent::slot_downloadHeadPic(bool downloadSuccess, QString picPath, quint64 id) {
  VY_ASSERT_THREAD(thread());
  // Taken out before the success test, so a failed download frees its handler too and the next
  // card starts a new one. It is deleted later because its own signal is still being delivered.
  if (HttpDownLoadPictureInterface* downloader = downloads_.take(id)) downloader->deleteLater();
  if (!downloadSuccess) return;
  QPixmap picture(picPath);
  // The picture is null when the file is missing or Qt cannot decode it; getSuitablePixmap is then
  // tried on the same path.
  if (picture.isNull()) picture = CommonFun::getSuitablePixmap(picPath);
  if (id == getCurrentUserId())
    emit sig_selfHeadPixmap(picture);
  else
    emit sig_headPixmap(picture, id);
}
