// The records the group view objects hand the group windows: each is the agent record of the
// same name without "_UI" (dorvant/records/group_records.h), field by field, with the result
// first where there is one and the agent's message text left out. Plain values, registered as
// meta-types under their own names. Texts (names, notices, cards, messages) are carried as the
// service gave them: data, never markup.
//
// `result` is the agent's: 0 success; the server's refusal code, or kRequestTimedOut,
// kRequestNotSent, kRequestRefused (dorvant/records/im_records.h) when no answer came or the
// request was not sent. A view applies an answer to the group cache only on 0.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// --- The groups view --------------------------------------------------------------------------

struct GroupListItem_UI {
  quint64 groupId = 0;
  QString name;
  quint16 avatarId = 0;
  QString avatar;
  QString remark;
};

struct GetGroupListResponse_UI {
  quint64 userId = 0;
  QList<GroupListItem_UI> groups;
};

struct GetGroupInfoResponse_UI {
  quint64 userId = 0;
  quint64 groupId = 0;
  QString name;
  QString remark;
  quint32 type = 0;
  QString introduction;
  QString notice;
  QString avatar;
  quint32 subType = 0;
  quint64 number = 0;
  quint16 avatarId = 0;
  quint64 ownerId = 0;
};

struct GetGroupOptionResponse_UI {
  int result = 0;
  int reserved = 0;
  quint64 userId = 0;
  quint64 groupId = 0;
  quint32 verifyType = 0;
  quint64 channelId = 0;
  int msgMode = 0;
  int talkMode = 0;
};

struct QuitGroupResponse_UI {
  int result = 0;
  quint64 groupId = 0;
  quint64 userId = 0;
};

struct CreateGroupResponse_UI {
  int result = 0;
  quint64 groupId = 0;
  quint32 groupNumber = 0;
  quint64 userId = 0;
  QString name;
  QString introduction;
  quint16 verifyType = 0;
  quint32 avatarId = 0;
  QString avatar;
  quint32 type = 0;
  quint32 subType = 0;
};

struct DropGroupResponse_UI {
  int result = 0;
  quint64 userId = 0;
  quint64 groupId = 0;
};

struct GetGroupManagersResponse_UI {
  quint64 groupId = 0;
  quint64 userId = 0;  // who asked
  QList<quint64> managerIds;
};

struct UpdateGroupInfoNotify_UI {
  quint64 userId = 0;
  quint64 groupId = 0;
  QString name;
  QString remark;
  quint32 type = 0;
  QString introduction;
  QString notice;
  QString avatar;
  quint32 subType = 0;
  quint16 avatarId = 0;
};

struct UpdateGroupSettingNotify_UI {
  quint64 groupId = 0;
  quint64 userId = 0;
  quint16 verifyType = 0;
  quint64 channelId = 0;
};

struct UpdateGroupNoticeNotify_UI {
  quint64 userId = 0;
  quint64 groupId = 0;
  QString notice;
};

struct DropGroupNotify_UI {
  quint64 groupId = 0;
  quint64 userId = 0;
};

struct KickoutGroupUserNotify_UI {
  quint64 groupId = 0;
  quint64 userId = 0;   // the member removed
  quint64 adminId = 0;  // as the agent gives it
};

// --- The members view -------------------------------------------------------------------------

struct GroupUserItem_UI {
  quint64 userId = 0;
  QString nickname;
  quint16 avatarId = 0;
  QString avatar;
  quint16 onlineState = 0;
  quint16 role = 0;  // 0 owner, 1 manager, 2 member
};

struct GetGroupUsersInfoResponse_UI {
  quint64 groupId = 0;
  QList<GroupUserItem_UI> users;
};

struct GetGroupCardResponse_UI {
  quint64 userId = 0;
  quint64 groupId = 0;
  QString nickname;
  QString phone;
  QString email;
  QString remark;
};

struct UpdateGroupCardNotify_UI {
  quint64 userId = 0;
  quint64 groupId = 0;
  QString nickname;
  QString phone;
  QString email;
  QString remark;
};

