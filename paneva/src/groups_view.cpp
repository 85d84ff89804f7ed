/*
 * Looks after the current user's groups as a whole: it asks for lists and details, keeps the
 * CGroups cache in step with answers and notices, and holds the views made for each group. A group
 * list makes a chat view and a setting view for each group in it before the windows are told. A
 * single group's details do the same, unless the request was marked beforehand as a mere look.
 * Member views are made on demand and removed on request. The three view maps and the join flags
 * each have their own mutex, while the slots are meant to run on this object's thread.
 */
#include "paneva/groups_view.h"

#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "paneva/group_cache.h"
#include "paneva/group_chat_view.h"
#include "paneva/group_join_and_invite_view.h"
#include "paneva/group_setting_view.h"
#include "paneva/group_users_view.h"
#include "view_records.h"

#include <QMutexLocker>

#include <mutex>

namespace {

GroupChatAgent* agent() { return VyClient::instance()->getGroupChatAgent(); }

}  // namespace

// Stays null until the first instance() call; read it through instance(), not directly.
GroupsView* GroupsView::m_pInstance = nullptr;

GroupsView* GroupsView::instance() {
  static std::once_flag once;
  // Threads that call at the same time wait until the one object is built. It lives on the thread
  // that got here first, and its constructor must not call instance() itself, or it would wait for
  // its own end.
  std::call_once(once, [] { m_pInstance = new GroupsView; });
  return m_pInstance;
}

GroupsView::GroupsView() : QObject(nullptr) {
  registerViewRecords();
  // Fetched before the connects, because several slots compare an answer's user with
  // getCurrentUserId().
  m_userInfoAgent = VyClient::instance()->getUserInfoAgent();
  GroupChatSigSenderForUI* hub = GroupChatSigSenderForUI::instance();
  connect(hub, &GroupChatSigSenderForUI::sig_onGetGroupList, this, &GroupsView::slot_onGetGroupList);
  connect(hub, &GroupChatSigSenderForUI::sig_onGetGroupInfo, this, &GroupsView::slot_onGetGroupInfo);
  connect(hub, &GroupChatSigSenderForUI::sig_onGetGroupOption, this, &GroupsView::slot_onGetGroupOption);
  connect(hub, &GroupChatSigSenderForUI::sig_onQuitGroup, this, &GroupsView::slot_onQuitGroup);
  connect(hub, &GroupChatSigSenderForUI::sig_onCreateGroup, this, &GroupsView::slot_onCreateGroup);
  connect(hub, &GroupChatSigSenderForUI::sig_onDropGroup, this, &GroupsView::slot_onDropGroup);
  // GroupUsersView takes the same signal to set the roles of its members; here the list is only
  // handed on.
  connect(hub, &GroupChatSigSenderForUI::sig_onGetGroupManagerList, this, &GroupsView::slot_onGetGroupManagers);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyUpdateGroupInfo, this, &GroupsView::slot_onNotifyUpdateGroupInfo);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyUpdateGroupSetting, this,
          &GroupsView::slot_onNotifyUpdateGroupSetting);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyUpdateGroupNotice, this,
          &GroupsView::slot_onNotifyUpdateGroupNotice);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyDropGroup, this, &GroupsView::slot_onNotifyDropGroup);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyKickoutGroupMember, this,
          &GroupsView::slot_onNotifyKickoutGroupUser);
}

GroupsView::~GroupsView() = default;

// Asked anew on each call and not stored, so checks and requests follow the user the agent reports
// now. Without the agent it gives 0.
quint64 GroupsView::getCurrentUserId() const { return m_userInfoAgent ? m_userInfoAgent->getCurrentUserId() : 0; }

// Pairs the asking user with the group; the list request, which is about no single group, passes
// 0.
GroupBase GroupsView::base(quint64 groupId) const { return GroupBase{getCurrentUserId(), groupId}; }

// --- Requests ---------------------------------------------------------------------------------

