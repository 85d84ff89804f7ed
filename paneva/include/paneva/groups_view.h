// The chat-group side of the hall, one per process: lists the user's groups, creates, quits
// and dissolves them, fetches a group's information, options and managers, keeps the group
// cache (CGroups) in step with the answers and notices, and hands out the per-group views:
// a chat view and a settings view per group, a members view on demand, one join and
// invitation view.
//
// Answers carry the agent's result: the cache changes only on 0, and a failed answer is still
// emitted with its result for the window to judge. Answers about another user are dropped.
//
// The join flag: a window that fetches a group's information only to show it (a group the
// user applies to) sets the flag false before getGroupInfo(g); that marks g, and g's answer
// is then shown without subscribing the group, giving it views or listing it. Another group's
// answer neither reads nor clears that mark; unmarked groups count as joined.
//
// UI thread; the agent's answers arrive queued. The views it makes have no parent and are its
// own; only a members view is ever deleted (removeGroupUsersView, later: watch destroyed()).
#pragma once

#include "dorvant/records/group_records.h"
#include "paneva/group_ui_records.h"
#include "paneva/paneva_export.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

class GroupChatView;
class GroupJoinAndInviteView;
class GroupSettingView;
class GroupUsersView;
class UserInfoAgent;

struct CreateGrpChatAndSetView {
  quint64 userId = 0;
  QList<quint64> groupIds;
};

class PANEVA_EXPORT GroupsView : public QObject {
  Q_OBJECT
 public:
  static GroupsView* instance();
  ~GroupsView() override;

  void getGroupList();
  void getGroupInfo(quint64 groupId);
  void getGroupOptionInfo(quint64 groupId);
  void getGroupManagers(quint64 groupId);
  void quitGroup(quint64 groupId);
  void dropGroup(quint64 groupId);
  // verifyType: 1 anyone may join, 2 a manager approves, 3 nobody may join.
  void createGroup(QString name, QString introduction, unsigned short verifyType, unsigned int avatarId, QString avatar,
                   unsigned int type, unsigned int subType);

  quint64 getCurrentUserId() const;
  // Null for a group without views yet.
  GroupChatView* getGroupChatView(quint64 groupId);
  GroupSettingView* getGroupSettingView(quint64 groupId);
  // Made on the first call for the group.
  GroupUsersView* createGroupUsersView(quint64 groupId);
  // Disposes of the group's members view (deleteLater); the next createGroupUsersView makes a
  // new one.
  void removeGroupUsersView(quint64 groupId);
  GroupJoinAndInviteView* getGroupJoinAndInviteView();
  // The flag the next getGroupInfo marks its group with (true after it is used).
  void setAgreeJoinGroupFlag(bool agree);
  void getAgreeJoinGroupFlag(bool& out);

  static GroupsView* m_pInstance;

 signals:
  void sig_onGetGroupList(GetGroupListResponse_UI response);
  void sig_onGetGroupInfo(GetGroupInfoResponse_UI response);
  // A group the user belongs to now: to be put in the list.
  void sig_updateGroupListUI(GetGroupInfoResponse_UI response);
  void sig_onGetGroupOption(GetGroupOptionResponse_UI response);
  void sig_onQuitGroup(QuitGroupResponse_UI response);
  void sig_onCreateGroup(CreateGroupResponse_UI response);
  void sig_onDropGroup(DropGroupResponse_UI response);
  void sig_onGetGroupManagers(GetGroupManagersResponse_UI response);
  void sig_onNotifyUpdateGroupInfo(UpdateGroupInfoNotify_UI notify);
  void sig_onNotifyUpdateGroupSetting(UpdateGroupSettingNotify_UI notify);
  void sig_onNotifyUpdateGroupNotice(UpdateGroupNoticeNotify_UI notify);
  void sig_onNotifyDropGroup(DropGroupNotify_UI notify);
  // The signed-in user was removed from a group.
  void sig_onNotifyKickoutGroupUser(KickoutGroupUserNotify_UI notify);
  // Received messages of every group that has a chat view, emitted by those views.
  void sig_onNotifyGroupMessage(GroupTextMessage_UI message);
  void sig_onNotifyGroupPicture(GroupPictureMessage_UI message);
  void sig_onNotifyGroupAudio(GroupAudioMessage_UI message);

 private slots:
  void slot_onGetGroupList(GroupListResponse response);
  void slot_onGetGroupInfo(GetGroupInfoResponse response);
  void slot_onGetGroupOption(GetGroupOptionResponse response);
  void slot_onQuitGroup(QuitGroupResponse response);
  void slot_onCreateGroup(CreateGroupResponse response);
  void slot_onDropGroup(DropGroupResponse response);
  void slot_onGetGroupManagers(GetGroupManagersResponse response);
  void slot_onNotifyUpdateGroupInfo(UpdateGroupInfoNotify notify);
  void slot_onNotifyUpdateGroupSetting(UpdateGroupSettingNotify notify);
  void slot_onNotifyUpdateGroupNotice(UpdateGroupNoticeNotify notify);
  void slot_onNotifyDropGroup(DropGroupNotify notify);
  void slot_onNotifyKickoutGroupUser(KickoutGroupUserNotify notify);
  void createGrpChatAndSettingView(CreateGrpChatAndSetView registerGroupList);

 private:
  GroupsView();
  GroupBase base(quint64 groupId) const;

  UserInfoAgent* m_userInfoAgent = nullptr;
  QMap<quint64, GroupChatView*> m_chatViews;
  QMutex m_chatViewsMutex;
  GroupJoinAndInviteView* m_joinAndInviteView = nullptr;
  QMap<quint64, GroupSettingView*> m_settingViews;
  QMutex m_settingViewsMutex;
  QMap<quint64, GroupUsersView*> m_usersViews;
  QMutex m_usersViewsMutex;
  bool m_agreeJoinGroup = true;
  QMap<quint64, bool> m_joinFlags;  // groups whose information was asked with the flag set
  QMutex m_agreeJoinGroupMutex;
};

Q_DECLARE_METATYPE(CreateGrpChatAndSetView)