struct UpdateGroupCardResponse_UI {
  int result = 0;
  quint64 userId = 0;
  quint64 groupId = 0;
  QString nickname;
  QString phone;
  QString email;
  QString remark;
};

struct SetGroupManagerResponse_UI {
  int result = 0;
  quint64 userId = 0;  // who asked
  quint64 groupId = 0;
  quint64 memberId = 0;
  quint16 role = 0;
};

struct KickoutGroupUserResponse_UI {
  int result = 0;
  quint64 userId = 0;  // who asked
  quint64 groupId = 0;
  quint64 memberId = 0;
};

struct QuitGroupNotify_UI {
  quint64 groupId = 0;
  quint64 userId = 0;
};

struct SetGroupManagerNotify_UI {
  quint64 groupId = 0;
  quint64 userId = 0;   // the member
  quint64 adminId = 0;  // as the agent gives it
  quint16 role = 0;
};

// --- The settings view ------------------------------------------------------------------------

struct UpdateGroupInfoResponse_UI {
  int result = 0;
  quint64 userId = 0;
  quint64 groupId = 0;
  QString name;
  QString remark;
  quint32 type = 0;
  QString introduction;
  QString notice;
  QString avatar;
  quint32 subType = 0;
  quint32 avatarId = 0;
};

struct UpdateGroupNoticeResponse_UI {
  int result = 0;
  quint64 userId = 0;
  quint64 groupId = 0;
  QString notice;
};

struct UpdateGroupSettingResponse_UI {
  int result = 0;
  quint64 userId = 0;
  quint64 groupId = 0;
  quint16 verifyType = 0;
};

struct UpdateGroupTalkModeResponse_UI {
  int result = 0;
  quint64 userId = 0;
  quint64 groupId = 0;
  quint32 talkMode = 0;
};

struct UpdateGroupMsgModeResponse_UI {
  int result = 0;
  quint64 userId = 0;
  quint64 groupId = 0;
  quint32 msgMode = 0;
};

// --- The join and invitation view -------------------------------------------------------------

struct JoinGroupResponse_UI {
  quint64 groupId = 0;
  quint64 userId = 0;
  quint16 verifyType = 0;
};

struct JoinGroupVerifyResponse_UI {
  int result = 0;
  quint64 userId = 0;  // the applicant
  quint64 groupId = 0;
  quint64 managerId = 0;
  quint32 verifyType = 0;
  QString verifyMsg;
};

struct JoinGroupConfirmResponse_UI {
  int result = 0;
  int decision = 0;  // 1 agreed, 2 refused
  QString reason;
  quint64 managerId = 0;
  quint64 applicantId = 0;
  quint64 groupId = 0;
};

struct InviteJoinGroupResponse_UI {
  int result = 0;
  quint64 adminId = 0;  // the inviter
  quint64 groupId = 0;
  QList<quint64> userIds;
};

struct InviteJoinGroupReplyResponse_UI {
  int result = 0;
  quint64 userId = 0;  // who answered
  quint64 groupId = 0;
  quint64 adminId = 0;
  quint32 replyCode = 0;  // 1 accepted, 0 refused
  QString reason;
};

struct InviteJoinGroupNotify_UI {
  quint64 groupId = 0;
  quint64 adminId = 0;
};

struct InviteJoinGroupReplyNotify_UI {
  quint64 groupId = 0;
  quint64 adminId = 0;
  QString reason;
  quint32 replyCode = 0;
  quint64 userId = 0;  // who answered
};

struct JoinGroupNotify_UI {
  quint64 groupId = 0;
  quint64 userId = 0;
};

struct JoinGroupAuditNotify_UI {
  int result = 0;  // 1 agreed, 2 refused
  QString message;
  quint64 userId = 0;  // the applicant
  quint64 groupId = 0;
  quint64 managerId = 0;
};

struct JoinGroupVerifyNotify_UI {
  quint64 userId = 0;  // the applicant
  quint64 groupId = 0;
  quint32 verifyType = 0;
  QString verifyMsg;
  quint64 managerId = 0;
};

