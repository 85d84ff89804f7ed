// Records of chat groups: the requests the group views send, the results and the events
// the group hub hands back, and the group message shown in the main window.
// Result records carry their request back, then `result` (0 = success) and `message`.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// Plain value records that carry chat-group work between the group views and the group hub. A view
// fills a request, the answer comes back as a record that usually wraps that same request in
// GroupResult, and events from other members arrive as the Notify records. The structs have no
// methods and hold their text and lists by value, so a copy owns its data and can cross threads.
// The order of the ids differs from record to record and they share one integer type, so a
// positional initializer with two ids swapped still compiles; assign by field name. The closing
// meta-type declarations let the records travel in QVariant and signals.
struct GroupBase {
  quint64 userId = 0;
  quint64 groupId = 0;
};

struct CreateGroup {
  quint64 userId = 0;
  QString groupName;
  QString groupIntro;
  quint16 verifyType = 0;
  int avatarId = 0;
  QString groupIcon;
  int groupType = 0;
  int subType = 0;
};

struct JoinGroupVerify {
  quint64 userId = 0;
  quint64 groupId = 0;
  quint64 managerId = 0;
  int verifyType = 0;
  QString verifyMsg;
};

// resultCode and resultMsg are the decision being sent about the applicant. They are not the
// outcome of sending it, which JoinGroupConfirmResponse holds in its own result and message.
struct JoinGroupConfirm {
  int resultCode = 0;
  QString resultMsg;
  quint64 userId = 0;
  quint64 applicantId = 0;
  quint64 groupId = 0;
};

// The list is implicitly shared, so copying the request, also into its response, copies no ids
// until one of the copies is changed.
struct InviteJoinGroupRequest {
  quint64 adminId = 0;
  quint64 groupId = 0;
  QList<quint64> userIds;
};

struct InviteJoinGroupReply {
  quint64 userId = 0;
  quint64 groupId = 0;
  quint64 adminId = 0;
  int replyCode = 0;
  QString reason;
};

struct UpdateGroupInfo {
  quint64 userId = 0;
  quint64 groupId = 0;
  QString groupName;
  QString remark;
  int groupType = 0;
  QString groupIntro;
  QString groupNotice;
  QString avatar;
  int subType = 0;
  int avatarId = 0;
};

struct UpdateGroupNotice {
  quint64 userId = 0;
  quint64 groupId = 0;
  QString notice;
};

struct UpdateGroupSetting {
  quint64 userId = 0;
  quint64 groupId = 0;
  int verifyType = 0;
  quint64 channelId = 0;
};

struct UpdateGroupTalkMode {
  quint64 userId = 0;
  quint64 groupId = 0;
  int talkMode = 0;
};

struct UpdateGroupMsgMode {
  quint64 userId = 0;
  quint64 groupId = 0;
  int msgMode = 0;
};

struct GetGroupCard {
  quint64 groupId = 0;  // group first, unlike GroupBase
  quint64 userId = 0;
};

// Here groupId comes first, while UpdateGroupCardNotify and GetGroupCardResponse start with userId
// and then list the same four texts in the same order.
struct UpdateGroupCard {
  quint64 groupId = 0;
  quint64 userId = 0;
  QString nickname;
  QString tel;
  QString email;
  QString remark;
};

struct SetGroupManager {
  quint64 userId = 0;
  quint64 groupId = 0;
  quint64 memberId = 0;
  int controlValue = 0;
};

// The user to remove is memberId. KickoutGroupUserNotify has no memberId and pairs userId with
// adminId instead, so map the ids by role and not by field name.
struct KickoutGroupUser {
  quint64 userId = 0;
  quint64 groupId = 0;
  quint64 memberId = 0;
};

// The list takes group numbers, not group ids. CreateGroupResponse and GetGroupInfoResponse keep
// the two as separate fields, and nothing in the types stops one being passed for the other.
struct RegisterInterestedGroups {
  quint64 userId = 0;
  int groupType = 0;
  QList<quint64> groupNumbers;
};

struct GroupTextMessage {
  quint64 userId = 0;
  quint64 groupId = 0;
  QString displayText;
  QString messageText;
};

struct GroupPictureMessage {
  quint64 userId = 0;
  quint64 groupId = 0;
  QString localFile;
  QString contentPrefix;
  QString netFile;
};

