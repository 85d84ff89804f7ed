// The group tab's page and the hub of the group windows: it lists the user's groups (the list,
// or the empty page while there is none), keeps the rows current from the groups view's and the
// join-and-invite view's answers and notices, tells outcomes in prompts and notices, and opens
// the create, dissolve, quit, settings, invitation and join dialogs (top-level windows it keeps
// no pointer to). It sends only the list and information requests; dialogs send the rest.
//
// A row's owner decides its menu ("解散该群" for the user's own group): it comes from the group's
// information, stays the cache's when a manager changes the information, and is the user from
// the start for a group he creates. A group the user has not joined is asked about with the
// groups view's join flag cleared, so its answer names it without listing it.
//
// The group chat window, the settings dialog and the group search window belong to other parts
// of the library; the page opens them through its openers, a seam. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/groups/group_list_empty_widget.h"
#include "paneva/group_ui_records.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>

class GroupListView;
struct GroupListViewInfo;

class FRONVEL_EXPORT GroupListWidget : public QWidget {
  Q_OBJECT
 public:
  explicit GroupListWidget(QWidget* parent = nullptr);
  ~GroupListWidget() override;

  // Connects the views and asks for the group list; once.
  void init();
  // true: the empty page instead of the list.
  void showEmptyPage(bool show);

  GroupListView* listView() const { return list_; }
  GroupListEmptyWidget* emptyPage() const { return emptyPage_; }

  // How the page opens the windows other parts of the library make: a group's chat window
  // (shown and activated), its settings dialog on a page (1 information, 4 modes) with the user's
  // card of the group, the search window on a page address. Tests replace them.
  struct Openers {
    std::function<void(quint64 groupId)> chat;
    std::function<void(quint64 groupId, const GetGroupCardResponse_UI& card, int page)> settings;
    std::function<void(const QString& address)> search;
  };
  static void setOpeners(Openers openers);
  static const Openers& openers();

 public slots:
  void slot_createGroup();
  void slot_searchGroup();
  void slot_openGroupChatWidget(quint64 groupId);
  void slot_closeGroupChatWidget(quint64 groupId);
  void slot_dropGroup(quint64 groupId, QString groupName);
  void slot_quitGroup(quint64 groupId, QString groupName);
  void slot_showGroupInfo(quint64 groupId);
  void slot_showGroupMsgSet(quint64 groupId);
  void slot_hideGroupList();

  void slot_onGetGroupList(GetGroupListResponse_UI list);
  void slot_onGetGroupInfo(GetGroupInfoResponse_UI info);
  void slot_onGetGroupOption(GetGroupOptionResponse_UI option);
  void slot_onGetGroupCard(GetGroupCardResponse_UI card);
  void slot_onCreateGroup(CreateGroupResponse_UI created);
  void slot_onQuitGroup(QuitGroupResponse_UI quit);
  void slot_onDropGroup(DropGroupResponse_UI dropped);
  void slot_onNotifyUpdateGroupInfo(UpdateGroupInfoNotify_UI notify);
  void slot_onNotifyUpdateGroupSetting(UpdateGroupSettingNotify_UI notify);
  void slot_onNotifyUpdateGroupNotice(UpdateGroupNoticeNotify_UI notify);
  void slot_onNotifyDropGroup(DropGroupNotify_UI notify);
  void slot_onNotifyKickoutGroupUser(KickoutGroupUserNotify_UI notify);

  void slot_onInviteJoinGroup(InviteJoinGroupResponse_UI answer);
  void slot_onInviteJoinGroupReply(InviteJoinGroupReplyResponse_UI answer);
  void slot_onNotifyInviteJoinGroup(InviteJoinGroupNotify_UI notify);
  void slot_onNotifyInviteJoinGroupReply(InviteJoinGroupReplyNotify_UI notify);
  void slot_onJoinGroup(JoinGroupResponse_UI answer);
  void slot_onJoinGroupVerify(JoinGroupVerifyResponse_UI answer);
  void slot_onJoinGroupConfirm(JoinGroupConfirmResponse_UI answer);
  void slot_onNotifyJoinGroup(JoinGroupNotify_UI notify);
  void slot_onNotifyJoinGroupAudit(JoinGroupAuditNotify_UI notify);
  void slot_onNotifyJoinGroupVerify(JoinGroupVerifyNotify_UI notify);

  void slot_onNotifyGroupMessage(GroupTextMessage_UI message);
  void slot_onNotifyGroupPicture(GroupPictureMessage_UI message);
  void slot_onNotifyGroupAudio(GroupAudioMessage_UI message);

 private:
  void connectViews();
  void showSettings(quint64 groupId, int page);
  // A row: the avatar fetched for the address as a group picture.
  static GroupListViewInfo row(quint64 groupId, const QString& name, const QString& subtitle, const QString& avatar,
                               quint64 ownerId);
  void prompt(const QString& title, const QString& text);

  GroupListView* list_;
  QPointer<GroupListEmptyWidget> emptyPage_;
  bool loaded_ = false;
  QMap<quint64, GetGroupCardResponse_UI> ownCards_;
};
