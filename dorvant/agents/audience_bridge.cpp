/*
 * Keeps the audience of the current room in a store keyed by user id, and tells the rest of the
 * client about changes through signals. It is fed by pages of real users and of robots, and by
 * pushes about a user who comes, changes or leaves. Page answers are queued on the home thread,
 * taken one per tick, checked against the host's current channel, stored, and followed by the
 * request for the next page. The queues and timers belong to the home thread; the store, the retry
 * count and the pages last asked for are shared under one mutex. Signals and host calls happen
 * with that mutex released, so a receiver may read the store.
 */
#include "audience_bridge.h"

#include "agent_thread_mgr.h"
#include "dorvant/records/room_converted_records.h"
#include "gearbin/logger.h"
#include "room_rules.h"
#include "thread_check.h"

#include <QDateTime>
#include <QDebug>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <vector>

namespace {

// A user is a manager from management level 3 (CA) up.
constexpr int kManagerLevel = 3;
// Nobles from this level are announced when they come in.
constexpr int kAnnouncedNobleLevel = 6;
// Star and gold-star anchors show their level in the microphone list.
constexpr int kStarAnchorType = 2;

// The user who left, as the leave push names him: a manager's close names the user closed;
// leaving by oneself may name only the operator.
quint64 leavingUser(const ExitChannelNotify& left) {
  return left._by_operator_uid != 0 ? left._by_operator_uid : left._operator_uid;
}

}  // namespace

// The order matters: setTicks asserts that it runs on the object's thread, which is still the
// creating one, and the timers it makes are children that move along with the object. There is no
// parent, because Qt does not move an object that has one. A home thread passed in is left for the
// caller to start.
AudienceBridge::AudienceBridge(AudienceHost& host, QThread* home, Ticks ticks) : QObject(nullptr), host_(host) {
  setTicks(ticks);
  // The bridge listens to its own signals: emitted from another thread, they are queued to the
  // home thread, where the slots may touch the task lists.
  connect(this, &AudienceBridge::sig_ChangeChannel, this, &AudienceBridge::slot_ClearTaskList);
  connect(this, &AudienceBridge::sig_AudienceLeave, this, &AudienceBridge::slot_AudienceLeave);
  QThread* thread = home != nullptr ? home : AgentThreadMgr::getTranscodeThread();
  moveToThread(thread);
  if (home == nullptr) thread->start(QThread::InheritPriority);
}

AudienceBridge::~AudienceBridge() = default;

// With manual ticks there are no timers: pages gather in the queues until a task slot is called,
// and each call works one page.
void AudienceBridge::setTicks(Ticks ticks) {
  VY_ASSERT_THREAD(thread());
  if (ticks == Ticks::Manual) {
    delete userTicks_;
    delete robotTicks_;
    userTicks_ = robotTicks_ = nullptr;
    return;
  }
  // Timers already there are kept, so a repeated call neither replaces nor connects them twice.
  if (userTicks_ != nullptr) return;
  // Single-shot and armed only while pages wait: an idle client's feeder never wakes its thread.
  userTicks_ = new QTimer(this);
  userTicks_->setSingleShot(true);
  connect(userTicks_, &QTimer::timeout, this, &AudienceBridge::slot_UserTaskRun);
  robotTicks_ = new QTimer(this);
  robotTicks_->setSingleShot(true);
  connect(robotTicks_, &QTimer::timeout, this, &AudienceBridge::slot_RebotTaskRun);
}

// --- Any thread ----------------------------------------------------------------------------

bool AudienceBridge::getAudienceInfo(SHOW_USER_INFO& out, quint64 userId) const {
  QMutexLocker lock(&mutex_);
  const auto found = audience_.constFind(userId);
  // A missing user leaves out as it was.
  if (found == audience_.constEnd()) return false;
  out = *found;
  return true;
}

// A copy that still shared the store's data would make the feeder's next write copy the whole
// store on its own thread; the caller pays for its copy here instead.
void AudienceBridge::getAudiences(QMap<quint64, SHOW_USER_INFO>& out) const {
  QMutexLocker lock(&mutex_);
  out = audience_;
  out.detach();
}