void GroupsView::getGroupList() { emit agent()->getGroupList(base(0)); }

// Asks for a group's details and ties the pending join flag to this one request, so that the
// answer knows whether to make views.
void GroupsView::getGroupInfo(quint64 groupId) {
  {
    QMutexLocker lock(&m_agreeJoinGroupMutex);
    // The flag moves from the shared member to an entry under the group's id, and the member goes
    // back to true. Say setAgreeJoinGroupFlag(false) is followed by getGroupInfo(7) and
    // getGroupInfo(8): the map then holds false for 7 and true for 8, so the answers may come in
    // either order. A later request for the same group overwrites its entry.
    m_joinFlags.insert(groupId, m_agreeJoinGroup);
    m_agreeJoinGroup = true;
  }
  // Sent after the entry is in place, so the answer finds it, and after the lock is released,
  // since slot_onGetGroupInfo() takes the same mutex.
  emit agent()->getGroupInfo(base(groupId));
}

void GroupsView::getGroupOptionInfo(quint64 groupId) { emit agent()->getGroupOptionInfo(base(groupId)); }

void GroupsView::getGroupManagers(quint64 groupId) { emit agent()->getGroupManagers(base(groupId)); }

// The group stays in the cache until the answer reports 0, as it does for dropGroup().
void GroupsView::quitGroup(quint64 groupId) { emit agent()->quitGroup(base(groupId)); }

void GroupsView::dropGroup(quint64 groupId) { emit agent()->dropGroup(base(groupId)); }

void GroupsView::createGroup(QString name, QString introduction, unsigned short verifyType, unsigned int avatarId,
                             QString avatar, unsigned int type, unsigned int subType) {
  CreateGroup request;
  // Filled by name, as the record has many numbers that would be easy to swap by position. The
  // whole record comes back with the answer and is then the source for the cache.
  request.userId = getCurrentUserId();
  request.groupName = name;
  request.groupIntro = introduction;
  request.verifyType = verifyType;
  request.avatarId = static_cast<int>(avatarId);
  request.groupIcon = avatar;
  request.groupType = static_cast<int>(type);
  request.subType = static_cast<int>(subType);
  emit agent()->createGroup(request);
}

// --- The per-group views ----------------------------------------------------------------------

GroupChatView* GroupsView::getGroupChatView(quint64 groupId) {
  QMutexLocker lock(&m_chatViewsMutex);
  // Gives null for a group without a chat view and never makes one; that is left to
  // createGrpChatAndSettingView().
  return m_chatViews.value(groupId, nullptr);
}

GroupSettingView* GroupsView::getGroupSettingView(quint64 groupId) {
  QMutexLocker lock(&m_settingViewsMutex);
  // Null here too until the group list, its details or its creation has made the view.
  return m_settingViews.value(groupId, nullptr);
}

GroupUsersView* GroupsView::createGroupUsersView(quint64 groupId) {
  QMutexLocker lock(&m_usersViewsMutex);
  // The index operator adds a null entry for a new group, and the reference lets the next line
  // fill it in place. Looking and making happen under one lock, so two callers get the same view.
  GroupUsersView*& view = m_usersViews[groupId];
  // The user id is fixed in the view at this point. It has no parent, so it lives until
  // removeGroupUsersView() disposes of it.
  if (view == nullptr) view = new GroupUsersView(groupId, getCurrentUserId(), nullptr);
  return view;
}

void GroupsView::removeGroupUsersView(quint64 groupId) {
  QMutexLocker lock(&m_usersViewsMutex);
  // Later, not now: a window or a queued delivery may still be in one of its calls.
  if (GroupUsersView* view = m_usersViews.take(groupId)) view->deleteLater();
}

GroupJoinAndInviteView* GroupsView::getGroupJoinAndInviteView() {
  // Made on first use and bound to the user of that moment. No mutex guards this pointer, so calls
  // have to come from one thread.
  if (m_joinAndInviteView == nullptr) m_joinAndInviteView = new GroupJoinAndInviteView(getCurrentUserId(), nullptr);
  return m_joinAndInviteView;
}

