/*
 * Makes the record types that cross threads or travel in a QVariant known to Qt's meta-type system
 * by name. A queued connection made from signal and slot signatures looks its argument types up by
 * these names, so a type has to be entered before that connection is made. The first call enters
 * the whole list, a call that overlaps it waits for the end, and later calls return at once.
 */
#include "shared_types.h"

#include <mutex>

// Registers the type under its name as written, which is the name the Parts use.
#define VY_REGISTER(T) qRegisterMetaType<T>(#T)

// A new record that travels in a queued signal needs its own line here. A name Qt does not know
// makes a connection by signature fail with a run-time warning, not a compile error.
void registerSharedTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Shared records of the user card, the room and the update check.
    VY_REGISTER(SHOW_USER_INFO);
    VY_REGISTER(CHANNEL_INFO);
    VY_REGISTER(ANCHOR_INFO);
    VY_REGISTER(CHANLLISTCELLINFO);
    // The list is a type of its own to Qt: registering the element above does not name it.
    VY_REGISTER(QList<CHANLLISTCELLINFO>);
    VY_REGISTER(MicUserList);
    VY_REGISTER(MicIdList);
    VY_REGISTER(MicStateInfo);
    VY_REGISTER(UpdateInfoDef);
    // IM records.
    VY_REGISTER(Vy_ChatResult);
    // Requests are registered like answers because an agent's request functions are signals too:
    // addBranchRequest carries this record to the agent's slot, and sig_addBranchResponse hands it
    // back beside the response.
    VY_REGISTER(Vy_AddBranchRequest);
    VY_REGISTER(Vy_AddBranchResponse);
    VY_REGISTER(Vy_DeleteBranchRequest);
    VY_REGISTER(Vy_UpdateBranchNameRequest);
    VY_REGISTER(Vy_ChangeBranchRequest);
    VY_REGISTER(Vy_GetBranchListRequest);
    VY_REGISTER(Vy_GetBranchListResponse);
    VY_REGISTER(Vy_FriendBaseInfoData);
    VY_REGISTER(Vy_GetFriendBaseInfoListRequest);
    VY_REGISTER(Vy_GetFriendBaseInfoListResponse);
    VY_REGISTER(Vy_AddFriendRequest);
    VY_REGISTER(Vy_AddFriendResponse);
    VY_REGISTER(Vy_AddFriendNotify);
    VY_REGISTER(Vy_AddFriendConfirmRequest);
    VY_REGISTER(Vy_FriendVerificationRequest);
    VY_REGISTER(Vy_FriendVerificationResponse);
    VY_REGISTER(Vy_FriendVerificationNotify);
    // The spelling is part of the registered string, so renaming the type changes the name that
    // signal signatures must match.
    VY_REGISTER(Vy_DeleteFrientRequest);
    VY_REGISTER(Vy_DeleteFrientNotify);
    // The plain name also covers the const reference in updateFriendRemarkRequest, since Qt
    // normalizes "const T&" to "T" in signatures.
    VY_REGISTER(Vy_UpdateFriendRemarkRequest);
    VY_REGISTER(Vy_SetFriendSettingRequest);
    VY_REGISTER(Vy_GetFriendSettingRequest);
    VY_REGISTER(Vy_GetFriendSettingResponse);
    VY_REGISTER(Vy_UpdateOnlineStateRequest);
    VY_REGISTER(Vy_GetUserOnlineStateRequest);
    VY_REGISTER(Vy_UserOnlineStateInfo);
    VY_REGISTER(Vy_GetUserOnlineStateResponse);
    VY_REGISTER(Vy_FriendStateInfo);
    VY_REGISTER(Vy_SendMsgRequest);
    VY_REGISTER(Vy_RecvMsgData);
    VY_REGISTER(Vy_HistoryMessageCountRequest);
    VY_REGISTER(Vy_HistoryMessageCountResponse);
    VY_REGISTER(Vy_HistoryMessageRequest);
    VY_REGISTER(Vy_HistoryMessageResponse);
    VY_REGISTER(LoginResponseData);
    VY_REGISTER(Result_ResData);
    VY_REGISTER(KickUserOfflineData);
    // Chat-group records; the interest-group removal reuses the registration record.
    VY_REGISTER(GroupBase);
    VY_REGISTER(CreateGroup);
    VY_REGISTER(JoinGroupVerify);
    VY_REGISTER(JoinGroupConfirm);
    VY_REGISTER(InviteJoinGroupRequest);
    VY_REGISTER(InviteJoinGroupReply);
    VY_REGISTER(UpdateGroupInfo);
    VY_REGISTER(UpdateGroupNotice);
    VY_REGISTER(UpdateGroupSetting);
    VY_REGISTER(UpdateGroupTalkMode);
    VY_REGISTER(UpdateGroupMsgMode);
    VY_REGISTER(GetGroupCard);
    VY_REGISTER(UpdateGroupCard);
    VY_REGISTER(SetGroupManager);
    VY_REGISTER(KickoutGroupUser);
    VY_REGISTER(RegisterInterestedGroups);
    VY_REGISTER(GroupTextMessage);
    VY_REGISTER(GroupPictureMessage);
    VY_REGISTER(GroupVoiceMessage);
    VY_REGISTER(GroupListResponse);
    VY_REGISTER(JoinGroupResponse);
    VY_REGISTER(QuitGroupResponse);
    VY_REGISTER(JoinGroupVerifyResponse);
    VY_REGISTER(JoinGroupConfirmResponse);
    VY_REGISTER(GetGroupManagersResponse);
    VY_REGISTER(GetGroupUsersInfoResponse);
    VY_REGISTER(GetGroupOptionResponse);
    VY_REGISTER(KickoutGroupUserResponse);
    VY_REGISTER(SetGroupManagerResponse);
    VY_REGISTER(CreateGroupResponse);
    VY_REGISTER(DropGroupResponse);
    VY_REGISTER(UpdateGroupInfoResponse);
    VY_REGISTER(UpdateGroupSettingResponse);
    VY_REGISTER(GetGroupInfoResponse);
    VY_REGISTER(UpdateGroupNoticeResponse);
    VY_REGISTER(GetGroupCardResponse);
    VY_REGISTER(UpdateGroupCardResponse);
    VY_REGISTER(UpdateGroupMsgModeResponse);
    VY_REGISTER(UpdateGroupTalkModeResponse);
    VY_REGISTER(InviteJoinGroupRequestResponse);
    VY_REGISTER(InviteJoinGroupReplyResponse);
    VY_REGISTER(GroupTextMessageResponse);
    VY_REGISTER(GroupPictureMessageResponse);
    VY_REGISTER(GroupVoiceMessageResponse);
    VY_REGISTER(GroupTextMessageNotify);
    VY_REGISTER(GroupPictureMessageNotify);
    VY_REGISTER(GroupVoiceMessageNotify);
    VY_REGISTER(UpdateGroupInfoNotify);
    VY_REGISTER(UpdateGroupSettingNotify);
    VY_REGISTER(UpdateGroupNoticeNotify);
    VY_REGISTER(UpdateGroupCardNotify);
    VY_REGISTER(JoinGroupNotify);
    VY_REGISTER(QuitGroupNotify);
    VY_REGISTER(DropGroupNotify);
    VY_REGISTER(JoinGroupAuditNotify);
    VY_REGISTER(JoinGroupVerifyNotify);
    VY_REGISTER(KickoutGroupUserNotify);
    VY_REGISTER(SetGroupManagerNotify);
    VY_REGISTER(InviteJoinGroupNotify);
    VY_REGISTER(InviteJoinGroupReplyNotify);
    VY_REGISTER(RecvGroupMessage_UI);
    // Written out because the macro can only use the type's own name. This adds a second name for
    // the type registered above, so both strings lead to the same record.
    qRegisterMetaType<RegisterInterestedGroups>("UnRegisterInterestedGroups");
    // Lists and maps that travel on their own.
    qRegisterMetaType<QMap<int, QString>>("QMap<int, QString>");
    // These fit the macro, while the map above does not: the preprocessor would split QMap<int,
    // QString> at its comma into two arguments.
    VY_REGISTER(QList<qint64>);
    VY_REGISTER(QList<quint64>);
  });
}