// Changes the stored record only and sends no signal. The user's next page entry or push replaces
// the whole record, this level included.
bool AudienceBridge::updateManageLevel(quint64 userId, int level) {
  QMutexLocker lock(&mutex_);
  const auto found = audience_.find(userId);
  if (found == audience_.end()) return false;
  found->manageLevel = level;
  return true;
}

// Callable from any thread, so it leaves the task queues alone, which have no lock. Pages still
// queued for a room left behind are dropped by runTask's channel check.
void AudienceBridge::clearAll() {
  QMutexLocker lock(&mutex_);
  audience_.clear();
  retries_ = 0;
  askedUsers_ = AskedPage();
  askedRobots_ = AskedPage();
}

// Notes the last page asked for, per kind, because an error answer without a body names neither
// room nor index; runTask takes both from here.
void AudienceBridge::pageAsked(Kind kind, quint64 channelId, int index) {
  QMutexLocker lock(&mutex_);
  (kind == Kind::Users ? askedUsers_ : askedRobots_) = {channelId, index};
}

// The common start of records from pages and from pushes. The id and name are set after
// applyRoomUser and so override what it put there.
SHOW_USER_INFO AudienceBridge::userRecord(const UserInfo& user, const SHOW_USER_INFO& currentUser) {
  SHOW_USER_INFO record;
  room_rules::applyRoomUser(record, user);
  record.userId = user._uid;
  record.nickName = user._calias.trimmed();
  // A blank alias falls back to the client's own nickname for the current user, and to the Vy
  // number for others: an alias of two spaces with number 8123 becomes "8123".
  if (record.nickName.isEmpty())
    record.nickName =
        (record.userId == currentUser.userId ? currentUser.nickName : QString::number(record.vyNum)).trimmed();
  return record;
}

bool AudienceBridge::userInfoLogOn() {
  // One file, without the system-wide fallbacks a scoped QSettings would read as well.
  const QSettings settings(
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vy/userinfo.ini"),
      QSettings::IniFormat);
  // A missing file or key reads as an empty string, which leaves the log off.
  return settings.value(QStringLiteral("/writeuserinfo/write")).toString() == QLatin1String("1");
}

// --- Page intake and work --------------------------------------------------------------------

void AudienceBridge::slot_ClearTaskList() {
  VY_ASSERT_THREAD(thread());
  qDebug().noquote() << "_____Change_Channel_Clear_TaskList_____"
                     << QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
  userTasks_.clear();
  robotTasks_.clear();
  QMutexLocker lock(&mutex_);
  qDebug().noquote() << "__________Audience_Count__________ :" << audience_.size();
  audience_.clear();
}

void AudienceBridge::slot_onGetOnlineUserInfo(QVariant res, int cseq, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  userTasks_.append({res, cseq, err_no, err_msg});
  qDebug().noquote() << "_____Add_User_Task_____:" << userTasks_.size();
  // An idle timer is started with 0, so a first page is worked as soon as the event loop comes
  // round. An active one is left alone: of two pages that arrive together, the second waits
  // kTickMs.
  if (userTicks_ != nullptr && !userTicks_->isActive()) userTicks_->start(0);
}

void AudienceBridge::slot_onGetOnlineRebotInfo(QVariant res, int cseq, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  // Robots have a queue and a timer of their own, so their pages do not wait behind those of real
  // users.
  robotTasks_.append({res, cseq, err_no, err_msg});
  qDebug().noquote() << "_____Add_Rebot_Task_____:" << robotTasks_.size();
  if (robotTicks_ != nullptr && !robotTicks_->isActive()) robotTicks_->start(0);
}

void AudienceBridge::slot_UserTaskRun() {
  VY_ASSERT_THREAD(thread());
  tick(userTasks_, Kind::Users, userTicks_);
}

void AudienceBridge::slot_RebotTaskRun() {
  VY_ASSERT_THREAD(thread());
  tick(robotTasks_, Kind::Robots, robotTicks_);
}

void AudienceBridge::tick(QList<Task>& queue, Kind kind, QTimer* ticks) {
  // The only way the chain of ticks ends: the tick after the last page finds nothing and does not
  // arm the timer again.
  if (queue.isEmpty()) return;  // the timer stays off until a page is queued
  runTask(queue, kind);
  // Armed whether or not a page waits, so that the next one queued still waits its tick.
  if (ticks != nullptr) ticks->start(kTickMs);
}

