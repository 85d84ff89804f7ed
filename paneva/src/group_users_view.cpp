/*
 * Keeps the member list of one group in m_users and reports its changes to the windows. Requests
 * go out through the group chat agent; answers and notices come back through the shared UI hub,
 * and each slot drops those of other groups. Answers that have a result change m_users only when
 * it is 0, while notices tell of something already done and are applied at once. The getters read
 * m_users alone and ask the agent for nothing, so a member's details are there only after an
 * answer or notice has brought them.
 */
#include "paneva/group_users_view.h"

#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "view_records.h"

namespace {

GroupChatAgent* agent() { return VyClient::instance()->getGroupChatAgent(); }

}  // namespace

GroupUsersView::GroupUsersView(quint64 groupId, quint64 userId, QObject* parent)
    : QObject(parent), m_groupId(groupId), m_userId(userId) {
  registerViewRecords();
  m_users.setGroupId(groupId);
  GroupChatSigSenderForUI* hub = GroupChatSigSenderForUI::instance();
  connect(hub, &GroupChatSigSenderForUI::sig_onGetGroupUserBaseInfo, this, &GroupUsersView::slot_onGetGroupUsersInfo);
  connect(hub, &GroupChatSigSenderForUI::sig_onGetGroupCard, this, &GroupUsersView::slot_onGetGroupCard);
  connect(hub, &GroupChatSigSenderForUI::sig_onUpdateGroupCard, this, &GroupUsersView::slot_onUpdateGroupCard);
  // GroupsView listens to this signal as well; here the list also changes the stored roles.
  connect(hub, &GroupChatSigSenderForUI::sig_onGetGroupManagerList, this, &GroupUsersView::slot_onGetGroupManagers);
  connect(hub, &GroupChatSigSenderForUI::sig_onSetGroupManager, this, &GroupUsersView::slot_onSetGroupManager);
  connect(hub, &GroupChatSigSenderForUI::sig_onKickoutGroupMember, this, &GroupUsersView::slot_onKickoutGroupUser);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyUpdateGroupCard, this,
          &GroupUsersView::slot_onNotifyUpdateGroupCard);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyJoinGroup, this, &GroupUsersView::slot_onNotifyJoinGroup);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyQuitGroup, this, &GroupUsersView::slot_onNotifyQuitGroup);
  // GroupsView hears this notice too, but acts only if the current user was removed. Here it
  // counts for any member of the group.
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyKickoutGroupMember, this,
          &GroupUsersView::slot_onNotifyKickoutGroupUser);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifySetGroupManager, this,
          &GroupUsersView::slot_onNotifySetGroupManager);
}

GroupUsersView::~GroupUsersView() = default;

// --- Requests ---------------------------------------------------------------------------------

void GroupUsersView::getGroupUsersInfo() { emit agent()->getGroupUsersInfo(GroupBase{m_userId, m_groupId}); }

void GroupUsersView::getGroupManagers() { emit agent()->getGroupManagers(GroupBase{m_userId, m_groupId}); }

// The record names the member whose card is wanted; unlike the requests around it, it does not
// carry m_userId.
void GroupUsersView::getGroupCard(quint64 userId) { emit agent()->getGroupCard(GetGroupCard{m_groupId, userId}); }

void GroupUsersView::kickoutGroupUser(quint64 userId) {
  // The first id is who asks, the last is who has to go. The member stays in m_users until the
  // answer says 0.
  emit agent()->kickoutGroupUser(KickoutGroupUser{m_userId, m_groupId, userId});
}

void GroupUsersView::setGroupManager(quint64 userId, unsigned short role) {
  // The wanted role travels in the request and is read back as controlValue in the answer.
  emit agent()->setGroupManager(SetGroupManager{m_userId, m_groupId, userId, role});
}

void GroupUsersView::updateGroupCard(quint64 userId, QString alias, QString phone, QString mail, QString remark) {
  // Nothing is sent in this case, so no answer signal follows either.
  if (userId != m_userId) return;  // a member edits only the own card
  emit agent()->updateGroupCard(UpdateGroupCard{m_groupId, userId, alias, phone, mail, remark});
}

QString GroupUsersView::getGroupUserNickname(quint64 userId) {
  // An id of 0 means the view's own user: with m_userId 42, both 0 and 42 give the name of 42. For
  // a member not yet loaded the name is one that was never set.
  return m_users.getGroupUser(userId == 0 ? m_userId : userId).getUserNickname();
}

// Here 0 is not turned into the own user, and the result is a copy that does not follow later
// changes.
CGroupUserInfo GroupUsersView::getGroupUser(quint64 userId) { return m_users.getGroupUser(userId); }

// --- Answers ----------------------------------------------------------------------------------

void GroupUsersView::slot_onGetGroupUsersInfo(GetGroupUsersInfoResponse response) {
  VY_ASSERT_THREAD(thread());
  // The hub reports the members of every group asked for, so an answer may belong to another view.
  if (response.groupId != m_groupId) return;
  GetGroupUsersInfoResponse_UI users{m_groupId, {}};
  for (const GroupMemberItem& member : qAsConst(response.members)) {
    // The member must exist before setBaseInfo(), which ignores unknown ids. For a known member
    // this returns false and leaves the card in place. The loop adds and refreshes but removes
    // nobody, because an answer may hold a single newcomer: with members 1, 2 and 3 stored, a list
    // of just 4 must leave all four.
    m_users.addGroupUser(member.userId);
    m_users.setBaseInfo(member.userId, member.nickName, member.avatarId, member.avatar, member.onlineState,
                        member.role);
    users.users << GroupUserItem_UI{member.userId, member.nickName,    member.avatarId,
                                    member.avatar, member.onlineState, member.role};
  }
  // Carries the members of this answer, not the whole of m_users, so a listener should merge it
  // and not take it for the full list.
  emit sig_onGetGroupUsersInfo(users);
}