void GroupsView::setAgreeJoinGroupFlag(bool agree) {
  QMutexLocker lock(&m_agreeJoinGroupMutex);
  // Applies to the next getGroupInfo() call, whatever its group, and to that one only. It must
  // therefore be set right before the request it is meant for.
  m_agreeJoinGroup = agree;
}

void GroupsView::getAgreeJoinGroupFlag(bool& out) {
  QMutexLocker lock(&m_agreeJoinGroupMutex);
  // Shows the flag still waiting for a request. After getGroupInfo() it reads true again, even if
  // that request was sent with false.
  out = m_agreeJoinGroup;
}

// Makes the chat and setting views for the listed groups and skips groups that have them, so it
// can be called again with the same ids.
void GroupsView::createGrpChatAndSettingView(CreateGrpChatAndSetView registerGroupList) {
  for (const quint64 groupId : qAsConst(registerGroupList.groupIds)) {
    {
      QMutexLocker lock(&m_chatViewsMutex);
      // A chat view that is already there came from an earlier pass, which goes on to the setting
      // view as well. Open views are kept, since windows may hold pointers to them.
      if (m_chatViews.contains(groupId)) continue;
      m_chatViews.insert(groupId, new GroupChatView(groupId, registerGroupList.userId, nullptr));
    }
    // The chat mutex is free again by now. The two are never held together, so there is no locking
    // order to keep.
    QMutexLocker lock(&m_settingViewsMutex);
    if (!m_settingViews.contains(groupId))
      m_settingViews.insert(groupId, new GroupSettingView(groupId, registerGroupList.userId, nullptr));
  }
}

// --- Answers ----------------------------------------------------------------------------------

void GroupsView::slot_onGetGroupList(GroupListResponse response) {
  VY_ASSERT_THREAD(thread());
  // An answer meant for another user, such as one asked for before the account changed, must not
  // fill this user's cache.
  if (response.userId != getCurrentUserId()) return;
  CGroups* cache = CGroups::instance();
  GetGroupListResponse_UI list;
  list.userId = response.userId;
  // Collects the ids in the same pass as the cache and the UI list, so that all three cover the
  // same groups.
  CreateGrpChatAndSetView views{response.userId, {}};
  for (const GroupItem& item : qAsConst(response.groups)) {
    // The entry is made first and its values are set after it; the same order is kept wherever a
    // group enters the cache here.
    cache->addGroup(item.groupId);
    cache->setGroupBaseInfo(item.groupId, item.groupName, item.avatarId, item.avatar, item.remark);
    views.groupIds << item.groupId;
    list.groups << GroupListItem_UI{item.groupId, item.groupName, item.avatarId, item.avatar, item.remark};
  }
  // Views come before the signal, so a window can call getGroupChatView() from its handler and get
  // one.
  if (!views.groupIds.isEmpty()) createGrpChatAndSettingView(views);
  emit sig_onGetGroupList(list);
}