void AudienceBridge::runTask(QList<Task>& queue, Kind kind) {
  if (queue.isEmpty()) return;
  qDebug().noquote() << (kind == Kind::Users ? "_____Run_User_Task_____:" : "_____Run_Rebot_Task_____:")
                     << queue.size();
  // Taken off before the checks, so a page that is refused below does not block the ones behind
  // it.
  const Task task = queue.takeFirst();
  if (!task.res.canConvert<GetOnlineUserInfoResponse>()) return;
  const GetOnlineUserInfoResponse page = task.res.value<GetOnlineUserInfoResponse>();
  if (page._channel_id == 0) {
    // An error answer without a body: the failure of the page last asked for, while that
    // page's room is still the current one.
    if (task.errNo != -1) return;
    // Copied under the lock and judged after it, since the host is not called with the mutex held.
    AskedPage asked;
    {
      QMutexLocker lock(&mutex_);
      asked = kind == Kind::Users ? askedUsers_ : askedRobots_;
    }
    if (asked.channelId != 0 && asked.channelId == host_.currentChannelId()) failPage(asked.index, kind);
    return;
  }
  // A late answer for a room the user has left must not put its people into the new room's store.
  if (page._channel_id != host_.currentChannelId()) return;
  if (task.errNo == 0)
    workPage(page, kind);
  else if (task.errNo == -1)
    failPage(page._index, kind);
}

void AudienceBridge::workPage(const GetOnlineUserInfoResponse& page, Kind kind) {
  {
    QMutexLocker lock(&mutex_);
    // A good page of either kind clears the count, so the limit holds for failures in a row, not
    // for a whole listing.
    retries_ = 0;
  }
  // An empty later page ends the listing. An empty first page goes on, so that the user himself is
  // still added and the robots are still asked for.
  if (page.online_user_info.isEmpty() && page._index != 0) return;
  const SHOW_USER_INFO self = host_.currentUser();
  // Read once for the page, as each call opens the settings file.
  const bool logUsers = userInfoLogOn();
  std::vector<SHOW_USER_INFO> records;
  // One place more for the user himself, who may be added below.
  records.reserve(static_cast<std::size_t>(page.online_user_info.size()) + 1);
  bool selfInPage = false;
  int position = 0;
  for (const UserInfo& entry : page.online_user_info) {
    ++position;
    SHOW_USER_INFO user = userRecord(entry, self);
    host_.decorate(user);
    if (logUsers)
      Logger::instance()->LogDebug(
          QStringLiteral("获取秀场在线用户信息RecvMsg_GetOnlineUserInfo，人数为：%1，用户id为：%2，用户昵称为：%3，"
                         "用户Vy号为：%4，用户性别为：%5，用户vip等级为：%6，用户马甲等级为：%7，用户贵族等级为：%8，"
                         "用户登陆设备为：%9,用户豪车ID为：%10")
              .arg(position)
              .arg(user.userId)
              .arg(user.nickName)
              .arg(entry._vyid)
              .arg(user.gender)
              .arg(user.vipLevel)
              .arg(user.manageLevel)
              .arg(user.nobleLevel)
              .arg(user.platformType)
              .arg(user.carTypeId));
    selfInPage = selfInPage || user.userId == self.userId;
    records.push_back(user);
    // These signals go out before the page is in the store, so they carry the record itself.
    if (user.nobleLevel != 0) emit sig_updateVipBox(QVariant::fromValue(user));
    if (user.carTypeId != 0) {
      emit sig_updateHaveCarAudiences(QVariant::fromValue(user));
      if (user.userId == self.userId) emit sig_ownNobleIncome(QVariant::fromValue(user));
    }
    if (user.anchorType >= kStarAnchorType) {
      emit sig_resetMicListHostLevelPic(user.userId, user.anchorLevel);
      Logger::instance()->LogDebug(
          QStringLiteral("ShowDataManager::RecvMsg_GetOnlineUserInfo:获取秀场在线用户信息响应 -->用户的昵称[%1]是"
                         "星级主播,主播等级[%2]，更新麦序列表星级主播图片。")
              .arg(user.nickName)
              .arg(user.anchorType));
    }
  }
  const bool firstUserPage = kind == Kind::Users && page._index == 0;
  if (firstUserPage) {
    // The first page of real users makes sure that the user himself is in the audience: he is
    // added from the host's record if neither the page nor the store has him.
    bool selfListed = selfInPage;
    if (!selfListed) {
      QMutexLocker lock(&mutex_);
      selfListed = audience_.contains(self.userId);
    }
    if (!selfListed) records.push_back(self);
    if (self.nobleLevel >= kAnnouncedNobleLevel) emit sig_nobleCome(self.nobleLevel, self.nickName);
  }
  {
    // The page's records go straight into the store: its cost follows the page, not the room.
    QMutexLocker lock(&mutex_);
    // An insert replaces the record of a known user, so someone named on two pages is held once.
    for (const SHOW_USER_INFO& user : records) audience_.insert(user.userId, user);
  }
  // Sent after the insert, so a receiver that reads the store finds the page in it.
  emit sig_onGetAudiences(static_cast<int>(page._channel_id));
  emit sig_updateCarNum(0);
  emit sig_updateCar();
  emit sig_updateVipAudiences();
  emit sig_updateHostRearLight();

  // The carried page names the room's real users `_singlepack_count` and everyone, robots
  // included, `_online_count`.
  const quint64 realUsers = page._singlepack_count;
  const quint64 allUsers = page._online_count;
  // With 100 real users and 130 in all, 30 are robots. A total of 0 counts as no robots.
  const bool robotsExist = allUsers != 0 && allUsers != realUsers;
  // Only a full page suggests that more follow; a shorter one is the last of its kind.
  const bool full = page.online_user_info.size() == kPageSize;
  const int next = static_cast<int>(page._index + 1);
  if (kind == Kind::Users) {
    if (full) {
      requestPage(Kind::Users, next);
      // When the real users exactly fill their pages, the next page comes back empty and returns
      // early above, without asking for robots. So they are asked for here, once the pages so far
      // cover the count: with two pages' worth of users, at index 1.
      if ((page._index + 1) * kPageSize >= realUsers && robotsExist) requestPage(Kind::Robots, 0);
    } else if (robotsExist) {
      requestPage(Kind::Robots, 0);
    }
  } else if (full && next < kRobotPageLimit) {
    // Robot pages stop at the limit even when full: the highest index asked for is kRobotPageLimit
    // - 1.
    requestPage(Kind::Robots, next);
  }
}