struct GroupVoiceMessage {
  quint64 userId = 0;
  quint64 groupId = 0;
  quint64 duration = 0;
  QString wavFile;
  QString extraText;
  QString netFile;
};

struct GroupItem {
  quint64 groupId = 0;
  QString groupName;
  quint16 avatarId = 0;
  QString avatar;
  QString remark;
};

// There is no result field, so an empty list by itself does not tell a user without groups from a
// request that failed.
struct GroupListResponse {
  quint64 userId = 0;
  QList<GroupItem> groups;
};

// Unlike the GroupResult records, this one has neither the request nor a result pair; it holds the
// two ids and the verifyType.
struct JoinGroupResponse {
  quint64 groupId = 0;
  quint64 userId = 0;
  quint16 verifyType = 0;
};

struct QuitGroupResponse {
  quint64 groupId = 0;
  quint64 userId = 0;
  int result = 0;
  QString message;
};

// A result record: the request it answers, then the result pair.
template <typename Request>
struct GroupResult {
  // A full copy of the request, so a receiver can match the answer to what was asked without
  // keeping a table of pending requests.
  Request request;
  // The default equals success, so whoever builds a failure record must set this explicitly; an
  // untouched record reads as a success.
  int result = 0;
  QString message;
};

// Each answer is a struct of its own rather than an alias of GroupResult, because two requests may
// share a type and every meta-type needs a distinct one. An alias over GroupBase, for example,
// would be the same type as any other answer to a GroupBase request.
struct JoinGroupVerifyResponse : GroupResult<JoinGroupVerify> {};
struct JoinGroupConfirmResponse : GroupResult<JoinGroupConfirm> {};
struct KickoutGroupUserResponse : GroupResult<KickoutGroupUser> {};
struct SetGroupManagerResponse : GroupResult<SetGroupManager> {};
struct DropGroupResponse : GroupResult<GroupBase> {};
struct UpdateGroupInfoResponse : GroupResult<UpdateGroupInfo> {};
struct UpdateGroupSettingResponse : GroupResult<UpdateGroupSetting> {};
struct UpdateGroupNoticeResponse : GroupResult<UpdateGroupNotice> {};
struct UpdateGroupCardResponse : GroupResult<UpdateGroupCard> {};
struct UpdateGroupMsgModeResponse : GroupResult<UpdateGroupMsgMode> {};
struct UpdateGroupTalkModeResponse : GroupResult<UpdateGroupTalkMode> {};
struct InviteJoinGroupRequestResponse : GroupResult<InviteJoinGroupRequest> {};
struct InviteJoinGroupReplyResponse : GroupResult<InviteJoinGroupReply> {};
struct GroupTextMessageResponse : GroupResult<GroupTextMessage> {};
struct GroupPictureMessageResponse : GroupResult<GroupPictureMessage> {};
struct GroupVoiceMessageResponse : GroupResult<GroupVoiceMessage> {};

// Carries the request but no result pair, so it cannot report a failure; an empty managerIds says
// only that no ids were delivered.
struct GetGroupManagersResponse {
  GroupBase request;
  QList<quint64> managerIds;
};

struct GroupMemberItem {
  quint64 userId = 0;
  QString nickName;
  quint16 avatarId = 0;
  QString avatar;
  quint16 onlineState = 0;
  quint16 role = 0;
};

struct GetGroupUsersInfoResponse {
  quint64 groupId = 0;
  QList<GroupMemberItem> members;
};

// Flat rather than built on GroupResult, with the result pair first. Check result before the
// settings, since their zero defaults look like real values.
struct GetGroupOptionResponse {
  int result = 0;
  QString message;
  quint64 userId = 0;
  quint64 groupId = 0;
  int verifyType = 0;
  quint64 channelId = 0;
  int msgMode = 0;
  int talkMode = 0;
};

// Spelled out instead of derived from GroupResult because the new group's id and number stand
// between the request and the result pair.
struct CreateGroupResponse {
  CreateGroup request;
  quint64 groupId = 0;
  int groupNumber = 0;
  int result = 0;
  QString message;
};

// The first nine fields match UpdateGroupInfo in order, but the tenth is groupNumber here and
// avatarId there. A positional initializer taken over from that record would put the avatar id
// into groupNumber.
struct GetGroupInfoResponse {
  quint64 userId = 0;
  quint64 groupId = 0;
  QString groupName;
  QString remark;
  int groupType = 0;
  QString groupIntro;
  QString groupNotice;
  QString avatar;
  int subType = 0;
  quint64 groupNumber = 0;
  int avatarId = 0;
  quint64 ownerId = 0;
};

