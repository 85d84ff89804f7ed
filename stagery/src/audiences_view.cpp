/*
 * Follows the room's audience on a thread of its own and decides which member is listed, under
 * which sort key and with which lamp. Slots for the agent's signals update keys_ and the limit
 * lists under mapMutex_, then post the change to AudienceItems, which makes and changes the items
 * on the window's thread. Changes to one member run through refileFromAgent and updateOneUserInfo,
 * so that key and lamp are worked out in one place. The audience count goes to the hub, and after
 * clearList the item side takes no more changes.
 */
#include "stagery/audiences_view.h"

#include "audience_items.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/records/room_callback_records.h"
#include "dorvant/records/room_converted_records.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "gearbin/logger.h"
#include "poolrix/room_common_data_mgr.h"
#include "poolrix/shared_view_sig_sender.h"
#include "poolrix/view_thread_factory.h"
#include "public_stagery_data_mgr.h"

#include <QDateTime>
#include <QThread>

namespace {

// The lamp of a member on a limit list.
constexpr int kLampLimited = 4;
constexpr int kLampPlain = 0;
// Below this many the service's count is not trusted: the listed members are counted instead.
constexpr int kTrustedCount = 50;

// Lets the view read the audience through AudienceSource. Without an agent the queries leave the
// output as it was and answer false.
class RoomAgentAudience final : public AudienceSource {
 public:
  explicit RoomAgentAudience(RoomAgent* rooms) : rooms_(rooms) {}
  void getAudiences(QMap<quint64, SHOW_USER_INFO>& out) const override {
    if (rooms_ != nullptr) rooms_->getAudiences(out);
  }
  bool getAudienceInfo(SHOW_USER_INFO& out, quint64 userId) const override {
    return rooms_ != nullptr && rooms_->getAudienceInfo(out, userId);
  }
  quint64 currentChannelId() const override {
    CHANNEL_INFO channel;
    if (rooms_ != nullptr) rooms_->getCurrentChannelInfo(channel);
    return channel.channelId;
  }
  bool isInRoom() const override { return rooms_ != nullptr && rooms_->isInRoom(); }