// Asks for the same page again until kRetryLimit is reached. Users and robots share one count, so
// failures of both add up until a good page or clearAll resets it.
void AudienceBridge::failPage(quint64 index, Kind kind) {
  Logger::instance()->LogError(kind == Kind::Users ? QStringLiteral("获取在线用户列表失败")
                                                   : QStringLiteral("获取在线用户（机器人）列表失败"));
  {
    QMutexLocker lock(&mutex_);
    if (retries_ >= kRetryLimit) return;
    ++retries_;
  }
  requestPage(kind, static_cast<int>(index));
}

void AudienceBridge::requestPage(Kind kind, int index) {
  if (kind == Kind::Users)
    host_.requestUserPage(index);
  else
    host_.requestRobotPage(index);
}

// --- Presence ----------------------------------------------------------------------------------

bool AudienceBridge::takeInPush(const QVariant& res, int errNo, SHOW_USER_INFO& out) {
  // Arrivals and profile changes come as the same push type, so both slots pass through here;
  // false means nothing was stored and nothing is to be announced.
  if (errNo != 0 || !res.canConvert<UserOnlineNotify>()) return false;
  const UserOnlineNotify push = res.value<UserOnlineNotify>();
  if (push.group_id != host_.currentChannelId()) return false;
  out = userRecord(push, host_.currentUser());
  out.extId2 = static_cast<qint64>(push.group_id);  // the channel id
  out.extInt4 = 0;
  QMutexLocker lock(&mutex_);
  // Stored before the caller emits, so receivers can look the user up. A profile push for a user
  // not yet known adds him.
  audience_.insert(out.userId, out);
  return true;
}