void GroupUsersView::slot_onGetGroupCard(GetGroupCardResponse response) {
  VY_ASSERT_THREAD(thread());
  if (response.groupId != m_groupId) return;
  // The record's nickname, tel and email are the cache's alias, phone and mail; the nickname from
  // the base info is a separate field and stays. If the member is not in m_users the card is not
  // stored, but the signal below still goes out.
  m_users.setGroupCard(response.userId, response.nickname, response.tel, response.email, response.remark);
  emit sig_onGetGroupCard(GetGroupCardResponse_UI{response.userId, m_groupId, response.nickname, response.tel,
                                                  response.email, response.remark});
}

void GroupUsersView::slot_onUpdateGroupCard(UpdateGroupCardResponse response) {
  VY_ASSERT_THREAD(thread());
  const UpdateGroupCard& card = response.request;
  if (card.groupId != m_groupId) return;
  // A refused edit leaves the stored card alone, while the signal still returns the refused texts
  // together with the result.
  if (response.result == 0) m_users.setGroupCard(card.userId, card.nickname, card.tel, card.email, card.remark);
  emit sig_onUpdateGroupCard(UpdateGroupCardResponse_UI{response.result, card.userId, m_groupId, card.nickname,
                                                        card.tel, card.email, card.remark});
}

void GroupUsersView::slot_onGetGroupManagers(GetGroupManagersResponse response) {
  VY_ASSERT_THREAD(thread());
  if (response.request.groupId != m_groupId) return;
  // Roles are set before the signal, so a window that calls getGroupUser() in its handler sees
  // them. The owner keeps the owner role even if listed, but the signal passes the list as it
  // came.
  m_users.initGroupManagers(response.managerIds);
  emit sig_onGetGroupManagers(GetGroupManagersResponse_UI{m_groupId, response.request.userId, response.managerIds});
}

void GroupUsersView::slot_onSetGroupManager(SetGroupManagerResponse response) {
  VY_ASSERT_THREAD(thread());
  const SetGroupManager& change = response.request;
  if (change.groupId != m_groupId) return;
  // One conversion serves both the stored role and the UI record, so they cannot differ.
  const auto role = static_cast<quint16>(change.controlValue);
  if (response.result == 0) m_users.setGroupManager(change.memberId, role);
  emit sig_onSetGroupManager(
      SetGroupManagerResponse_UI{response.result, change.userId, m_groupId, change.memberId, role});
}

void GroupUsersView::slot_onKickoutGroupUser(KickoutGroupUserResponse response) {
  VY_ASSERT_THREAD(thread());
  const KickoutGroupUser& kick = response.request;
  if (kick.groupId != m_groupId) return;
  // Only a 0 result takes the member out. If a notice about the same removal also arrives, the
  // second call finds nothing and returns false.
  if (response.result == 0) m_users.removeGroupUser(kick.memberId);
  emit sig_onKickoutGroupUser(KickoutGroupUserResponse_UI{response.result, kick.userId, m_groupId, kick.memberId});
}

// --- Notices ----------------------------------------------------------------------------------

void GroupUsersView::slot_onNotifyUpdateGroupCard(UpdateGroupCardNotify notify) {
  VY_ASSERT_THREAD(thread());
  if (notify.groupId != m_groupId) return;
  // A notice has no result to check: the card has already changed, so it is stored directly.
  m_users.setGroupCard(notify.userId, notify.nickname, notify.tel, notify.email, notify.remark);
  emit sig_onNotifyUpdateGroupCard(
      UpdateGroupCardNotify_UI{notify.userId, m_groupId, notify.nickname, notify.tel, notify.email, notify.remark});
}

void GroupUsersView::slot_onNotifyJoinGroup(JoinGroupNotify notify) {
  VY_ASSERT_THREAD(thread());
  if (notify.groupId != m_groupId) return;
  // Until the answer comes the newcomer is known by id only. That answer goes through
  // slot_onGetGroupUsersInfo(), which fills in the rest.
  m_users.addGroupUser(notify.userId);
  // The newcomer reaches the windows with the answer to this: a one-member list.
  emit agent()->sig_getOneGourpUserInfo(m_groupId, notify.userId);
}

void GroupUsersView::slot_onNotifyQuitGroup(QuitGroupNotify notify) {
  VY_ASSERT_THREAD(thread());
  if (notify.groupId != m_groupId) return;
  // Taken out before the signal, so a handler that reads the member back no longer gets the stored
  // details.
  m_users.removeGroupUser(notify.userId);
  emit sig_onNotifyQuitGroup(QuitGroupNotify_UI{m_groupId, notify.userId});
}

void GroupUsersView::slot_onNotifyKickoutGroupUser(KickoutGroupUserNotify notify) {
  VY_ASSERT_THREAD(thread());
  // Any member of the group: one a manager removed is no member any more, whoever he is.
  if (notify.groupId != m_groupId) return;
  m_users.removeGroupUser(notify.userId);
  emit sig_onNotifyKickoutGroupUser(KickoutGroupUserNotify_UI{m_groupId, notify.userId, notify.adminId});
}

void GroupUsersView::slot_onNotifySetGroupManager(SetGroupManagerNotify notify) {
  VY_ASSERT_THREAD(thread());
  if (notify.groupId != m_groupId) return;
  // controlValue is stored as the new role. If the member is not in m_users nothing is stored, yet
  // the windows are still told.
  m_users.setGroupManager(notify.userId, notify.controlValue);
  emit sig_onNotifySetGroupManager(
      SetGroupManagerNotify_UI{m_groupId, notify.userId, notify.adminId, notify.controlValue});
}