 private:
  RoomAgent* const rooms_;
};

void trace(const char* step) {
  Logger::instance()->LogDebug(QLatin1String(step) + QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
}

AudiencesViewCollaborators withDefaults(AudiencesViewCollaborators with) {
  // Only null entries are filled in. The source is left alone, because the constructor has to
  // remember whether it made that one itself.
  if (with.rooms == nullptr) with.rooms = VyClient::instance()->getRoomAgent();
  if (with.cache == nullptr) with.cache = RoomCommonDataMgr::instance();
  if (with.hub == nullptr) with.hub = SharedViewSigSender::instance();
  return with;
}

}  // namespace

AudienceSource::~AudienceSource() = default;

namespace {

AudiencesViewCollaborators forWindow(QObject* window) {
  AudiencesViewCollaborators with;
  with.window = window;
  return with;
}

}  // namespace

AudiencesView::AudiencesView(QObject* parent) : AudiencesView(forWindow(parent)) {}

AudiencesView::AudiencesView(AudiencesViewCollaborators with)
    : QObject(nullptr), with_(withDefaults(with)), source_(with_.source), items_(std::make_shared<ItemSideLink>()) {
  // The view has no QObject parent, even when a window is given, since Qt does not move an object
  // with a parent to another thread. The AudienceItems made next is not stored in a member: later
  // calls reach it through the shared link.
  items_->view = this;
  new AudienceItems(this, items_, with_.window);
  // ownSource_ is set only when no source was given, so the destructor deletes the one made here
  // and leaves a given one to its owner.
  if (source_ == nullptr) source_ = ownSource_ = new RoomAgentAudience(with_.rooms);
  if (RoomAgent* rooms = with_.rooms) {
    connect(rooms, &RoomAgent::sig_audienceEnter, this, &AudiencesView::slot_audienceEnter);
    connect(rooms, &RoomAgent::sig_audienceLeave, this, &AudiencesView::slot_audienceLeave);
    connect(rooms, &RoomAgent::sig_audienceModify, this, &AudiencesView::slot_changeOneUserInfo);
    connect(rooms, &RoomAgent::sig_onNotifySetNoble, this, &AudiencesView::slot_onNotifySetNoble);
    connect(rooms, &RoomAgent::sig_channelWriteLimit, this, &AudiencesView::slot_channelWriteLimit);
    connect(rooms, &RoomAgent::sig_onNotifySetChannelWriteLimit, this,
            &AudiencesView::slot_onNotifySetChannelWriteLimit);
    connect(rooms, &RoomAgent::sig_onGetAudiences, this, &AudiencesView::slot_onGetOnlineUserInfo);
    connect(rooms, &RoomAgent::sig_onGetChannelLimitUserList, this, &AudiencesView::slot_onGetChannelLimitUserList);
    connect(rooms, &RoomAgent::sig_onSetChannelLimitUser, this, &AudiencesView::slot_onSetChannelLimitUser);
    connect(rooms, &RoomAgent::sig_onNotifySetChannelLimitUser, this, &AudiencesView::slot_onNotifySetChannelLimitUser);
    connect(rooms, &RoomAgent::sig_onRejectWordMsg, this, &AudiencesView::slot_onRejectWordMsg);
    connect(rooms, &RoomAgent::sig_onRejectVoiceMsg, this, &AudiencesView::slot_onRejectVoiceMsg);
    connect(rooms, &RoomAgent::sig_onAllowWordMsg, this, &AudiencesView::slot_onAllowWordMsg);
    connect(rooms, &RoomAgent::sig_onAllowVoiceMsg, this, &AudiencesView::slot_onAllowVoiceMsg);
    connect(rooms, &RoomAgent::sig_enterChannelSucced, this, &AudiencesView::slot_enterChannelSucced);
    connect(rooms, &RoomAgent::sig_onGetOnlineUserInfo, this, &AudiencesView::slot_RefreshAudienceCount);
    connect(rooms, &RoomAgent::sig_onNotifyOnlineUserCount, this, &AudiencesView::slot_NotifyAudienceCount);
  }
  // Automatic connections pick the thread when a signal is sent, so those made above run their
  // slots on the third thread once the view belongs to it, as the slots' thread checks demand.
  ViewThreadFactory::adopt(this, ViewThreadFactory::getThirdThread());
}

AudiencesView::~AudiencesView() {
  // Comes first, while the view is still whole, because AudienceItems holds a plain pointer to it.
  ListItemSide::viewGone(items_);
  delete ownSource_;
}

// --- The window's calls ------------------------------------------------------------------

void AudiencesView::clearList() {
  // There is no way back from this: AudienceItems never resets its frozen flag, so pages and
  // arrivals posted later make no items.
  clearing_.store(true);
  {
    QMutexLocker lock(&mapMutex_);
    keys_.clear();
  }
  ListItemSide::post<AudienceItems>(items_, [](AudienceItems* items) { items->freeze(); });
}

bool AudiencesView::slotEntered() {
  QMutexLocker lock(&flagMutex_);
  // Takes the oldest flag that check() has queued, so each flag answers one call; with none
  // waiting the answer is false.
  return refreshFlags_.isEmpty() ? false : refreshFlags_.takeFirst();
}

void AudiencesView::getAudienceMap(QMap<QString, QStandardItem*>& out) {
  out = ListItemSide::read<AudienceItems>(
      items_, [](AudienceItems* items) { return items->handOutByKey(); }, QMap<QString, QStandardItem*>());
}

void AudiencesView::getAudienceMap(QMap<quint64, SHOW_USER_INFO>& out) { source_->getAudiences(out); }

int AudiencesView::getChannelLimitType() {
  QMutexLocker lock(&mapMutex_);
  return channelLimitType_;
}

void AudiencesView::copyList(const QList<quint64>& from, QList<quint64>& to) {
  // Serves both directions, as either side may be one of the view's lists. Callers pass the list
  // by reference without a lock, and its contents are touched only in here.
  QMutexLocker lock(&mapMutex_);
  to = from;
}

void AudiencesView::getLimitWordUsers(QList<quint64>& out) { copyList(limitWordUsers_, out); }

void AudiencesView::getLimitVoiceUsers(QList<quint64>& out) { copyList(limitVoiceUsers_, out); }

void AudiencesView::getILimitWordUsers(QList<quint64>& out) { copyList(ownWordRejects_, out); }

void AudiencesView::getILimitVoiceUsers(QList<quint64>& out) { copyList(ownVoiceRejects_, out); }

void AudiencesView::setLimitWordUsers(QList<quint64>& users) { copyList(users, limitWordUsers_); }

void AudiencesView::setLimitVoiceUsers(QList<quint64>& users) { copyList(users, limitVoiceUsers_); }

void AudiencesView::setILimitWordUsers(QList<quint64>& users) { copyList(users, ownWordRejects_); }

void AudiencesView::setILimitVoiceUsers(QList<quint64>& users) { copyList(users, ownVoiceRejects_); }

bool AudiencesView::isRejectWord(quint64 userId) {
  QMutexLocker lock(&mapMutex_);
  return ownWordRejects_.contains(userId);
}

bool AudiencesView::isRejectVoice(quint64 userId) {
  QMutexLocker lock(&mapMutex_);
  return ownVoiceRejects_.contains(userId);
}

void AudiencesView::changeOneUserInfo(SHOW_USER_INFO info) {
  if (!frozen()) emit sig_changeAudience(info);
}

void AudiencesView::updateOneUserInfo(SHOW_USER_INFO info) {
  // Runs after the caller has chosen a lamp and can overrule it: a user still on a word list gets
  // the limited lamp even if the plain one was asked for.
  checkLight(info);
  bool listed = false;
  const Member member{info.userId, generateSortKey1(info), info};
  {
    QMutexLocker lock(&mapMutex_);
    // Only a listed member is re-keyed; adding one is left to the page and arrival paths. The lock
    // ends before the post and before reportCount, which may take it again.
    if (keys_.contains(info.userId)) {
      listed = true;
      keys_.insert(info.userId, member.key);
    }
  }
  if (listed) {
    check();
    ListItemSide::post<AudienceItems>(items_, [member](AudienceItems* items) { items->refile(member); });
  }
  reportCount();
}

// --- Keys, lamps and the refresh throttle --------------------------------------------------

QString AudiencesView::generateSortKey1(const SHOW_USER_INFO& info) {
  // Levels are subtracted so that higher ones give smaller digits and sort first in the map. Vip
  // 2, noble 3, manage level 4 and id 77 give "455_77". The ids compare as text, so "_100" comes
  // before "_77".
  const QString key = QString::number(6 - info.vipLevel) + QString::number(8 - info.nobleLevel) +
                      QString::number(9 - info.manageLevel) + QLatin1Char('_') +
                      QString::number(static_cast<qint64>(info.userId));
  // The leading digit outweighs the levels: "1455_77" for a person, "2455_77" for a robot, which
  // puts robots behind everyone else.
  return (isRobot(QString::number(info.vyNum)) ? QLatin1Char('2') : QLatin1Char('1')) + key;
}

// The key of an arrival. With the levels of the example above it is "14550_77", and as '0' sorts
// before '_', an arrival stands ahead of members of equal level under the first form. Its next
// update gives it that first form.
QString AudiencesView::generateSortKey2(const SHOW_USER_INFO& info) {
  // The milliseconds to the reference time, which is never set: always "0".
  const QString key = QString::number(6 - info.vipLevel) + QString::number(8 - info.nobleLevel) +
                      QString::number(9 - info.manageLevel) + QString::number(0) + QLatin1Char('_') +
                      QString::number(static_cast<qint64>(info.userId));
  return (isRobot(QString::number(info.vyNum)) ? QLatin1Char('2') : QLatin1Char('1')) + key;
}

// Goes by the first digits of the number: 4412 is a robot, 1440 is not.
bool AudiencesView::isRobot(const QString& number) { return number.startsWith(QLatin1String("44")); }

void AudiencesView::checkLight(SHOW_USER_INFO& info) {
  QMutexLocker lock(&mapMutex_);
  // Only raises the lamp and never lowers it; the voice lists are not consulted.
  if (limitWordUsers_.contains(info.userId) || ownWordRejects_.contains(info.userId)) info.extInt4 = kLampLimited;
}

void AudiencesView::check() {
  if (frozen()) return;
  QMutexLocker lock(&flagMutex_);
  // The first call queues nothing.
  if (firstCheck_) {
    firstCheck_ = false;
    return;
  }
  // Thins out the flags still waiting: every fifth stays true and the newest is true. Five waiting
  // flags become false, false, false, false, true, and another true is appended.
  for (int i = 0; i < refreshFlags_.size(); ++i) refreshFlags_[i] = i % 5 == 4;
  refreshFlags_.append(true);
}

void AudiencesView::reportCount(int delta) {
  const int server = serverCount_.load();
  int count = server + delta;
  // With 120 from the service and a delta of 1 the hub gets 121. With 49 it gets the number of
  // listed members, and the delta is left out because the callers have changed keys_ already. The
  // sum is not stored, so the next report starts from the service's figure again.
  if (server < kTrustedCount) {
    QMutexLocker lock(&mapMutex_);
    count = keys_.size();
  }
  emit with_.hub->sig_updateAudienceCount(count);
}

// --- Filing --------------------------------------------------------------------------------

void AudiencesView::insertAudience(const SHOW_USER_INFO& info, QList<Member>& filed) {
  // Runs under the caller's lock on mapMutex_. filed collects the members the item side has yet to
  // make items for.
  const QString key = generateSortKey1(info);
  keys_.insert(info.userId, key);
  filed.append({info.userId, key, info});
}

void AudiencesView::insertAudiencesMap(const QMap<quint64, SHOW_USER_INFO>& audiences) {
  QList<Member> filed;
  {
    // Members listed already are passed over without a copy of their record or a key.
    QMutexLocker lock(&mapMutex_);
    for (auto member = audiences.cbegin(); member != audiences.cend(); ++member)
      if (!keys_.contains(member.key())) insertAudience(*member, filed);
  }
  check();
  // One post for the whole page. The list is captured by value because the call runs later, on the
  // window's thread, when the local one is gone.
  ListItemSide::post<AudienceItems>(items_, [filed](AudienceItems* items) { items->filePage(filed); });
  reportCount();
}

void AudiencesView::slot_onGetOnlineUserInfo(int nChannelID) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  trace("_____Change_Channel_Clear_TaskList___2__");
  Logger::instance()->LogDebug(QStringLiteral("AAA_Channel_ID_AAA %1").arg(nChannelID));
  // The agent's signal carries the channel's low 32 bits: compared unsigned, so a channel
  // beyond 2^31 files its audience.
  const bool thisChannel = quint32(source_->currentChannelId()) == quint32(nChannelID);
  if (!thisChannel || frozen() || !source_->isInRoom()) return;
  QMap<quint64, SHOW_USER_INFO> audiences;
  source_->getAudiences(audiences);
  {
    // Lamps are set in the local copy before filing, as insertAudiencesMap takes the records as
    // they are. The block ends first because that method locks mapMutex_ itself. A limited user
    // who is not in the audience is skipped.
    QMutexLocker lock(&mapMutex_);
    for (const QList<quint64>* limited : {&limitWordUsers_, &ownWordRejects_})
      for (const quint64 id : *limited) {
        const auto member = audiences.find(id);
        if (member != audiences.end()) member->extInt4 = kLampLimited;
      }
  }
  trace("_____Change_Channel_Clear_TaskList___3__");
  insertAudiencesMap(audiences);
  trace("_____Change_Channel_Clear_TaskList___4__");
}