// --- Group messages ---------------------------------------------------------------------------
// result: the send's result for a sent message, the notice's own result for a received one;
// time: when the view handled it, "yyyy-MM-dd hh:mm:ss".

struct GroupTextMessage_UI {
  int result = 0;
  quint64 groupId = 0;
  quint64 senderId = 0;
  QString time;
  QString text;
  QString secondText;  // the font header
};

struct GroupPictureMessage_UI {
  int result = 0;
  quint64 groupId = 0;
  quint64 senderId = 0;
  QString time;
  QString localFile;
  QString fileName;  // on the file server
  QString extraText;
};

struct GroupAudioMessage_UI {
  int result = 0;
  quint64 groupId = 0;
  quint64 senderId = 0;
  QString time;
  QString localFile;
  qint64 seconds = 0;
  QString fileName;
  QString extraText;
};

Q_DECLARE_METATYPE(GroupListItem_UI)
Q_DECLARE_METATYPE(GetGroupListResponse_UI)
Q_DECLARE_METATYPE(GetGroupInfoResponse_UI)
Q_DECLARE_METATYPE(GetGroupOptionResponse_UI)
Q_DECLARE_METATYPE(QuitGroupResponse_UI)
Q_DECLARE_METATYPE(CreateGroupResponse_UI)
Q_DECLARE_METATYPE(DropGroupResponse_UI)
Q_DECLARE_METATYPE(GetGroupManagersResponse_UI)
Q_DECLARE_METATYPE(UpdateGroupInfoNotify_UI)
Q_DECLARE_METATYPE(UpdateGroupSettingNotify_UI)
Q_DECLARE_METATYPE(UpdateGroupNoticeNotify_UI)
Q_DECLARE_METATYPE(DropGroupNotify_UI)
Q_DECLARE_METATYPE(KickoutGroupUserNotify_UI)
Q_DECLARE_METATYPE(GroupUserItem_UI)
Q_DECLARE_METATYPE(GetGroupUsersInfoResponse_UI)
Q_DECLARE_METATYPE(GetGroupCardResponse_UI)
Q_DECLARE_METATYPE(UpdateGroupCardNotify_UI)
Q_DECLARE_METATYPE(UpdateGroupCardResponse_UI)
Q_DECLARE_METATYPE(SetGroupManagerResponse_UI)
Q_DECLARE_METATYPE(KickoutGroupUserResponse_UI)
Q_DECLARE_METATYPE(QuitGroupNotify_UI)
Q_DECLARE_METATYPE(SetGroupManagerNotify_UI)
Q_DECLARE_METATYPE(UpdateGroupInfoResponse_UI)
Q_DECLARE_METATYPE(UpdateGroupNoticeResponse_UI)
Q_DECLARE_METATYPE(UpdateGroupSettingResponse_UI)
Q_DECLARE_METATYPE(UpdateGroupTalkModeResponse_UI)
Q_DECLARE_METATYPE(UpdateGroupMsgModeResponse_UI)
Q_DECLARE_METATYPE(JoinGroupResponse_UI)
Q_DECLARE_METATYPE(JoinGroupVerifyResponse_UI)
Q_DECLARE_METATYPE(JoinGroupConfirmResponse_UI)
Q_DECLARE_METATYPE(InviteJoinGroupResponse_UI)
Q_DECLARE_METATYPE(InviteJoinGroupReplyResponse_UI)
Q_DECLARE_METATYPE(InviteJoinGroupNotify_UI)
Q_DECLARE_METATYPE(InviteJoinGroupReplyNotify_UI)
Q_DECLARE_METATYPE(JoinGroupNotify_UI)
Q_DECLARE_METATYPE(JoinGroupAuditNotify_UI)
Q_DECLARE_METATYPE(JoinGroupVerifyNotify_UI)
Q_DECLARE_METATYPE(GroupTextMessage_UI)
Q_DECLARE_METATYPE(GroupPictureMessage_UI)
Q_DECLARE_METATYPE(GroupAudioMessage_UI)
