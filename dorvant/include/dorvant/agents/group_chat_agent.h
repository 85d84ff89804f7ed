// Chat groups: the user's group list, a group's information, options, members, managers and
// member cards; creating, dissolving, joining, quitting; removing, inviting and confirming
// members; changing information, notice, settings and modes; subscribing to group messages;
// sending group text, picture and voice messages (GroupFileSender says how files travel and
// what their results are); a group's new head picture.
//
// Lives on the agent thread. Each request is a signal queued to the slot of the same name with
// the prefix slot_; callers on other threads always get false back and must not read it. A slot
// sends one request of the signalling client and keeps a copy of most request records under
// the request's sequence number until the answer comes. Answers and pushes reach the agent's
// companion (GroupChatNotify, on the agent thread too, so an answer is handled only after the
// slot that stored its request has finished) and leave through GroupChatSigSenderForUI.
//
// Every request kept for its answer ends in exactly one result on the UI hub: the server's
// answer, or a failure (result kRequestTimedOut or kRequestNotSent when no answer comes,
// kRequestRefused when a text does not fit its field: texts are never cut).
//
// Local group history goes to the user database through DBManager, with 64-bit group and
// sender ids; counts and pages come back as sig_onGetDBMessageCount and sig_onGetGrpMsgList.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/chat_history_records.h"
#include "dorvant/records/group_records.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

class ChatDbHandler;
class GroupChatNotify;
class GroupFileSender;
class GroupChatSigSender;
class GroupChatSigSenderForUI;
class KorvoCommonHolder;
class QThread;

// The unsubscribe request carries the same record as the subscribe request.
using UnRegisterInterestedGroups = RegisterInterestedGroups;

// What the agent talks to; null members are the library's own.
struct GroupChatCollaborators {
  KorvoCommonHolder* korvo = nullptr;
  GroupChatSigSender* answers = nullptr;
  GroupChatSigSenderForUI* results = nullptr;
};

class DORVANT_EXPORT GroupChatAgent : public QObject {
  Q_OBJECT
 public:
  // home: the thread the agent lives on, null for the agent thread. The collaborators must
  // outlive the agent.
  explicit GroupChatAgent(GroupChatCollaborators collaborators = GroupChatCollaborators(), QThread* home = nullptr);
  ~GroupChatAgent() override;

 signals:
  bool getGroupList(const GroupBase& request);
  bool getGroupInfo(const GroupBase& request);
  bool getGroupOptionInfo(const GroupBase& request);
  bool getGroupUsersInfo(const GroupBase& request);
  bool joinGroup(const GroupBase& request);
  bool joinGroupVerify(const JoinGroupVerify& request);
  bool joinGroupConfirm(const JoinGroupConfirm& request);
  bool quitGroup(const GroupBase& request);
  bool dropGroup(const GroupBase& request);
  bool createGroup(const CreateGroup& request);
  bool inviteJoinGroupRequest(const InviteJoinGroupRequest& request);
  bool inviteJoinGroupReply(const InviteJoinGroupReply& request);
  bool updateGroupInfo(const UpdateGroupInfo& request);
  bool updateGroupNotice(const UpdateGroupNotice& request);
  bool updateGroupSetting(const UpdateGroupSetting& request);
  bool updateGroupTalkMode(const UpdateGroupTalkMode& request);
  bool updateGroupMsgMode(const UpdateGroupMsgMode& request);
  bool getGroupCard(const GetGroupCard& request);
  bool updateGroupCard(const UpdateGroupCard& request);
  bool getGroupManagers(const GroupBase& request);
  bool setGroupManager(const SetGroupManager& request);
  bool kickoutGroupUser(const KickoutGroupUser& request);
  bool registerInterestedGroups(const RegisterInterestedGroups& request);
  bool unregisterInterestedGroups(const UnRegisterInterestedGroups& request);
  // Group messages: the text goes out as it stands; the server's answer is the result.
  bool sendGroupTextMessage(const GroupTextMessage& request);
  // The picture is uploaded, then its net name sent; the result comes with the server's answer.
  bool sendGroupPictureMessage(const GroupPictureMessage& request);
  // The recording (a ".wav" file) is converted, uploaded, then "duration;net name" sent.
  bool sig_encodWAVFile(const GroupVoiceMessage& request);
  // Uploads the picture's bytes as the group's head picture; the answer reaches the UI hub.
  bool editGroupHeadPic(const GroupBase& group, const QByteArray& picture);
  // Local history: a group's stored message count, one page of its messages (page 1 the
  // oldest), and storing a message sent or received.
  bool getDBMessageCount(quint64 groupId);
  bool getDBMessages(quint64 groupId, int curPage, int msgCount);
  bool addMessageToDatabase(quint64 groupId, quint64 senderId, QString senderNickName, int msgType, QString msgContent,
                            QDateTime dateTime);
  // One member's details; answered like a whole member list.
  void sig_getOneGourpUserInfo(quint64 groupId, quint64 userId);

