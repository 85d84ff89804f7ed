// Hub of chat-group answers and events: emitted on the signalling client's callback
// thread, queued to the group notifications (UI thread) and the room chat agent. cseq is
// the answered request's sequence number; the records are the signalling client's, copied
// whole, with the entries of list answers in the list beside them.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/group_callback_records.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class DORVANT_EXPORT GroupChatSigSender : public QObject {
  Q_OBJECT
 public:
  // The library's hub; tests make hubs of their own.
  static GroupChatSigSender* instance();
  GroupChatSigSender() = default;

 signals:
  // Answers.
  void sig_onGetGroupList(int cseq, GetGroupListResponse_t response, QList<GroupBaseInfo_t> groups);
  void sig_onJoinGroup(int cseq, JoinGroupResponse_t response);
  void sig_onQuitGroup(int cseq, QuitGroupResponse_t response);
  void sig_onJoinGroupVerify(int cseq, JoinGroupVerifyResponse_t response);
  void sig_onJoinGroupConfirm(int cseq, Result_t response);
  void sig_onGetGroupManagerList(int cseq, GetGroupManagerListResponse_t response, QList<uint64> managerIds);
  void sig_onGetGroupUserBaseInfo(int cseq, GetGroupUserBaseInfoResponse_t response, QList<GroupMemberInfo_t> members);
  void sig_onGetGroupMemberIDList(int cseq, GetGroupMemberIDListResponse_t response, QList<uint64> memberIds);
  void sig_onGetGroupOption(int cseq, GetGroupOptionResponse_t response);
  void sig_onKickoutGroupMember(int cseq, Result_t response);
  void sig_onSetGroupManager(int cseq, Result_t response);
  void sig_onCreateGroup(int cseq, CreateGroupReqsponse_t response);
  void sig_onDropGroup(int cseq, DropGroupReqsponse_t response);
  void sig_onUpdateGroupInfo(int cseq, Result_t response);
  void sig_onUpdateGroupSetting(int cseq, Result_t response);
  void sig_onGetGroupInfo(int cseq, GetGroupInfoResponse_t response);
  void sig_onUpdateGroupNotice(int cseq, Result_t response);
  void sig_onGetGroupCard(int cseq, GetGroupCardResponse_t response);
  void sig_onUpdateGroupCard(int cseq, Result_t response);
  void sig_onSendGroupMsg(int cseq, Result_t response);
  void sig_onSetGroupMsgMode(int cseq, Result_t response);
  void sig_onSetGroupTalkMode(int cseq, Result_t response);
  void sig_onRegisterInterestedGroups(int cseq, Result_t response);
  void sig_onUnregisterInterestedGroups(int cseq, Result_t response);

  // Events.
  void sig_onNotifyRecvGroupMsg(RecvGroupMsgRequest_t notify);
  void sig_onNotifyUpdateGroupInfo(UpdateGroupInfo_t notify);
  void sig_onNotifyUpdateGroupSetting(UpdateGroupSettingRequest_t notify);
  void sig_onNotifyUpdateGroupNotice(UpdateGroupNoticeNotify_t notify);
  void sig_onNotifyUpdateGroupCard(UpdateGroupCardNotify_t notify);
  void sig_onNotifyJoinGroup(JoinGroupNotify_t notify);
  void sig_onNotifyQuitGroup(QuitGroupNotify_t notify);
  void sig_onNotifyDropGroup(DropGroupRequest_t notify);
  void sig_onNotifyJoinGroupAudit(JoinGroupAuditNotify_t notify);
  void sig_onNotifyJoinGroupVerify(JoinGroupVerifyRequest_t notify);
  void sig_onNotifyKickoutGroupMember(KickoutGroupMemberInfo_t notify);
  void sig_onNotifySetGroupManager(SetGroupManagerInfo_t notify);

  // Invitations.
  void sig_onInviteJoinGroup(int cseq, Result_t response);
  void sig_onNotifyInviteJoinGroup(InviteJoinGroupInfo notify);
  void sig_onInviteJoinGroupReply(int cseq, Result_t response);
  void sig_onNotifyInviteJoinGroupReply(InviteJoinGroupReplyInfo notify);

  // A request of cmd under cseq failed without an answer: code is kRequestTimedOut or
  // kRequestNotSent (dorvant/records/im_records.h). The agent that sent it answers it as failed.
  void sig_requestFailed(int cmd, int cseq, int code);

  // Room broadcasts, for the room chat agent only.
  void sig_onSetBroadcast(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onNotifySetBroadcast(QVariant res, int err_no, QString err_msg);
};