void AudienceBridge::slot_onNotifyUserOnline(QVariant res, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  SHOW_USER_INFO user;
  if (!takeInPush(res, err_no, user)) return;
  emit sig_audienceEnter(user.userId);
  emit sig_audienceEnterPub(user.nickName, static_cast<qint64>(user.vyNum));
  if (user.nobleLevel >= kAnnouncedNobleLevel) emit sig_nobleCome(user.nobleLevel, user.nickName);
  if (user.manageLevel >= kManagerLevel) emit sig_updateAdmins(QVariant::fromValue(user));
  if (user.nobleLevel != 0) emit sig_updateVipBox(QVariant::fromValue(user));
  if (user.carTypeId != 0) {
    emit sig_nobleIncome(user.userId);
    emit sig_updateHaveCarAudiences(QVariant::fromValue(user));
  }
}

namespace {

// The profile fields a profile push changes on a user's card (the management level is the
// caller's: the anchor record keeps its own).
void copyProfile(SHOW_USER_INFO& card, const SHOW_USER_INFO& pushed) {
  card.nickName = pushed.nickName;
  card.carId = pushed.carId;
  card.cidiograph = pushed.cidiograph;
  card.gender = pushed.gender;
  card.exp = pushed.exp;
  card.headerPicId = pushed.headerPicId;
  card.nobleLevel = pushed.nobleLevel;
  card.vyNum = pushed.vyNum;
  card.userId = pushed.userId;
  card.vipLevel = pushed.vipLevel;
  card.carTypeId = pushed.carTypeId;
}

}  // namespace

void AudienceBridge::slot_onNotifySetUserInfo(QVariant res, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  SHOW_USER_INFO user;
  if (!takeInPush(res, err_no, user)) return;
  emit sig_audienceModify(user.userId);
  if (user.manageLevel >= kManagerLevel) emit sig_updateAdmins(QVariant::fromValue(user));
  if (user.nobleLevel != 0) emit sig_updateVipBox(QVariant::fromValue(user));
  // A copy: the changed profile takes effect through storeCurrentUser, which comes before the
  // signal.
  SHOW_USER_INFO self = host_.currentUser();
  if (user.userId == self.userId) {
    copyProfile(self, user);
    self.manageLevel = user.manageLevel;
    host_.storeCurrentUser(self);
    emit sig_updateShowActUserInfo(QVariant::fromValue(self));
  }
  ANCHOR_INFO anchor = host_.currentAnchor();
  if (user.userId == anchor.anchorId) {
    // The shared card fields are copied first, then the anchor's own id, alias and picture, which
    // repeat three of them under other names.
    copyProfile(anchor, user);
    anchor.anchorId = user.userId;
    anchor.anchorAlias = user.nickName;
    anchor.anchorHeaderPicId = user.headerPicId;
    host_.storeCurrentAnchor(anchor);
    emit sig_updateShowActAnchorInfo(QVariant::fromValue(anchor));
  }
  if (user.carTypeId != 0) emit sig_updateHaveCarAudiences(QVariant::fromValue(user));
}

void AudienceBridge::slot_onNotifyExitChannel(QVariant res, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !res.canConvert<ExitChannelNotify>()) return;
  const ExitChannelNotify left = res.value<ExitChannelNotify>();
  if (left._channel_id != host_.currentChannelId()) return;
  const quint64 userId = leavingUser(left);
  if (userInfoLogOn())
    Logger::instance()->LogDebug(
        QStringLiteral("通知房间有用户退出RecvMsg_NotifyExitChannel,用户id为：%1，用户昵称为：%2")
            .arg(userId)
            .arg(left._by_operator_uid != 0 ? left._by_operator_nick_name : left._operator_nick_name));
  removeAndAnnounce(userId);
  // Sent even when the user was not in the store, unlike the signals of removeAndAnnounce.
  emit sig_supportLeave(userId);
}

void AudienceBridge::slot_AudienceLeave(quint64 nUserId) {
  VY_ASSERT_THREAD(thread());
  removeAndAnnounce(nUserId);
}

void AudienceBridge::removeAndAnnounce(quint64 userId) {
  SHOW_USER_INFO gone;
  {
    QMutexLocker lock(&mutex_);
    const auto found = audience_.find(userId);
    // An unknown user is passed over in silence, so a leave reported twice is announced once.
    if (found == audience_.end()) return;
    // Copied before the erase, because the last signal still needs the name and the number.
    gone = found.value();
    audience_.erase(found);
  }
  emit sig_carLeave(userId);
  emit sig_updateCarNum(0);
  emit sig_audienceLeave(userId);
  emit sig_audienceLeavePub(gone.nickName, static_cast<qint64>(gone.vyNum));
}