void AudiencesView::slot_audienceEnter(quint64 audienceId) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  if (frozen() || !source_->isInRoom()) return;
  bool listed = false;
  {
    QMutexLocker lock(&mapMutex_);
    listed = keys_.contains(audienceId);
  }
  SHOW_USER_INFO info;
  // The agent is asked only for a user not listed yet, and an arrival it has no record of gets
  // neither key nor item.
  if (!listed && source_->getAudienceInfo(info, audienceId)) {
    const QString key = generateSortKey2(info);
    checkLight(info);
    {
      QMutexLocker lock(&mapMutex_);
      keys_.insert(audienceId, key);
    }
    check();
    const Member member{audienceId, key, info};
    ListItemSide::post<AudienceItems>(items_, [member](AudienceItems* items) { items->fileArrival(member); });
  }
  reportCount(+1);
}

void AudiencesView::slot_audienceLeave(quint64 audienceId) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  if (frozen() || !source_->isInRoom()) return;
  bool listed = false;
  {
    QMutexLocker lock(&mapMutex_);
    // remove() tells how many entries went, so the test and the removal are one step, and an item
    // is taken out only for a member who was listed.
    listed = keys_.remove(audienceId) > 0;
  }
  if (listed) {
    ListItemSide::post<AudienceItems>(items_, [audienceId](AudienceItems* items) { items->takeOut(audienceId); });
  }
  reportCount(-1);
}