  // Local history results.
  void sig_onGetDBMessageCount(int msgCount, quint64 groupId);
  void sig_onGetGrpMsgList(QList<GroupMessageInfo> grpMsgList);

 public slots:
  // Agent thread. True when the signalling client took the request.
  bool slot_getGroupList(const GroupBase& request);
  bool slot_getGroupInfo(const GroupBase& request);
  bool slot_getGroupOptionInfo(const GroupBase& request);
  bool slot_getGroupUsersInfo(const GroupBase& request);
  bool slot_joinGroup(const GroupBase& request);
  bool slot_joinGroupVerify(const JoinGroupVerify& request);
  bool slot_joinGroupConfirm(const JoinGroupConfirm& request);
  bool slot_quitGroup(const GroupBase& request);
  bool slot_dropGroup(const GroupBase& request);
  bool slot_createGroup(const CreateGroup& request);
  bool slot_inviteJoinGroupRequest(const InviteJoinGroupRequest& request);
  bool slot_inviteJoinGroupReply(const InviteJoinGroupReply& request);
  bool slot_updateGroupInfo(const UpdateGroupInfo& request);
  bool slot_updateGroupNotice(const UpdateGroupNotice& request);
  bool slot_updateGroupSetting(const UpdateGroupSetting& request);
  bool slot_updateGroupTalkMode(const UpdateGroupTalkMode& request);
  bool slot_updateGroupMsgMode(const UpdateGroupMsgMode& request);
  bool slot_getGroupCard(const GetGroupCard& request);
  bool slot_updateGroupCard(const UpdateGroupCard& request);
  bool slot_getGroupManagers(const GroupBase& request);
  bool slot_setGroupManager(const SetGroupManager& request);
  bool slot_kickoutGroupUser(const KickoutGroupUser& request);
  bool slot_registerInterestedGroups(const RegisterInterestedGroups& request);
  bool slot_unregisterInterestedGroups(const UnRegisterInterestedGroups& request);
  bool slot_sendGroupTextMessage(const GroupTextMessage& request);
  bool slot_sendGroupPictureMessage(const GroupPictureMessage& request);
  bool slot_encodWAVFile(const GroupVoiceMessage& request);
  bool slot_editGroupHeadPic(const GroupBase& group, const QByteArray& picture);
  void slot_getOneGourpUserInfo(quint64 groupId, quint64 userId);
  void slot_getDBMessageCount(quint64 groupId);
  void slot_getDBMessages(quint64 groupId, int curPage, int msgCount);
  void slot_addMessageToDatabase(quint64 groupId, quint64 senderId, QString senderNickName, int msgType,
                                 QString msgContent, QDateTime dateTime);

 private:
  void connectUISignals();
  void connectHistory();
  // Keeps the request under cseq when the client took it; true then.
  bool kept(int cseq, const QVariant& request);
  // Answers a request whose text does not fit its field; false.
  bool refused(const QVariant& request);

  KorvoCommonHolder& korvo_;
  GroupChatSigSenderForUI& results_;
  GroupChatNotify* const notify_;
  GroupFileSender* const files_;  // pictures, voices and head pictures on their way out, a child
  ChatDbHandler* const history_;
};
