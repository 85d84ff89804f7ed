// The chat-group answers and events of the signalling client as the group hub carries them
// across threads: each callback record copied whole under the name the agents know it by,
// and the lists that trail a record in its block copied into lists beside it. The plain
// result and the two invitation records travel as the signalling client declares them; a
// received group message carries its text at its own length.
#pragma once

#include "dorvant/records/carried_record.h"

#include "fixed_text/fixed_text.h"

#include "korvo/im_group_records.h"
#include "korvo/im_records.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>

#include <cstddef>

// User ids as the group hub's id lists name them ("QList<uint64>").
using uint64 = quint64;

// Answers.
struct JoinGroupResponse_t : WholeRecord<JoinGroupResponse_s> {
  using WholeRecord::WholeRecord;
};
struct QuitGroupResponse_t : WholeRecord<QuitGroupResponse_s> {
  using WholeRecord::WholeRecord;
};
// The server's verdict on a join request: 1 accepted and waiting for a manager, 0 refused.
struct JoinGroupVerifyResponse_t : WholeRecord<Result_t> {
  using WholeRecord::WholeRecord;
};
struct GetGroupOptionResponse_t : WholeRecord<GroupOption_s> {
  using WholeRecord::WholeRecord;
};
struct CreateGroupReqsponse_t : WholeRecord<CreateGroupResponse_s> {
  using WholeRecord::WholeRecord;
};
struct DropGroupReqsponse_t : WholeRecord<DropGroupResponse_s> {
  using WholeRecord::WholeRecord;
};
struct GetGroupInfoResponse_t : WholeRecord<GroupInfo_s> {
  using WholeRecord::WholeRecord;
};
struct GetGroupCardResponse_t : WholeRecord<GroupCard_s> {
  using WholeRecord::WholeRecord;
};

// Entries of the group list and of the member list.
struct GroupBaseInfo_t : WholeRecord<GroupListItem_s> {
  using WholeRecord::WholeRecord;
};
struct GroupMemberInfo_t : WholeRecord<GroupUserBaseInfo_s> {
  using WholeRecord::WholeRecord;
};

// Events; the two ids of each keep the order of the signalling record.
// A received group message carries its text at the length it has, not in the record's 8 KB
// field: one copy of it is queued to the room chat agent and one to the group notifier, and a
// burst of room chat would otherwise hold two fields a line. The copies share the text.
struct RecvGroupMsgRequest_t {
  quint64 group_id = 0;  // the group's number
  quint64 from_user_id = 0;
  quint32 group_type = 0;
  quint32 message_pts = 0;
  quint32 message_type = 0;
  quint32 message_len = 0;  // as the server gave it; may be more than `message` holds
  QByteArray message;       // the field's bytes up to its first zero, the zero not included

  RecvGroupMsgRequest_t() = default;
  explicit RecvGroupMsgRequest_t(const GroupChatMessage_s& from)
      : group_id(from.group_id),
        from_user_id(from.from_user_id),
        group_type(from.group_type),
        message_pts(from.message_pts),
        message_type(from.message_type),
        message_len(from.message_len),
        message(from.message, static_cast<int>(fixed_text::lengthOf(from.message, sizeof from.message))) {}
};
struct UpdateGroupInfo_t : WholeRecord<UpdateGroupInfoNotify_s> {
  using WholeRecord::WholeRecord;
};
struct UpdateGroupSettingRequest_t : WholeRecord<UpdateGroupSettingNotify_s> {
  using WholeRecord::WholeRecord;
};
struct UpdateGroupNoticeNotify_t : WholeRecord<UpdateGroupNoticeNotify_s> {
  using WholeRecord::WholeRecord;
};
struct UpdateGroupCardNotify_t : WholeRecord<UpdateGroupCardNotify_s> {
  using WholeRecord::WholeRecord;
};
struct JoinGroupNotify_t : WholeRecord<GroupMemberEvent_s> {
  using WholeRecord::WholeRecord;
};
struct QuitGroupNotify_t : WholeRecord<GroupMemberEvent_s> {
  using WholeRecord::WholeRecord;
};
struct DropGroupRequest_t : WholeRecord<DropGroupNotify_s> {
  using WholeRecord::WholeRecord;
};
struct JoinGroupAuditNotify_t : WholeRecord<JoinGroupAuditNotify_s> {
  using WholeRecord::WholeRecord;
};
struct JoinGroupVerifyRequest_t : WholeRecord<JoinGroupVerifyRequest_s> {
  using WholeRecord::WholeRecord;
};
struct KickoutGroupMemberInfo_t : WholeRecord<KickoutGroupMemberNotify_s> {
  using WholeRecord::WholeRecord;
};
struct SetGroupManagerInfo_t : WholeRecord<SetGroupManagerNotify_s> {
  using WholeRecord::WholeRecord;
};