void AudiencesView::refileFromAgent(quint64 userId, int lamp) {
  SHOW_USER_INFO info;
  if (!source_->getAudienceInfo(info, userId)) return;
  // A negative lamp means none was chosen, and the one in the agent's record stays.
  if (lamp >= 0) info.extInt4 = lamp;
  updateOneUserInfo(info);
}

void AudiencesView::slot_changeOneUserInfo(quint64 nUserId) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  if (!frozen()) refileFromAgent(nUserId);
}

void AudiencesView::slot_changeUserInfo(quint64 nUserId) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  refileFromAgent(nUserId);
}

void AudiencesView::slot_onNotifySetNoble(QVariant res, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  if (err_no != 0 || !res.canConvert<SetNobleNotify>() || frozen()) return;
  refileFromAgent(res.value<SetNobleNotify>()._uid);
}

void AudiencesView::setUserlistWidget(quint64 user_id, quint64 /*block_type*/, quint64 operation) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  // Operation 1 lights the limited lamp and any other value asks for the plain one; the block type
  // plays no part.
  refileFromAgent(user_id, operation == 1 ? kLampLimited : kLampPlain);
}

void AudiencesView::setUserlistWidget(quint64 /*admin_id*/, quint64 user_id, quint64 block_type, quint64 operation) {
  setUserlistWidget(user_id, block_type, operation);
}