struct GetGroupCardResponse {
  quint64 userId = 0;
  quint64 groupId = 0;
  QString nickname;
  QString tel;
  QString email;
  QString remark;
};

struct GroupTextMessageNotify {
  quint64 groupId = 0;
  quint64 senderId = 0;
  int time = 0;  // server time, seconds since 1970
  QString text;
  QString fontHeader;
};

// spare of a received picture or voice message: 0 when localPath names the fetched file, else
// why there is no file (localPath empty).
enum GroupFileSpare : int {
  // Must stay 0, because the spare fields below are plain ints that default to 0. A record without
  // a file therefore needs its reason set, or it reads as ready with an empty localPath.
  kGroupFileReady = 0,
  kGroupFileUnusableName = 1,  // the message names no single safe file: nothing was fetched
  // Differs from kGroupFileUnusableName in that a fetch was attempted.
  kGroupFileDownloadFailed = 2,
  kGroupFileDecodeFailed = 3,  // a voice file that could not be converted to WAV
};

struct GroupPictureMessageNotify {
  quint64 groupId = 0;
  quint64 senderId = 0;
  int time = 0;
  QString fileName;
  QString fontHeader;
  QString localPath;
  int spare = 0;
};

struct GroupVoiceMessageNotify {
  quint64 groupId = 0;
  quint64 senderId = 0;
  int time = 0;
  QString fileName;
  qint64 duration = 0;
  QString extraText;
  QString localPath;
  int spare = 0;
};

struct UpdateGroupInfoNotify {
  quint64 userId = 0;
  quint64 groupId = 0;
  QString groupName;
  QString remark;
  int groupType = 0;
  QString groupIntro;
  QString groupNotice;
  QString avatar;
  int subType = 0;
  int avatarId = 0;
};

// The ids stand in the opposite order to UpdateGroupSetting, and verifyType is 16 bits wide here
// against int there.
struct UpdateGroupSettingNotify {
  quint64 groupId = 0;
  quint64 userId = 0;
  quint16 verifyType = 0;
  quint64 channelId = 0;
};

struct UpdateGroupNoticeNotify {
  quint64 userId = 0;
  quint64 groupId = 0;
  QString notice;
};

struct UpdateGroupCardNotify {
  quint64 userId = 0;
  quint64 groupId = 0;
  QString nickname;
  QString tel;
  QString email;
  QString remark;
};

struct JoinGroupNotify {
  quint64 groupId = 0;
  quint64 userId = 0;
};

struct QuitGroupNotify {
  quint64 groupId = 0;
  quint64 userId = 0;
};

struct DropGroupNotify {
  quint64 groupId = 0;
  quint64 adminId = 0;
};

struct JoinGroupAuditNotify {
  int result = 0;
  QString message;
  quint64 userId = 0;
  quint64 groupId = 0;
  quint64 managerId = 0;
};

struct JoinGroupVerifyNotify {
  quint64 groupId = 0;
  quint64 userId = 0;
  int verifyType = 0;
  QString verifyMsg;
  quint64 managerId = 0;
};

struct KickoutGroupUserNotify {
  quint64 groupId = 0;
  quint64 userId = 0;
  quint64 adminId = 0;
};

struct SetGroupManagerNotify {
  quint64 groupId = 0;
  quint64 userId = 0;
  quint64 adminId = 0;
  quint16 controlValue = 0;
};

struct InviteJoinGroupNotify {
  quint64 adminId = 0;
  quint64 groupId = 0;
};

// Starts with adminId and has userId third, the reverse of InviteJoinGroupReply, with groupId
// second in both.
struct InviteJoinGroupReplyNotify {
  quint64 adminId = 0;
  quint64 groupId = 0;
  quint64 userId = 0;
  int replyCode = 0;
  QString reason;
};

// A group message as the main window shows it; `time` is the moment it was received.
struct RecvGroupMessage_UI {
  int spare = 0;
  quint64 groupId = 0;
  quint64 senderId = 0;
  // Text, unlike the int seconds in the Notify records, and taken at reception, so it can differ
  // from the server's time for the same message.
  QString time;
  qint64 duration = 0;
  int msgType = 0;
  QString content;
  QString fontHeader;
};

