/*
 * Carries out what the member list's menu asks for and keeps the rows in step with the group. Menu
 * signals reach the slots, which take the member view from link_ and send the request; answers and
 * notices return through the connections made in connectView and remove rows or open a card. The
 * list and link_ must name the same group, because the slots drop what carries another group's id.
 */
#include "fronvel/groups/group_users_widget.h"

#include "fronvel/groups/group_list_widget.h"
#include "fronvel/groups/group_member_rows.h"
#include "fronvel/groups/group_user_list_view.h"
#include "glimra/q_search_chanel.h"
#include "glimra/window_mgr.h"
#include "paneva/group_users_view.h"
#include "poolrix/site_addresses.h"

namespace {

constexpr int kCardPage = 3;

}  // namespace

GroupUsersWidget::GroupUsersWidget(QWidget* parent)
    : QWidget(parent),
      list_(new GroupUserListView(this)),
      link_(this, [this](GroupUsersView* view) { connectView(view); }) {
  buildMemberListForm(this, QStringLiteral("GroupUsersWidget"), list_);
  connect(list_, &GroupUserListView::sig_viewGroupUserInfo, this, &GroupUsersWidget::slot_viewGroupUserInfo);
  connect(list_, &GroupUserListView::sig_addGroupUserToFriend, this, &GroupUsersWidget::slot_addGroupUserToFriend);
  connect(list_, &GroupUserListView::sig_viewGroupUserCard, this, &GroupUsersWidget::slot_viewGroupUserCard);
  connect(list_, &GroupUserListView::sig_setGroupManager, this, &GroupUsersWidget::slot_setGroupManager);
  connect(list_, &GroupUserListView::sig_kickGroupUser, this, &GroupUsersWidget::slot_kickGroupUser);
}

// Given to link_ as its callback, this ties the panel to a member view: followMemberRows takes
// care of the rows' contents, the connections below of removals and cards. They are plain
// connections, so a second run for the same view would double them.
void GroupUsersWidget::connectView(GroupUsersView* view) {
  followMemberRows(view, this, list_);
  connect(view, &GroupUsersView::sig_onKickoutGroupUser, this, &GroupUsersWidget::slot_onKickoutGroupUser);
  connect(view, &GroupUsersView::sig_onNotifyQuitGroup, this, &GroupUsersWidget::slot_onNotifyQuitGroup);
  connect(view, &GroupUsersView::sig_onNotifyKickoutGroupUser, this, &GroupUsersWidget::slot_onNotifyKickoutGroupUser);
  connect(view, &GroupUsersView::sig_onGetGroupCard, this, &GroupUsersWidget::slot_onGetGroupCard);
}

void GroupUsersWidget::setGroupId(quint64 groupId) {
  if (groupId == link_.groupId()) return;
  // Rows and outstanding card requests belong to the old group and go before the new one is bound.
  // The list needs the id too: it puts it into its menu signals, which the slots compare with
  // link_.
  list_->clearItems();
  cardsAsked_.clear();
  list_->setGroupId(groupId);
  link_.bind(groupId);
  if (GroupUsersView* view = link_.take()) view->getGroupUsersInfo();
}

void GroupUsersWidget::slot_onGetGroupUsersInfo(GetGroupUsersInfoResponse_UI answer) { showMembers(list_, answer); }

void GroupUsersWidget::slot_viewGroupUserInfo(quint64 userId, quint64) { WindowMgr::instance()->openUserInfo(userId); }

void GroupUsersWidget::slot_addGroupUserToFriend(quint64 userId, quint64) {
  const QString page =
      SiteAddresses::page(SiteAddresses::LiveApi, QStringLiteral("/Indexroom/searchfriend")).toString();
  QSearchChanel::instance(page)->EnterAddFriend(userId);
}

void GroupUsersWidget::slot_viewGroupUserCard(quint64 userId, quint64 groupId) {
  if (groupId != link_.groupId()) return;
  GroupUsersView* view = link_.take();
  if (!view) return;
  // Noted before the request, so that even an answer delivered during the call is recognised, and
  // after the view check, so that no entry waits for a request that was not sent.
  cardsAsked_.insert(userId);
  view->getGroupCard(userId);
}

void GroupUsersWidget::slot_setGroupManager(quint64 userId, quint64 groupId, quint32 newRole) {
  if (groupId != link_.groupId()) return;
  // The narrowing loses nothing for the values the list's menu sends, 1 and 2.
  if (GroupUsersView* view = link_.take()) view->setGroupManager(userId, static_cast<unsigned short>(newRole));
}

// No question first: the row goes when the service confirms the removal.
void GroupUsersWidget::slot_kickGroupUser(quint64 userId, quint64 groupId) {
  if (groupId != link_.groupId()) return;
  if (GroupUsersView* view = link_.take()) view->kickoutGroupUser(userId);
}

void GroupUsersWidget::slot_onGetGroupCard(GetGroupCardResponse_UI card) {
  // The group is compared first, so another group's card does not use up an entry. Since
  // cardsAsked_ is a set, two requests for one member before the first answer open one dialog.
  if (card.groupId != link_.groupId() || !cardsAsked_.remove(card.userId)) return;
  GroupListWidget::openers().settings(card.groupId, card, kCardPage);
}

void GroupUsersWidget::slot_onKickoutGroupUser(KickoutGroupUserResponse_UI kicker) {
  // A refused removal (result other than 0) leaves the row. If a notice has already taken the row
  // away, removeItem finds nothing and returns 0.
  if (kicker.result == 0 && kicker.groupId == link_.groupId()) list_->removeItem(kicker.memberId);
}

void GroupUsersWidget::slot_onNotifyQuitGroup(QuitGroupNotify_UI quitUser) {
  if (quitUser.groupId == link_.groupId()) list_->removeItem(quitUser.userId);
}

void GroupUsersWidget::slot_onNotifyKickoutGroupUser(KickoutGroupUserNotify_UI removed) {
  if (removed.groupId == link_.groupId()) list_->removeItem(removed.userId);
}
