/*
 * Maps each group id to its one window and ties that window's life to the groups view. Opening a
 * group and hearing new information about it both end in refresh, which copies the cached record
 * into the window. The window's own close signal, a successful quit and a kickout all end in
 * slot_close. An entry is taken out before its window is deleted here, and the destroyed signal
 * covers deletion elsewhere, so the table holds no dangling pointers.
 */
#include "fronvel/chat/group_chat_main_mgr.h"

#include "fronvel/chat/chat_window_parts.h"
#include "fronvel/chat/group_chat_main.h"
#include "paneva/group_cache.h"
#include "paneva/groups_view.h"

GroupChatMainMgr* GroupChatMainMgr::instance() {
  static GroupChatMainMgr* manager = new GroupChatMainMgr();  // lives until the process ends
  return manager;
}

GroupChatMainMgr::GroupChatMainMgr() {
  // Queued signal connections can only carry argument types that are registered with Qt's
  // meta-type system.
  qRegisterMetaType<QuitGroupResponse_UI>("QuitGroupResponse_UI");
  qRegisterMetaType<KickoutGroupUserNotify_UI>("KickoutGroupUserNotify_UI");
  qRegisterMetaType<UpdateGroupInfoNotify_UI>("UpdateGroupInfoNotify_UI");
  GroupsView* groups = GroupsView::instance();
  connect(groups, &GroupsView::sig_onQuitGroup, this, &GroupChatMainMgr::slot_onQuitGroup);
  connect(groups, &GroupsView::sig_onNotifyKickoutGroupUser, this, &GroupChatMainMgr::slot_onNotifyKickoutGroupUser);
  connect(groups, &GroupsView::sig_onNotifyUpdateGroupInfo, this, &GroupChatMainMgr::slot_onNotifyUpdateGroupInfo);
  // A window opened before the group's information came (from a message) gets it, its picture too.
  connect(groups, &GroupsView::sig_onGetGroupInfo, this, [this](const GetGroupInfoResponse_UI& info) {
    // A group without a window yields null here and is passed over, so information alone never
    // opens one.
    if (GroupChatMain* window = windows_.value(info.groupId)) refresh(window, info.groupId);
  });
}

GroupChatMain* GroupChatMainMgr::open(quint64 groupId, bool show) {
  GroupChatMain* window = windows_.value(groupId);
  const bool made = window == nullptr;
  if (made) window = new GroupChatMain(groupId, nullptr);
  // Filled before it is presented, so a new window does not appear with an empty title area.
  refresh(window, groupId);
  // Connected only when newly made; reopening an existing window must not add second connections.
  if (made) {
    connect(window, &GroupChatMain::sig_closeGroupChatWidget, this, &GroupChatMainMgr::slot_close);
    // A window deleted by someone else is forgotten all the same.
    connect(window, &QObject::destroyed, this, [this, groupId, window] {
      // The pointer is compared because slot_close deletes later: the group may have been reopened
      // by then, and the old window's end must not remove the new window's entry.
      if (windows_.value(groupId) == window) windows_.remove(groupId);
    });
    windows_.insert(groupId, window);
  }
  chat_window::present(window, show);
  return window;
}

bool GroupChatMainMgr::hasWidget(quint64 groupId) const { return windows_.contains(groupId); }

void GroupChatMainMgr::closeAll() {
  const QList<GroupChatMain*> windows = windows_.values();
  // Emptied before deleting, since each deletion runs the destroyed handler above, which then
  // finds nothing to remove.
  windows_.clear();
  qDeleteAll(windows);
}

void GroupChatMainMgr::refresh(GroupChatMain* window, quint64 groupId) {
  const CGroupInfo info = CGroups::instance()->getGroupInfo(groupId);
  window->setGroupInfo(info.getGroupName(), info.getGroupNumber(), info.getGroupAvatar(), info.getGroupNotice());
}

void GroupChatMainMgr::slot_close(quint64 groupId) {
  GroupChatMain* window = windows_.take(groupId);
  // Deferred because the call can come from the window's own close signal, while its code is still
  // on the stack.
  if (window) window->deleteLater();
}

// A refused request leaves the user in the group: the window stays.
void GroupChatMainMgr::slot_onQuitGroup(QuitGroupResponse_UI quitGroup) {
  if (quitGroup.result == 0) slot_close(quitGroup.groupId);
}

void GroupChatMainMgr::slot_onNotifyKickoutGroupUser(KickoutGroupUserNotify_UI MyInfo) { slot_close(MyInfo.groupId); }

void GroupChatMainMgr::slot_onNotifyUpdateGroupInfo(UpdateGroupInfoNotify_UI groupinfo) {
  if (GroupChatMain* window = windows_.value(groupinfo.groupId)) refresh(window, groupinfo.groupId);
}