// The fixed fields of the four answers whose entries trail them. `count` is the server's
// figure read as signed: zero or less means no entries.
struct GetGroupListResponse_t {
  quint64 user_id = 0;
  qint32 count = 0;

  GetGroupListResponse_t() = default;
  explicit GetGroupListResponse_t(const GroupList_s& block)
      : user_id(block.user_id), count(static_cast<qint32>(block.count)) {}
};

struct GetGroupUserBaseInfoResponse_t {
  quint64 group_id = 0;
  qint32 count = 0;

  GetGroupUserBaseInfoResponse_t() = default;
  explicit GetGroupUserBaseInfoResponse_t(const GroupUserBaseInfoList_s& block)
      : group_id(block.group_id), count(static_cast<qint32>(block.count)) {}
};

struct GetGroupManagerListResponse_t {
  qint32 count = 0;

  GetGroupManagerListResponse_t() = default;
  explicit GetGroupManagerListResponse_t(const GroupManagerList_s& block) : count(static_cast<qint32>(block.count)) {}
};

struct GetGroupMemberIDListResponse_t {
  qint32 count = 0;

  GetGroupMemberIDListResponse_t() = default;
  explicit GetGroupMemberIDListResponse_t(const GroupMemberIdList_s& block) : count(static_cast<qint32>(block.count)) {}
};

// Copies of the entries that trail those answers, in the server's order. The caller vouches
// that the block holds as many entries as its count says, as the signalling client does.
inline QList<GroupBaseInfo_t> copyGroupList(const GroupList_s& block) {
  return copyEntries<GroupBaseInfo_t, GroupListItem_s>(
      reinterpret_cast<const char*>(&block) + offsetof(GroupList_s, groups), GetGroupListResponse_t(block).count);
}

inline QList<GroupMemberInfo_t> copyGroupMembers(const GroupUserBaseInfoList_s& block) {
  return copyEntries<GroupMemberInfo_t, GroupUserBaseInfo_s>(
      reinterpret_cast<const char*>(&block) + offsetof(GroupUserBaseInfoList_s, users),
      GetGroupUserBaseInfoResponse_t(block).count);
}

inline QList<uint64> copyManagerIds(const GroupManagerList_s& block) {
  return copyEntries<uint64, uint64_t>(reinterpret_cast<const char*>(&block) + offsetof(GroupManagerList_s, manager_id),
                                       GetGroupManagerListResponse_t(block).count);
}

inline QList<uint64> copyMemberIds(const GroupMemberIdList_s& block) {
  return copyEntries<uint64, uint64_t>(reinterpret_cast<const char*>(&block) + offsetof(GroupMemberIdList_s, user_id),
                                       GetGroupMemberIDListResponse_t(block).count);
}

Q_DECLARE_METATYPE(Result_t)
Q_DECLARE_METATYPE(InviteJoinGroupInfo)
Q_DECLARE_METATYPE(InviteJoinGroupReplyInfo)
Q_DECLARE_METATYPE(JoinGroupResponse_t)
Q_DECLARE_METATYPE(QuitGroupResponse_t)
Q_DECLARE_METATYPE(JoinGroupVerifyResponse_t)
Q_DECLARE_METATYPE(GetGroupOptionResponse_t)
Q_DECLARE_METATYPE(CreateGroupReqsponse_t)
Q_DECLARE_METATYPE(DropGroupReqsponse_t)
Q_DECLARE_METATYPE(GetGroupInfoResponse_t)
Q_DECLARE_METATYPE(GetGroupCardResponse_t)
Q_DECLARE_METATYPE(GroupBaseInfo_t)
Q_DECLARE_METATYPE(GroupMemberInfo_t)
Q_DECLARE_METATYPE(RecvGroupMsgRequest_t)
Q_DECLARE_METATYPE(UpdateGroupInfo_t)
Q_DECLARE_METATYPE(UpdateGroupSettingRequest_t)
Q_DECLARE_METATYPE(UpdateGroupNoticeNotify_t)
Q_DECLARE_METATYPE(UpdateGroupCardNotify_t)
Q_DECLARE_METATYPE(JoinGroupNotify_t)
Q_DECLARE_METATYPE(QuitGroupNotify_t)
Q_DECLARE_METATYPE(DropGroupRequest_t)
Q_DECLARE_METATYPE(JoinGroupAuditNotify_t)
Q_DECLARE_METATYPE(JoinGroupVerifyRequest_t)
Q_DECLARE_METATYPE(KickoutGroupMemberInfo_t)
Q_DECLARE_METATYPE(SetGroupManagerInfo_t)
Q_DECLARE_METATYPE(GetGroupListResponse_t)
Q_DECLARE_METATYPE(GetGroupUserBaseInfoResponse_t)
Q_DECLARE_METATYPE(GetGroupManagerListResponse_t)
Q_DECLARE_METATYPE(GetGroupMemberIDListResponse_t)
