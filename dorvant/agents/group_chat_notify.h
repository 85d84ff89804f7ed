// The group chat agent's companion: turns the group hub's answers and pushes into the records
// of the UI hub, each exactly once. Lives on the group chat agent's thread, so an answer is
// handled only after the request slot that kept its request has returned.
//
// An answer to a kept request takes the request back from GroupPendingRequestCache; an entry
// of another kind (a room's public message shares the cache) is left where it is. An answer
// that finds no request of its kind is dropped and logged. A request that failed without an
// answer (the hub's sig_requestFailed) is answered with the failure's code.
//
// Received text messages are shown at once; received pictures and voices go to its
// GroupFileReceiver, which fetches their files first. The answers to sent pictures and voices
// are the GroupFileSender's.
//
// Three answers lead to follow-up requests: the group list and a new group register their
// groups for message delivery (the list also fetches the groups' head pictures that are not at
// hand yet), and a member id list asks for those members' profiles.
#pragma once

#include "dorvant/records/group_callback_records.h"
#include "dorvant/records/group_records.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

// Kinds of group message content.
enum GroupMessageKind : uint32_t { kGroupText = 0, kGroupPicture = 1, kGroupVoice = 2 };

// The subscribe and unsubscribe record: the user, then one entry per group, all of one type.
std::vector<char> interestBlock(quint64 userId, int groupType, const QList<quint64>& groupIds);
// The member-profile record: the group, then the members' ids.
std::vector<char> memberProfilesBlock(quint64 groupId, const QList<quint64>& userIds);

class GroupChatSigSender;
class GroupChatSigSenderForUI;
class GroupFileReceiver;
class KorvoCommonHolder;

class GroupChatNotify : public QObject {
  Q_OBJECT
 public:
  GroupChatNotify(KorvoCommonHolder& korvo, GroupChatSigSenderForUI& results);

  // Connects every answer and push of the hub to the slot of the same meaning.
  void connectHub(GroupChatSigSender& hub);

  // Emits the result of the kept request `request` (a record of a group request kind) with
  // `code` and `message` in place of the server's answer; cmd tells apart the requests that
  // keep a GroupBase. False when the record has no result of its own.
  bool answerFailed(int cmd, const QVariant& request, int code, const QString& message);

 public slots:
  // Answers.
  void slot_onGetGroupList(int cseq, GetGroupListResponse_t response, QList<GroupBaseInfo_t> groups);
  void slot_onJoinGroup(int cseq, JoinGroupResponse_t response);
  void slot_onQuitGroup(int cseq, QuitGroupResponse_t response);
  void slot_onJoinGroupVerify(int cseq, JoinGroupVerifyResponse_t response);
  void slot_onJoinGroupConfirm(int cseq, Result_t response);
  void slot_onGetGroupManagerList(int cseq, GetGroupManagerListResponse_t response, QList<uint64> managerIds);
  void slot_onGetGroupUserBaseInfo(int cseq, GetGroupUserBaseInfoResponse_t response, QList<GroupMemberInfo_t> members);
  void slot_onGetGroupMemberIDList(int cseq, GetGroupMemberIDListResponse_t response, QList<uint64> memberIds);
  void slot_onGetGroupOption(int cseq, GetGroupOptionResponse_t response);
  void slot_onKickoutGroupMember(int cseq, Result_t response);
  void slot_onSetGroupManager(int cseq, Result_t response);
  void slot_onCreateGroup(int cseq, CreateGroupReqsponse_t response);
  void slot_onDropGroup(int cseq, DropGroupReqsponse_t response);
  void slot_onUpdateGroupInfo(int cseq, Result_t response);
  void slot_onUpdateGroupSetting(int cseq, Result_t response);
  void slot_onGetGroupInfo(int cseq, GetGroupInfoResponse_t response);
  void slot_onUpdateGroupNotice(int cseq, Result_t response);
  void slot_onGetGroupCard(int cseq, GetGroupCardResponse_t response);
  void slot_onUpdateGroupCard(int cseq, Result_t response);
  void slot_onSetGroupMsgMode(int cseq, Result_t response);
  void slot_onSetGroupTalkMode(int cseq, Result_t response);
  void slot_onRegisterInterestedGroups(int cseq, Result_t response);
  void slot_onUnregisterInterestedGroups(int cseq, Result_t response);
  void slot_onInviteJoinGroup(int cseq, Result_t response);
  void slot_onInviteJoinGroupReply(int cseq, Result_t response);

  // Messages.
  void slot_onNotifyRecvGroupMsg(RecvGroupMsgRequest_t message);
  void slot_onSendGroupMsg(int cseq, Result_t response);

  // Pushes.
  void slot_onNotifyUpdateGroupInfo(UpdateGroupInfo_t notify);
  void slot_onNotifyUpdateGroupSetting(UpdateGroupSettingRequest_t notify);
  void slot_onNotifyUpdateGroupNotice(UpdateGroupNoticeNotify_t notify);
  void slot_onNotifyUpdateGroupCard(UpdateGroupCardNotify_t notify);
  void slot_onNotifyJoinGroup(JoinGroupNotify_t notify);
  void slot_onNotifyQuitGroup(QuitGroupNotify_t notify);
  void slot_onNotifyDropGroup(DropGroupRequest_t notify);
  void slot_onNotifyJoinGroupAudit(JoinGroupAuditNotify_t notify);
  void slot_onNotifyJoinGroupVerify(JoinGroupVerifyRequest_t notify);
  void slot_onNotifyKickoutGroupMember(KickoutGroupMemberInfo_t notify);
  void slot_onNotifySetGroupManager(SetGroupManagerInfo_t notify);
  void slot_onNotifyInviteJoinGroup(InviteJoinGroupInfo notify);
  void slot_onNotifyInviteJoinGroupReply(InviteJoinGroupReplyInfo notify);

  // A kept request that will get no answer.
  void slot_requestFailed(int cmd, int cseq, int code);

 private:
  // Takes the request kept under cseq when it is a Record; false (and the entry kept) else.
  template <typename Record>
  bool takeRequest(int cseq, Record& out, const char* answer);
  // Emits the result of the kept Request, answered with the plain result.
  template <typename Response>
  void answerResult(int cseq, const Result_t& answer, void (GroupChatSigSenderForUI::*signal)(Response),
                    const char* name);
  void registerGroups(quint64 userId, const QList<quint64>& groupIds);

  KorvoCommonHolder& korvo_;
  GroupChatSigSenderForUI& results_;
  GroupFileReceiver* const files_;  // received pictures and voices, a child
};