void GroupsView::slot_onGetGroupInfo(GetGroupInfoResponse response) {
  VY_ASSERT_THREAD(thread());
  if (response.userId != getCurrentUserId()) return;
  const quint64 groupId = response.groupId;
  CGroups* cache = CGroups::instance();
  cache->addGroup(groupId);
  // Narrowed once and used for both the cache and the UI record, so the two agree.
  const auto avatarId = static_cast<unsigned short>(response.avatarId);
  cache->setGroupBaseInfo(groupId, response.groupName, avatarId, response.avatar, response.remark);
  cache->setGroupExtendInfo(groupId, static_cast<unsigned int>(response.groupType), response.groupIntro,
                            response.groupNotice, static_cast<unsigned int>(response.subType), response.groupNumber,
                            response.ownerId);
  const GetGroupInfoResponse_UI info{response.userId,
                                     groupId,
                                     response.groupName,
                                     response.remark,
                                     static_cast<quint32>(response.groupType),
                                     response.groupIntro,
                                     response.groupNotice,
                                     response.avatar,
                                     static_cast<quint32>(response.subType),
                                     response.groupNumber,
                                     avatarId,
                                     response.ownerId};
  // Goes out for every answer to this user, also when the group was only looked at. The views may
  // not exist yet; sig_updateGroupListUI below is the one that follows their making.
  emit sig_onGetGroupInfo(info);
  // An answer without an entry counts as joined. That is so for the second of two answers about
  // one group, as the first has used up the entry.
  bool joined = true;
  {
    QMutexLocker lock(&m_agreeJoinGroupMutex);
    const auto mark = m_joinFlags.find(groupId);
    if (mark != m_joinFlags.end()) {
      joined = *mark;
      // Removed once read, so a false left by one look cannot hold back the views after a later
      // join.
      m_joinFlags.erase(mark);
    }
  }
  // For a mere look the work ends here: the details are cached and shown, but the group is not
  // registered, gets no views and does not enter the list.
  if (!joined) return;
  // Called with the flag mutex already released, since this and the next line run code of other
  // classes.
  getGroupJoinAndInviteView()->registerGroup(RegisterInterestedGroups{response.userId, 0, {groupId}});
  createGrpChatAndSettingView(CreateGrpChatAndSetView{response.userId, {groupId}});
  // Comes last, so that a window adding the group to its list finds both views ready.
  emit sig_updateGroupListUI(info);
}

void GroupsView::slot_onGetGroupOption(GetGroupOptionResponse response) {
  VY_ASSERT_THREAD(thread());
  if (response.userId != getCurrentUserId()) return;
  // On failure the cached options stay as they were, and the signal still reports the result.
  if (response.result == 0)
    CGroups::instance()->setGroupOptionInfo(response.groupId, static_cast<unsigned int>(response.verifyType),
                                            response.msgMode, response.talkMode, response.channelId);
  emit sig_onGetGroupOption(GetGroupOptionResponse_UI{response.result, 0, response.userId, response.groupId,
                                                      static_cast<quint32>(response.verifyType), response.channelId,
                                                      response.msgMode, response.talkMode});
}

void GroupsView::slot_onQuitGroup(QuitGroupResponse response) {
  VY_ASSERT_THREAD(thread());
  if (response.userId != getCurrentUserId()) return;
  // The group leaves the cache only when the quit went through. A refused quit keeps it, and the
  // windows learn the result either way.
  if (response.result == 0) CGroups::instance()->removeGroup(response.groupId);
  emit sig_onQuitGroup(QuitGroupResponse_UI{response.result, response.groupId, response.userId});
}

void GroupsView::slot_onCreateGroup(CreateGroupResponse response) {
  VY_ASSERT_THREAD(thread());
  const CreateGroup& request = response.request;
  // Beside the echoed request the answer brings the new group's id and number, so the cache is
  // filled from the request and needs no second round trip.
  if (response.result == 0) {
    CGroups* cache = CGroups::instance();
    cache->addGroup(response.groupId);
    // A new group has no remark yet, hence the empty text.
    cache->setGroupBaseInfo(response.groupId, request.groupName, static_cast<unsigned short>(request.avatarId),
                            request.groupIcon, QString());
    // The verify type is the one asked for; message mode, talk mode and channel start at 0 until
    // an options answer sets them.
    cache->setGroupOptionInfo(response.groupId, request.verifyType, 0, 0, 0);
    // Made before the signal, so the window that asked for the group can open its chat at once.
    createGrpChatAndSettingView(CreateGrpChatAndSetView{request.userId, {response.groupId}});
  }
  // Sent on failure too, with the texts of the request, so a window can show what was refused. The
  // ids mean a new group only when the result is 0.
  emit sig_onCreateGroup(CreateGroupResponse_UI{
      response.result, response.groupId, static_cast<quint32>(response.groupNumber), request.userId, request.groupName,
      request.groupIntro, request.verifyType, static_cast<quint32>(request.avatarId), request.groupIcon,
      static_cast<quint32>(request.groupType), static_cast<quint32>(request.subType)});
}