// A new record that travels on its own needs a line here, at global scope and after its full
// definition. GroupItem, GroupMemberItem and the GroupResult template have none, since they travel
// only inside the records declared here.
Q_DECLARE_METATYPE(GroupBase)
Q_DECLARE_METATYPE(CreateGroup)
Q_DECLARE_METATYPE(JoinGroupVerify)
Q_DECLARE_METATYPE(JoinGroupConfirm)
Q_DECLARE_METATYPE(InviteJoinGroupRequest)
Q_DECLARE_METATYPE(InviteJoinGroupReply)
Q_DECLARE_METATYPE(UpdateGroupInfo)
Q_DECLARE_METATYPE(UpdateGroupNotice)
Q_DECLARE_METATYPE(UpdateGroupSetting)
Q_DECLARE_METATYPE(UpdateGroupTalkMode)
Q_DECLARE_METATYPE(UpdateGroupMsgMode)
Q_DECLARE_METATYPE(GetGroupCard)
Q_DECLARE_METATYPE(UpdateGroupCard)
Q_DECLARE_METATYPE(SetGroupManager)
Q_DECLARE_METATYPE(KickoutGroupUser)
Q_DECLARE_METATYPE(RegisterInterestedGroups)
Q_DECLARE_METATYPE(GroupTextMessage)
Q_DECLARE_METATYPE(GroupPictureMessage)
Q_DECLARE_METATYPE(GroupVoiceMessage)
Q_DECLARE_METATYPE(GroupListResponse)
Q_DECLARE_METATYPE(JoinGroupResponse)
Q_DECLARE_METATYPE(QuitGroupResponse)
Q_DECLARE_METATYPE(JoinGroupVerifyResponse)
Q_DECLARE_METATYPE(JoinGroupConfirmResponse)
Q_DECLARE_METATYPE(GetGroupManagersResponse)
Q_DECLARE_METATYPE(GetGroupUsersInfoResponse)
Q_DECLARE_METATYPE(GetGroupOptionResponse)
Q_DECLARE_METATYPE(KickoutGroupUserResponse)
Q_DECLARE_METATYPE(SetGroupManagerResponse)
Q_DECLARE_METATYPE(CreateGroupResponse)
Q_DECLARE_METATYPE(DropGroupResponse)
Q_DECLARE_METATYPE(UpdateGroupInfoResponse)
Q_DECLARE_METATYPE(UpdateGroupSettingResponse)
Q_DECLARE_METATYPE(GetGroupInfoResponse)
Q_DECLARE_METATYPE(UpdateGroupNoticeResponse)
Q_DECLARE_METATYPE(GetGroupCardResponse)
Q_DECLARE_METATYPE(UpdateGroupCardResponse)
Q_DECLARE_METATYPE(UpdateGroupMsgModeResponse)
Q_DECLARE_METATYPE(UpdateGroupTalkModeResponse)
Q_DECLARE_METATYPE(InviteJoinGroupRequestResponse)
Q_DECLARE_METATYPE(InviteJoinGroupReplyResponse)
Q_DECLARE_METATYPE(GroupTextMessageResponse)
Q_DECLARE_METATYPE(GroupPictureMessageResponse)
Q_DECLARE_METATYPE(GroupVoiceMessageResponse)
Q_DECLARE_METATYPE(GroupTextMessageNotify)
Q_DECLARE_METATYPE(GroupPictureMessageNotify)
Q_DECLARE_METATYPE(GroupVoiceMessageNotify)
Q_DECLARE_METATYPE(UpdateGroupInfoNotify)
Q_DECLARE_METATYPE(UpdateGroupSettingNotify)
Q_DECLARE_METATYPE(UpdateGroupNoticeNotify)
Q_DECLARE_METATYPE(UpdateGroupCardNotify)
Q_DECLARE_METATYPE(JoinGroupNotify)
Q_DECLARE_METATYPE(QuitGroupNotify)
Q_DECLARE_METATYPE(DropGroupNotify)
Q_DECLARE_METATYPE(JoinGroupAuditNotify)
Q_DECLARE_METATYPE(JoinGroupVerifyNotify)
Q_DECLARE_METATYPE(KickoutGroupUserNotify)
Q_DECLARE_METATYPE(SetGroupManagerNotify)
Q_DECLARE_METATYPE(InviteJoinGroupNotify)
Q_DECLARE_METATYPE(InviteJoinGroupReplyNotify)
Q_DECLARE_METATYPE(RecvGroupMessage_UI)