// --- Limits --------------------------------------------------------------------------------

void AudiencesView::applyLimit(quint64 userId, int operatorType, int operatorOper) {
  QMutexLocker lock(&mapMutex_);
  // Type 2 picks the word list and type 1 the voice list; other types change nothing. So user 77
  // with type 2 and operation 1 is added to limitWordUsers_.
  QList<quint64>* list = operatorType == 2 ? &limitWordUsers_ : operatorType == 1 ? &limitVoiceUsers_ : nullptr;
  if (list == nullptr) return;
  // Adding does not look for duplicates, so a user limited twice stands in the list twice;
  // removeAll therefore clears every copy when the limit is lifted.
  if (operatorOper == 1)
    list->append(userId);
  else if (operatorOper == 0)
    list->removeAll(userId);
}

void AudiencesView::slot_onSetChannelLimitUser(quint64 userId, int operatorType, int operatorOper) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  SHOW_USER_INFO target;
  const bool listed = source_->getAudienceInfo(target, userId);
  // Must come before the refile below: checkLight reads these lists, and a user still on the word
  // list would get the limited lamp back when the limit is lifted.
  applyLimit(userId, operatorType, operatorOper);
  if (operatorType == 2 && (operatorOper == 0 || operatorOper == 1))
    emit with_.hub->sig_adminControlWord(operatorOper == 1, target.nickName);
  if (listed) refileFromAgent(userId, operatorOper == 1 ? kLampLimited : kLampPlain);
}

void AudiencesView::slot_onNotifySetChannelLimitUser(quint64 userId, quint64 operatorId, int operatorType,
                                                     int operatorOper) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  SHOW_USER_INFO target;
  const bool listed = source_->getAudienceInfo(target, userId);
  applyLimit(userId, operatorType, operatorOper);
  if (operatorType == 2) {
    SHOW_USER_INFO manager;
    source_->getAudienceInfo(manager, operatorId);
    const quint64 self = with_.cache != nullptr ? with_.cache->getCurrentUserId() : 0;
    // The own user gets a notice naming just the manager; for anyone else the notice names both
    // the user and the manager.
    if (userId == self)
      emit with_.hub->sig_ownBannedWord(operatorOper == 1, manager.nickName);
    else
      emit with_.hub->sig_audienceBannedWord(operatorOper == 1, target.nickName, manager.nickName);
  }
  if (listed) refileFromAgent(userId, operatorOper == 1 ? kLampLimited : kLampPlain);
}

void AudiencesView::slot_onGetChannelLimitUserList(QVariant res, int /*cseq*/, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  if (err_no == 0 && res.canConvert<GetChannelLimitUserListResponse>()) {
    const GetChannelLimitUserListResponse limits = res.value<GetChannelLimitUserListResponse>();
    // An answer for a channel the user has left must not replace the current lists.
    if (limits._channelid != source_->currentChannelId()) return;
    QMutexLocker lock(&mapMutex_);
    limitWordUsers_ = limits.limit_msg_u;
    limitVoiceUsers_ = limits.limit_voice_u;
  }
  // Works on a copy, since refileFromAgent leads to checkLight, which locks mapMutex_. After a
  // failed answer the list from before is used, so its lamps are set again.
  QList<quint64> limited;
  getLimitWordUsers(limited);
  for (const quint64 id : qAsConst(limited)) refileFromAgent(id, kLampLimited);
}

