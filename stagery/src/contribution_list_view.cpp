/*
 * Keeps the list of top spenders, sorted by falling sum, and signals when it changes. A full
 * answer replaces the list, a change notice moves or adds one user, and an audience change
 * refreshes a listed user's name and level. These slots run on the third view thread while other
 * threads may read, so list_ is touched only under mutex_ and handed out as a copy.
 */
#include "stagery/contribution_list_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "poolrix/view_thread_factory.h"
#include "room_list_rules.h"

#include <algorithm>

namespace {

// The copy is built field by field, so a change notice can be passed in as well and just the
// fields the list uses are kept.
ExpendTopUser entryOf(const ExpendTopUser& source) {
  ExpendTopUser entry;
  entry._uid = source._uid;
  entry._expend_kb_sum = source._expend_kb_sum;
  entry._noble_level = source._noble_level;
  entry._vyid = source._vyid;
  entry._calias = shownNickname(source._calias, QString::number(source._vyid));
  return entry;
}

}  // namespace

// The given parent is not used: Qt refuses to move an object with a parent to another thread, and
// the slots here assert that they run on the third one.
ContributionListView::ContributionListView(QObject* /*parent*/)
    : QObject(nullptr), rooms_(VyClient::instance()->getRoomAgent()) {
  if (rooms_ != nullptr) {
    connect(rooms_, &RoomAgent::sig_onGetExpendTopUser, this, &ContributionListView::slot_onGetExpendTopUser);
    connect(rooms_, &RoomAgent::sig_onNotifyExpendTopUserChange, this,
            &ContributionListView::slot_onNotifyExpendTopUserChange);
    connect(rooms_, &RoomAgent::sig_audienceModify, this, &ContributionListView::slot_audienceModify);
  }
  ViewThreadFactory::adopt(this, ViewThreadFactory::getThirdThread());
}

ContributionListView::~ContributionListView() = default;

void ContributionListView::getExpendTopUserRequest() {
  if (rooms_ != nullptr) emit rooms_->getExpendTopUser();
}

void ContributionListView::getExpendTopUserList(QList<ExpendTopUser>& out) {
  QMutexLocker lock(&mutex_);
  out = list_;
}

void ContributionListView::clearList() {
  QMutexLocker lock(&mutex_);
  list_.clear();
}

bool ContributionListView::expendTopUserSort(ExpendTopUser a, ExpendTopUser b) {
  return a._expend_kb_sum > b._expend_kb_sum;
}

void ContributionListView::slot_onGetExpendTopUser(QVariant res, int /*cseq*/, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  if (err_no != 0 || !res.canConvert<GetExpendTopUserResponse>()) return;
  const GetExpendTopUserResponse answer = res.value<GetExpendTopUserResponse>();
  // clearList takes the lock itself, so it must run before the block below locks the same mutex.
  clearList();
  const int count = entriesToRead(answer.count, answer.users);
  if (count == 0) return;
  {
    QMutexLocker lock(&mutex_);
    for (int i = 0; i < count; ++i) list_.append(entryOf(answer.users.at(i)));
    std::sort(list_.begin(), list_.end(), &ContributionListView::expendTopUserSort);
  }
  // Emitted after the lock is released, so a receiver called directly can fetch the list without
  // waiting for a lock this thread still holds.
  emit sig_updateExpendTopUser();
}

void ContributionListView::slot_onNotifyExpendTopUserChange(QVariant res, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  if (err_no != 0 || !res.canConvert<ExpendTopUserChangeNotify>()) return;
  const ExpendTopUser entry = entryOf(res.value<ExpendTopUserChangeNotify>());
  {
    QMutexLocker lock(&mutex_);
    const auto old = std::find_if(list_.begin(), list_.end(),
                                  [&entry](const ExpendTopUser& listed) { return listed._uid == entry._uid; });
    // Removed before the new place is searched, so the user is listed once and the search runs on
    // a sorted list: with sums 90, 70 and 50, a user rising from 50 to 80 leaves 90, 70 and goes
    // in between.
    if (old != list_.end()) list_.erase(old);
    // The list stays sorted: the entry goes after every larger or equal sum, as a full sort
    // would place it (equal sums have no order of their own).
    list_.insert(std::upper_bound(list_.begin(), list_.end(), entry, &ContributionListView::expendTopUserSort), entry);
  }
  emit sig_updateExpendTopUser();
}

void ContributionListView::slot_audienceModify(qulonglong nUserId) {
  VY_ASSERT_THREAD(ViewThreadFactory::getThirdThread());
  {
    QMutexLocker lock(&mutex_);
    const auto listed = std::find_if(list_.begin(), list_.end(),
                                     [nUserId](const ExpendTopUser& entry) { return entry._uid == nUserId; });
    if (listed == list_.end()) return;
    SHOW_USER_INFO info;
    if (rooms_ == nullptr || !rooms_->getAudienceInfo(info, nUserId)) return;
    // Name and level do not affect the order, so the entry is changed in place without a new sort.
    listed->_calias = info.nickName;
    listed->_noble_level = info.nobleLevel;
  }
  emit sig_updateExpendTopUser();
}
