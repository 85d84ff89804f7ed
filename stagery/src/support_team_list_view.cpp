/*
 * Keeps the support team of the room's owner in step with the server and has its list items built
 * by SupporterItems. The slots run in the third view thread and update supporters_, the data by
 * user id, and lined_, the ids that have a line in the list. Item work is then posted through
 * items_, so this class touches no QStandardItem itself. A full answer replaces everything, while
 * a push or a changed nickname alters one line. mutex_ guards both containers and is released
 * before anything is posted.
 */
#include "stagery/support_team_list_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "poolrix/view_thread_factory.h"
#include "room_list_rules.h"
#include "supporter_items.h"

#include <QThread>

namespace {

// Serves both the entries of the full answer and the push, which share these fields. The user id
// is passed separately, and the number shown for an empty nickname is _vyid, not the user id.
template <typename Source>
supportteam supporterOf(const Source& source, quint64 userId) {
  supportteam supporter;
  supporter._user_id = userId;
  supporter._vyid = source._vyid;
  supporter._intimate_level = source._intimate_level;
  supporter._intimate_value = source._intimate_value;
  supporter._calias = shownNickname(source._calias, QString::number(source._vyid));
  return supporter;
}

}  // namespace

// `parent` goes to the item side only, because Qt cannot move an object that has a parent to
// another thread.
SupportTeamListView::SupportTeamListView(QObject* parent)
    : QObject(nullptr), rooms_(VyClient::instance()->getRoomAgent()), items_(std::make_shared<ItemSideLink>()) {
  items_->view = this;
  new SupporterItems(this, items_, parent);
  if (rooms_ != nullptr) {
    connect(rooms_, &RoomAgent::sig_onGetSupportTeams, this, &SupportTeamListView::slot_onGetSupportTeams);
    connect(rooms_, &RoomAgent::sig_onNotifyChangeSupportingTeam, this,
            &SupportTeamListView::slot_onNotifyChangeSupportingTeam);
    connect(rooms_, &RoomAgent::sig_audienceModify, this, &SupportTeamListView::slot_audienceModify);
    connect(rooms_, &RoomAgent::sig_gotAnchorInfo, this, &SupportTeamListView::slot_gotAnchorInfo);
  }
  ViewThreadFactory::adopt(this, ViewThreadFactory::getThirdThread());
}

// The item side emits through a plain pointer to this view, so it has to be told before the view
// is gone.
SupportTeamListView::~SupportTeamListView() { ListItemSide::viewGone(items_); }

void SupportTeamListView::getSupportTeamsRequest() {
  if (rooms_ != nullptr) emit rooms_->getSupportTeams();
}

void SupportTeamListView::getAllItems(QMap<quint64, QStandardItem*>& out) {
  out = ListItemSide::read<SupporterItems>(
      items_, [](SupporterItems* items) { return items->handOutAll(); }, QMap<quint64, QStandardItem*>());
}

// Both containers are emptied under one lock, so that no other thread sees lines without their
// data. Call it without holding mutex_.
void SupportTeamListView::forgetAll() {
  QMutexLocker lock(&mutex_);
  supporters_.clear();
  lined_.clear();
}

void SupportTeamListView::clearList() {
  forgetAll();
  ListItemSide::post<SupporterItems>(items_, [](SupporterItems* items) { items->clear(); });
}

quint64 SupportTeamListView::roomOwner() const {
  CHANNEL_INFO channel;
  if (rooms_ != nullptr) rooms_->getCurrentChannelInfo(channel);
  return channel.userInitiator;
}

void SupportTeamListView::slot_onGetSupportTeams(QVariant res, int /*cseq*/, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  // Clearing comes before the checks on purpose of order: an error or an answer for another owner
  // leaves an empty list, not the previous one.
  clearList();
  if (err_no != 0) return;
  if (res.canConvert<GetSupportTeamsResponse>()) {
    const GetSupportTeamsResponse answer = res.value<GetSupportTeamsResponse>();
    if (answer._ancher_uid != roomOwner()) return;
    // A count of 5 with 3 entries reads 3, and a count of -1 reads none.
    const int count = entriesToRead(answer.count, answer.supporting_team_list);
    QMutexLocker lock(&mutex_);
    for (int i = 0; i < count; ++i) {
      const SupportingTeamUser& entry = answer.supporting_team_list.at(i);
      // An intimacy of 0 means no place in the list, the same rule updateSupporter() applies to
      // pushes.
      if (entry._intimate_value == 0) continue;
      supporters_.insert(entry._user_id, supporterOf(entry, entry._user_id));
    }
  }
  QMap<quint64, supportteam> supporters;
  {
    // Copied in a block of its own, since insertSupportTeam() takes the lock again.
    QMutexLocker lock(&mutex_);
    supporters = supporters_;
  }
  insertSupportTeam(supporters);
}