void GroupsView::slot_onDropGroup(DropGroupResponse response) {
  VY_ASSERT_THREAD(thread());
  const GroupBase& request = response.request;
  if (request.userId != getCurrentUserId()) return;
  // Cache first, then the signal, so a handler that reads the cache no longer finds the dropped
  // group.
  if (response.result == 0) CGroups::instance()->removeGroup(request.groupId);
  emit sig_onDropGroup(DropGroupResponse_UI{response.result, request.userId, request.groupId});
}

void GroupsView::slot_onGetGroupManagers(GetGroupManagersResponse response) {
  VY_ASSERT_THREAD(thread());
  // Passed on for any group and without touching CGroups: the roles are kept by each
  // GroupUsersView for its own members.
  emit sig_onGetGroupManagers(
      GetGroupManagersResponse_UI{response.request.groupId, response.request.userId, response.managerIds});
}

// --- Notices ----------------------------------------------------------------------------------

void GroupsView::slot_onNotifyUpdateGroupInfo(UpdateGroupInfoNotify notify) {
  VY_ASSERT_THREAD(thread());
  const auto avatarId = static_cast<quint16>(notify.avatarId);
  // A notice reports a change already made, so there is no result to test before it is stored.
  CGroups::instance()->updateGroupInfo(notify.groupId, notify.groupName, notify.remark, notify.groupIntro,
                                       notify.groupNotice, avatarId, notify.avatar);
  emit sig_onNotifyUpdateGroupInfo(UpdateGroupInfoNotify_UI{
      notify.userId, notify.groupId, notify.groupName, notify.remark, static_cast<quint32>(notify.groupType),
      notify.groupIntro, notify.groupNotice, notify.avatar, static_cast<quint32>(notify.subType), avatarId});
}

void GroupsView::slot_onNotifyUpdateGroupSetting(UpdateGroupSettingNotify notify) {
  VY_ASSERT_THREAD(thread());
  // Stored before the signal, as with the other notices, so handlers read the new verify type.
  CGroups::instance()->updateGroupSetting(notify.groupId, notify.verifyType);
  emit sig_onNotifyUpdateGroupSetting(
      UpdateGroupSettingNotify_UI{notify.groupId, notify.userId, notify.verifyType, notify.channelId});
}

void GroupsView::slot_onNotifyUpdateGroupNotice(UpdateGroupNoticeNotify notify) {
  VY_ASSERT_THREAD(thread());
  CGroups::instance()->updateGroupNotice(notify.groupId, notify.notice);
  emit sig_onNotifyUpdateGroupNotice(UpdateGroupNoticeNotify_UI{notify.userId, notify.groupId, notify.notice});
}

void GroupsView::slot_onNotifyDropGroup(DropGroupNotify notify) {
  VY_ASSERT_THREAD(thread());
  // The group no longer exists for anyone, so it is removed without comparing users.
  CGroups::instance()->removeGroup(notify.groupId);
  emit sig_onNotifyDropGroup(DropGroupNotify_UI{notify.groupId, notify.adminId});
}

void GroupsView::slot_onNotifyKickoutGroupUser(KickoutGroupUserNotify notify) {
  VY_ASSERT_THREAD(thread());
  // The hub tells of any member's removal, but only the current user's own ends the group here.
  // With current user 42, a notice about 50 stops at this line, and one about 42 removes the
  // group.
  if (notify.userId != getCurrentUserId()) return;
  CGroups::instance()->removeGroup(notify.groupId);
  emit sig_onNotifyKickoutGroupUser(KickoutGroupUserNotify_UI{notify.groupId, notify.userId, notify.adminId});
}