void AudiencesView::slot_onRejectWordMsg(quint64 nUserId) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  {
    QMutexLocker lock(&mapMutex_);
    ownWordRejects_.append(nUserId);
  }
  // The shared data manager keeps a list of its own, which has to change along with
  // ownWordRejects_.
  PublicStageryDataMgr::instance()->appendILimitWordUser(nUserId);
  refileFromAgent(nUserId, kLampLimited);
}

void AudiencesView::slot_onAllowWordMsg(quint64 nUserId) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  {
    QMutexLocker lock(&mapMutex_);
    ownWordRejects_.removeAll(nUserId);
  }
  PublicStageryDataMgr::instance()->removeILimitWordUser(nUserId);
  // The plain lamp holds only if no manager has limited the user too: an id still in
  // limitWordUsers_ is set back to the limited lamp by checkLight.
  refileFromAgent(nUserId, kLampPlain);
}

void AudiencesView::slot_onRejectVoiceMsg(quint64 nUserId) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  {
    QMutexLocker lock(&mapMutex_);
    ownVoiceRejects_.append(nUserId);
  }
  // The lamp has to be passed in here, because checkLight looks at the word lists alone.
  refileFromAgent(nUserId, kLampLimited);
}

void AudiencesView::slot_onAllowVoiceMsg(quint64 nUserId) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  {
    QMutexLocker lock(&mapMutex_);
    ownVoiceRejects_.removeAll(nUserId);
  }
  refileFromAgent(nUserId, kLampPlain);
}

void AudiencesView::slot_channelWriteLimit(int limitType) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  updateUserListWidgetStatusLamp(limitType);
}

void AudiencesView::slot_onNotifySetChannelWriteLimit(quint64 /*adminId*/, quint64 limitType) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  updateUserListWidgetStatusLamp(static_cast<int>(static_cast<quint32>(limitType)));
}

void AudiencesView::updateUserListWidgetStatusLamp(int channelLimitType) {
  {
    QMutexLocker lock(&mapMutex_);
    // Stored before the signal goes out, so a receiver that calls getChannelLimitType() reads the
    // new value.
    channelLimitType_ = channelLimitType;
  }
  emit sig_updateChnlLimit(channelLimitType);
}

// --- The room and its count ----------------------------------------------------------------

void AudiencesView::slot_enterChannelSucced(qint64 /*nChannelId*/) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  if (RoomAgent* rooms = with_.rooms) {
    emit rooms->sig_StopNobelAnimation();
    // The answer is heard by slot_RefreshAudienceCount, which sets the count for the new room.
    emit rooms->getOnlineUserInfo(0);
  }
}

void AudiencesView::slot_RefreshAudienceCount(QVariant res, int /*cseq*/, int /*err_no*/, QString /*err_msg*/) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  if (!res.canConvert<GetOnlineUserInfoResponse>()) return;
  const GetOnlineUserInfoResponse page = res.value<GetOnlineUserInfoResponse>();
  // The page names the real users `_singlepack_count` and everyone, robots included,
  // `_online_count` (0 when the service sent none).
  const quint32 everyone = page._online_count;
  // An online count of 120 is taken as it is; with 0 online and 30 real users, 30 is stored, and
  // reportCount then shows the listed members as 30 is below the trusted count.
  serverCount_.store(static_cast<int>(everyone != 0 ? everyone : page._singlepack_count));
  reportCount();
}

void AudiencesView::slot_NotifyAudienceCount(QVariant res, int /*err_no*/, QString /*err_msg*/) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  if (!res.canConvert<OnlineUserCountNotify_s>()) return;
  const OnlineUserCountNotify_s pushed = res.value<OnlineUserCountNotify_s>();
  const int count = static_cast<int>(pushed.user_count);
  serverCount_.store(count);
  // Sent as it came, even below the trusted count: a push of 30 shows 30, and the next reportCount
  // goes back to counting the listed members.
  emit with_.hub->sig_updateAudienceCount(count);
}
