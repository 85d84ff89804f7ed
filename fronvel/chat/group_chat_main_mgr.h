// One group chat window per group: opened (shown or kept hidden) here, with the title area and
// notice refreshed from the group cache at every opening and at every information notice of the
// group, and closed when the user leaves the group or is put out of it. Closing a window through
// its own buttons forgets it; through the system (Alt+F4) only hides it. UI thread; created on
// first use, never deleted.
#pragma once

#include <QHash>
#include <QObject>

#include "fronvel/fronvel_export.h"
#include "paneva/group_ui_records.h"

class GroupChatMain;

class FRONVEL_EXPORT GroupChatMainMgr : public QObject {
  Q_OBJECT

 public:
  static GroupChatMainMgr* instance();

  // The group's window, made when there is none; shown normal and activated, or hidden.
  GroupChatMain* open(quint64 groupId, bool show);
  bool hasWidget(quint64 groupId) const;
  // The session ended: every window goes.
  void closeAll();

 public slots:
  // Deletes the group's window later and forgets it; nothing without one.
  void slot_close(quint64 groupId);
  // The own request to leave a group was answered: a group left closes its window.
  void slot_onQuitGroup(QuitGroupResponse_UI quitGroup);
  // The user was put out of a group (the groups view tells only the user's own).
  void slot_onNotifyKickoutGroupUser(KickoutGroupUserNotify_UI MyInfo);
  void slot_onNotifyUpdateGroupInfo(UpdateGroupInfoNotify_UI groupinfo);

 private:
  GroupChatMainMgr();
  void refresh(GroupChatMain* window, quint64 groupId);

  QHash<quint64, GroupChatMain*> windows_;
};