void SupportTeamListView::insertSupportTeam(QMap<quint64, supportteam> supporters) {
  {
    QMutexLocker lock(&mutex_);
    for (auto supporter = supporters.cbegin(); supporter != supporters.cend(); ++supporter)
      lined_.insert(supporter.key());
  }
  // values() follows the map's keys, so the lines are handed over in ascending order of user id.
  const QList<supportteam> lines = supporters.values();
  ListItemSide::post<SupporterItems>(items_, [lines](SupporterItems* items) { items->rebuild(lines); });
}

void SupportTeamListView::slot_onNotifyChangeSupportingTeam(QVariant res, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  if (err_no != 0 || !res.canConvert<ChangeSupportingTeamNotify>()) return;
  const ChangeSupportingTeamNotify push = res.value<ChangeSupportingTeamNotify>();
  // A push can arrive after the user has changed rooms; one for another owner must not enter this
  // list.
  if (push._ancher_uid != roomOwner()) return;
  const supportteam supporter = supporterOf(push, push._user_id);
  {
    QMutexLocker lock(&mutex_);
    supporters_.insert(supporter._user_id, supporter);
  }
  updateSupporter(supporter);
}

// Compares whether the user has a line with whether the intimacy is above nothing. With a line, 50
// changes it and 0 removes it; without one, 50 adds it and 0 does nothing. lined_ is updated under
// the lock before the item work is posted, so the next push already decides by the new state, even
// if the item side has not caught up.
void SupportTeamListView::updateSupporter(supportteam supporter) {
  const quint64 userId = supporter._user_id;
  const bool kept = supporter._intimate_value != 0;
  bool lined = false;
  {
    QMutexLocker lock(&mutex_);
    lined = lined_.contains(userId);
    if (lined && !kept) {
      lined_.remove(userId);
      // Also takes back the entry the push slot has just inserted.
      supporters_.remove(userId);
    } else if (!lined && kept) {
      lined_.insert(userId);
    }
  }
  // Posted outside the lock: the item side emits to the window, which may call back.
  if (lined && kept)
    ListItemSide::post<SupporterItems>(items_, [supporter](SupporterItems* items) { items->change(supporter); });
  else if (lined)
    ListItemSide::post<SupporterItems>(items_, [userId](SupporterItems* items) { items->remove(userId); });
  else if (kept)
    ListItemSide::post<SupporterItems>(items_, [supporter](SupporterItems* items) { items->add(supporter); });
}

void SupportTeamListView::slot_audienceModify(qulonglong nUserId) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  {
    QMutexLocker lock(&mutex_);
    // Most audience changes need no more than this look-up if the user is no supporter. The lock
    // is released before the agent is called.
    if (!supporters_.contains(nUserId)) return;
  }
  SHOW_USER_INFO info;
  if (rooms_ != nullptr) rooms_->getAudienceInfo(info, nUserId);
  // An empty nickname keeps the one already shown.
  if (info.nickName.isEmpty()) return;
  bool lined = false;
  {
    QMutexLocker lock(&mutex_);
    // Searched again because the list may have been cleared while the lock was free.
    const auto supporter = supporters_.find(nUserId);
    if (supporter != supporters_.end()) supporter->_calias = info.nickName;
    lined = lined_.contains(nUserId);
  }
  // An entry in supporters_ does not imply a line, so there may be nothing to rename.
  if (!lined) return;
  const QString nickname = info.nickName;
  ListItemSide::post<SupporterItems>(items_,
                                     [nUserId, nickname](SupporterItems* items) { items->rename(nUserId, nickname); });
}

void SupportTeamListView::slot_gotAnchorInfo() { VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread()); }
