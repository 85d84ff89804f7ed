// Hub through which every chat-group result and server notification reaches the view
// objects: the group notifications (UI thread) and the group chat agent (agent thread) emit,
// and any number of views, made and destroyed with their windows, listen without knowing
// which object produced a result. A result emitted while no view listens is lost. Each
// signal carries one group record by value.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/group_records.h"

#include <QObject>
#include <QString>

class DORVANT_EXPORT GroupChatSigSenderForUI : public QObject {
  Q_OBJECT
 public:
  // The library's hub: created without parent on the first call from any thread, it lives
  // until the process ends. Tests make hubs of their own.
  static GroupChatSigSenderForUI* instance();
  explicit GroupChatSigSenderForUI(QObject* parent = nullptr) : QObject(parent) {}

 signals:
  // Results.
  void sig_onGetGroupList(GroupListResponse response);
  void sig_onJoinGroup(JoinGroupResponse response);
  void sig_onQuitGroup(QuitGroupResponse response);
  void sig_onJoinGroupVerify(JoinGroupVerifyResponse response);
  void sig_onJoinGroupConfirm(JoinGroupConfirmResponse response);
  void sig_onGetGroupManagerList(GetGroupManagersResponse response);
  void sig_onGetGroupUserBaseInfo(GetGroupUsersInfoResponse response);
  void sig_onGetGroupOption(GetGroupOptionResponse response);
  void sig_onKickoutGroupMember(KickoutGroupUserResponse response);
  void sig_onSetGroupManager(SetGroupManagerResponse response);
  void sig_onCreateGroup(CreateGroupResponse response);
  void sig_onDropGroup(DropGroupResponse response);
  void sig_onUpdateGroupInfo(UpdateGroupInfoResponse response);
  void sig_onUpdateGroupSetting(UpdateGroupSettingResponse response);
  void sig_onGetGroupInfo(GetGroupInfoResponse response);
  void sig_onUpdateGroupNotice(UpdateGroupNoticeResponse response);
  void sig_onGetGroupCard(GetGroupCardResponse response);
  void sig_onUpdateGroupCard(UpdateGroupCardResponse response);
  void sig_onUpdateGroupMsgMode(UpdateGroupMsgModeResponse response);
  void sig_onUpdateGroupTalkMode(UpdateGroupTalkModeResponse response);
  void sig_onInviteJoinGroup(InviteJoinGroupRequestResponse response);
  void sig_onInviteJoinGroupReply(InviteJoinGroupReplyResponse response);
  void sig_onSendGroupTextMessage(GroupTextMessageResponse response);
  void sig_onSendGroupPictureMessage(GroupPictureMessageResponse response);
  void sig_onSendGroupVoiceMessage(GroupVoiceMessageResponse response);
  // The uploaded head picture of a group, as the HTTP client reports it; or, once per upload
  // that failed or was not made (the bytes held no picture), result 2 with a text.
  void sig_onEditGroupHeadPic(quint64 groupId, QString avatar);
  void sig_onEditGroupHeadPicFailed(quint64 groupId, int result, QString message);

  // Notifications.
  void sig_onNotifyRecvGroupTextMessage(GroupTextMessageNotify notify);
  void sig_onNotifyRecvGroupPictureMessage(GroupPictureMessageNotify notify);
  void sig_onNotifyRecvGroupVoiceMessage(GroupVoiceMessageNotify notify);
  void sig_onNotifyUpdateGroupInfo(UpdateGroupInfoNotify notify);
  void sig_onNotifyUpdateGroupSetting(UpdateGroupSettingNotify notify);
  void sig_onNotifyUpdateGroupNotice(UpdateGroupNoticeNotify notify);
  void sig_onNotifyUpdateGroupCard(UpdateGroupCardNotify notify);
  void sig_onNotifyJoinGroup(JoinGroupNotify notify);
  void sig_onNotifyQuitGroup(QuitGroupNotify notify);
  void sig_onNotifyDropGroup(DropGroupNotify notify);
  void sig_onNotifyJoinGroupAudit(JoinGroupAuditNotify notify);
  void sig_onNotifyJoinGroupVerify(JoinGroupVerifyNotify notify);
  void sig_onNotifyKickoutGroupMember(KickoutGroupUserNotify notify);
  void sig_onNotifySetGroupManager(SetGroupManagerNotify notify);
  void sig_onNotifyInviteJoinGroup(InviteJoinGroupNotify notify);
  void sig_onNotifyInviteJoinGroupReply(InviteJoinGroupReplyNotify notify);
};
