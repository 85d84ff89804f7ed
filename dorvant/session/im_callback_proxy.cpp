/*
 * Turns the signalling client's raw callback records into Qt signals for the agents. A callback
 * hands its name and record to answered() or pushed(), which log the call and tell whether there
 * is a record at all; if there is, the record is viewed as its packed struct, converted and
 * emitted on a hub singleton. answered() also drops the request's registry entry, while the
 * transport failures drop it themselves and then choose the hub from the command number. The
 * regular chat-group callbacks are generated by macros, and the list answers are written out
 * because their signals carry two parts. The one piece of shared state is the registry, and the
 * null check has to come before a record is viewed.
 */
#include "im_callback_proxy.h"

#include "dorvant/hubs/buddy_sig_sender.h"
#include "dorvant/hubs/chat_sig_sender.h"
#include "dorvant/hubs/group_chat_sig_sender.h"
#include "dorvant/hubs/login_sig_sender.h"
#include "dorvant/hubs/room_sig_sender.h"
#include "dorvant/hubs/util_sig_sender.h"
#include "dorvant/records/group_callback_records.h"
#include "dorvant/records/im_records.h"
#include "gearbin/logger.h"
#include "im_record_conversions.h"
#include "request_owner.h"
#include "room_request_registry.h"

#include <cstring>

namespace {

// A callback's record; packed records have no alignment to respect.
template <typename Record>
const Record& as(const char* record) {
  // Nothing here checks the pointer, the length or the type: the caller must have ruled out null
  // through pushed() or answered() and must name the struct that belongs to its callback. The
  // result is a view into the client's buffer, not a copy, so it must not be kept beyond the
  // callback.
  return *reinterpret_cast<const Record*>(record);
}

// A record copied whole under its carried type.
template <typename Carried, typename Record>
Carried copiedAs(const char* record) {
  // Carried needs a constructor that accepts a Record. Where both are the same type, as for
  // Result_t or InviteJoinGroupInfo, this is a plain copy. The returned value is a separate
  // object, which is what lets a signal carry it on after the callback has returned.
  return Carried(as<Record>(record));
}

// The name is read as Latin-1 and must be a null-terminated string; the callers pass literals or a
// macro's stringized method name. For "OnTimeOut" the line reads "IMCallBackProxy::OnTimeOut".
// Only the name is logged, none of the record's content.
void logCall(const char* name) {
  Logger::instance()->LogDebug(QStringLiteral("IMCallBackProxy::") + QLatin1String(name));
}

}  // namespace

// A registry passed in replaces the process-wide one for this proxy. The fallback is settled once
// here, so the methods below use registry_ without testing it.
IMCallBackProxy::IMCallBackProxy(RoomRequestRegistry* registry)
    : registry_(registry != nullptr ? registry : RoomRequestRegistry::instance()) {
  logCall("IMCallBackProxy");
}

// Only logs; the registry is not deleted, because the proxy merely borrows it.
IMCallBackProxy::~IMCallBackProxy() { logCall("~IMCallBackProxy"); }

// Logs before looking at the record, so a push that arrives empty still leaves a trace. It does
// not touch the registry, since a push answers no request and has no sequence number. A caller may
// view the record only when this returns true.
bool IMCallBackProxy::pushed(const char* name, const char* record) {
  logCall(name);
  return record != nullptr;
}

// The entry is taken out before the record is tested, so an answer without a record still clears
// its request, although no signal follows. What take() finds is not looked at: an answer whose
// number is no longer registered is emitted like any other.
bool IMCallBackProxy::answered(const char* name, const char* record, int cseq) {
  logCall(name);
  // The callbacks carry the number signed and the registry unsigned. The cast keeps the value
  // modulo 2^32, so 41 stays 41 and -1 would be looked up as 4294967295.
  registry_->take(static_cast<uint>(cseq));
  return record != nullptr;
}

// --- Transport events ---------------------------------------------------------------------

namespace {

// Emits one sig_requestFailed on the hub whose agents sent the command. For a command owned by
// Buddy with cseq 41 that timed out, BuddySigSender emits (command, 41, kRequestTimedOut) and the
// other hubs stay silent. The registry is not touched here; both callers take the entry out first.
void emitFailure(uint16_t cmd, uint32_t cseq, int code) {
  const int command = cmd;
  // Answers reach the agents with a signed number, so a failure must use the same form for an
  // agent to match it against the request it is waiting for. Values up to 2147483647 are
  // unchanged.
  const int number = static_cast<int>(cseq);
  // requestOwner() decides by the command alone. A new owner needs its own case here, otherwise
  // its failures would match no branch and no agent would hear of them.
  switch (requestOwner(cmd)) {
    case RequestOwner::Login: emit LoginSigSender::instance()->sig_requestFailed(command, number, code); break;
    case RequestOwner::Buddy: emit BuddySigSender::instance()->sig_requestFailed(command, number, code); break;
    case RequestOwner::Chat: emit ChatSigSender::instance()->sig_requestFailed(command, number, code); break;
    case RequestOwner::GroupChat: emit GroupChatSigSender::instance()->sig_requestFailed(command, number, code); break;
    case RequestOwner::Room: emit RoomSigSender::instance()->sig_requestFailed(command, number, code); break;
    // No hub owns the command, so the failure ends with the caller's log line and the removed
    // registry entry.
    case RequestOwner::None: break;
  }
}

}  // namespace

void IMCallBackProxy::OnSendMessageError(uint16_t cmd_id, uint32_t cseq) {
  // The description has to be fetched before take() below removes the entry it is looked up by;
  // with the order reversed the log would fall back to the bare numbers.
  QString described = registry_->describe(cseq);
  // Fallback for a number the registry cannot describe: command 7 with cseq 41 is logged as "cmd:
  // 7, cseq: 41".
  if (described.isEmpty()) described = QStringLiteral("cmd: %1, cseq: %2").arg(cmd_id).arg(cseq);
  Logger::instance()->LogNetErr(QStringLiteral("IMCallBackProxy::OnSendMessageError ") + described);
  registry_->take(cseq);
  emitFailure(cmd_id, cseq, kRequestNotSent);
}

// Differs from a send error only in the log line and the code it reports. There is no record to
// test, so it takes the entry out directly instead of going through answered().
void IMCallBackProxy::OnTimeOut(uint16_t cmd_id, uint32_t cseq) {
  logCall("OnTimeOut");
  registry_->take(cseq);
  emitFailure(cmd_id, cseq, kRequestTimedOut);
}

void IMCallBackProxy::OnConnectHandler(int code, const char* text, const char* detail) {
  logCall("OnConnectHandler");
  // A null text or detail becomes an empty string, so the slots always receive two usable strings.
  // Both are converted once and shared by the two signals.
  const QString first = QString::fromUtf8(text != nullptr ? text : "");
  const QString second = QString::fromUtf8(detail != nullptr ? detail : "");
  // The connection serves sign-in and rooms alike, so both hubs get the same three values, the
  // login hub first. No registry entry is involved, because a connection event belongs to no
  // single request.
  emit LoginSigSender::instance()->sig_OnConnectHandler(code, first, second);
  emit RoomSigSender::instance()->sig_onConnectHandler(code, first, second);
}

// --- Sign-in and session ------------------------------------------------------------------

void IMCallBackProxy::RecvMsg_LoginResponse(const char* record, int cseq) {
  // The sequence number goes into the converted login record rather than beside it, so this signal
  // has one argument, unlike the friend and chat answers that pass cseq first.
  if (answered("RecvMsg_LoginResponse", record, cseq))
    emit LoginSigSender::instance()->sig_loginResponse(im_records::loginResponse(as<LoginResponse_s>(record), cseq));
}

// The argument is unnamed and unused. It is not a sequence number, so nothing is taken out of the
// registry.
void IMCallBackProxy::RecvMsg_KeepLiveResponse(int) { logCall("RecvMsg_KeepLiveResponse"); }

// The result of answered() is dropped on purpose of its side effects: the call is logged and the
// request leaves the registry, but no signal is emitted.
void IMCallBackProxy::RecvMsg_LogoutResponse(const char* record, int cseq) {
  answered("RecvMsg_LogoutResponse", record, cseq);
}

void IMCallBackProxy::RecvMsg_KickUserOffline(const char* record) {
  if (pushed("RecvMsg_KickUserOffline", record))
    emit LoginSigSender::instance()->sig_KickUserOffline(im_records::kickOffline(as<KickUserOffline_s>(record)));
}

// The record is only a Result_t; mtsLoginResult() joins it with the sequence number into one
// value, in the same way as the login answer.
void IMCallBackProxy::RecvMsg_LoginMtsResponse(const char* record, int cseq) {
  if (answered("RecvMsg_LoginMtsResponse", record, cseq))
    emit LoginSigSender::instance()->sig_RecvMsg_LoginMtsResponse(
        im_records::mtsLoginResult(as<Result_t>(record), cseq));
}

void IMCallBackProxy::RecvMsg_PushNotify(const char* record) {
  if (!pushed("RecvMsg_PushNotify", record)) return;
  // A view into the client's buffer that is valid only during this call; the signal receives the
  // user id and the converted content, not the view itself.
  const PushNotify_s& push = as<PushNotify_s>(record);
  emit UtilSigSender::instance()->sig_RecvMsg_PersonalPushNotify(push.user_id, im_records::text(push.content));
}

void IMCallBackProxy::RecvMsg_GroupPushNotify(const char* record) {
  if (!pushed("RecvMsg_GroupPushNotify", record)) return;
  // Personal and group pushes share the PushNotify_s layout, so only the signal tells the agents
  // which of the two arrived.
  const PushNotify_s& push = as<PushNotify_s>(record);
  emit UtilSigSender::instance()->sig_RecvMsg_GroupPushNotify(push.user_id, im_records::text(push.content));
}

void IMCallBackProxy::RecvMsg_OnlineStatusNotify(int) { logCall("RecvMsg_OnlineStatusNotify"); }

// --- Friends and branches -----------------------------------------------------------------

void IMCallBackProxy::RecvMsg_GetFriendIdListResponse(const char* record, int cseq) {
  // The id list itself is not read; the call only logs and closes the request.
  answered("RecvMsg_GetFriendIdListResponse", record, cseq);
}

void IMCallBackProxy::RecvMsg_GetFriendBaseInfoListResponse(const char* record, int cseq) {
  // The usual shape of a friend answer: cseq first, so that the agent can find its request, then
  // the converted record. When the record is null neither is emitted.
  if (answered("RecvMsg_GetFriendBaseInfoListResponse", record, cseq))
    emit BuddySigSender::instance()->sig_getFriendBaseInfoListResponse(
        cseq, im_records::friendBaseInfos(as<FriendBaseInfoList_s>(record)));
}

void IMCallBackProxy::RecvMsg_AddFriendResponse(const char* record, int cseq) {
  if (answered("RecvMsg_AddFriendResponse", record, cseq))
    emit BuddySigSender::instance()->sig_addFriendResponse(
        cseq, im_records::addFriendResponse(as<AddFriendResponse_s>(record)));
}

void IMCallBackProxy::RecvMsg_FriendVerificationRequest(const char* record) {
  if (pushed("RecvMsg_FriendVerificationRequest", record))
    emit BuddySigSender::instance()->sig_friendVerificationRequestNotify(
        im_records::verificationNotify(as<FriendVerificationRequest_s>(record)));
}

void IMCallBackProxy::RecvMsg_FriendVerificationRequestResponse(const char* record, int cseq) {
  if (answered("RecvMsg_FriendVerificationRequestResponse", record, cseq))
    emit BuddySigSender::instance()->sig_friendVerificationRequestResponse(
        cseq, im_records::verificationResponse(as<FriendVerificationResponse_s>(record)));
}

// Answers that only report an outcome share Result_t and chatResult(); the signal's name is what
// tells which request succeeded or failed.
void IMCallBackProxy::RecvMsg_AddFriendConfirmResponse(const char* record, int cseq) {
  if (answered("RecvMsg_AddFriendConfirmResponse", record, cseq))
    emit BuddySigSender::instance()->sig_addFriendConfirmResponse(cseq, im_records::chatResult(as<Result_t>(record)));
}

void IMCallBackProxy::RecvMsg_AddFriendNotify(const char* record) {
  if (pushed("RecvMsg_AddFriendNotify", record))
    emit BuddySigSender::instance()->sig_addFriendNotify(im_records::addFriendNotify(as<AddFriendNotify_s>(record)));
}

// The spelling "Frient" comes from the overridden interface method and must stay as it is, or the
// override no longer compiles. The logged name follows it.
void IMCallBackProxy::RecvMsg_DeleteFrientResponse(const char* record, int cseq) {
  if (answered("RecvMsg_DeleteFrientResponse", record, cseq))
    emit BuddySigSender::instance()->sig_deleteFrientResponse(cseq, im_records::chatResult(as<Result_t>(record)));
}

void IMCallBackProxy::RecvMsg_DeleteFrientNotify(const char* record) {
  if (pushed("RecvMsg_DeleteFrientNotify", record))
    emit BuddySigSender::instance()->sig_deleteFrientNotify(
        im_records::deleteFriendNotify(as<DeleteFriendNotify_s>(record)));
}

void IMCallBackProxy::RecvMsg_ChangeBranchResponse(const char* record, int cseq) {
  if (answered("RecvMsg_ChangeBranchResponse", record, cseq))
    emit BuddySigSender::instance()->sig_changeBranchResponse(cseq, im_records::chatResult(as<Result_t>(record)));
}

void IMCallBackProxy::RecvMsg_GetUserInfoResponse(const char*, int) {
  // Another user's profile comes over HTTP; this answer reaches no agent and, unlike every
  // other answer, leaves the registry as it is.
  logCall("RecvMsg_GetUserInfoResponse");
}

void IMCallBackProxy::RecvMsg_UpdateFriendRemarkResponse(const char* record, int cseq) {
  if (answered("RecvMsg_UpdateFriendRemarkResponse", record, cseq))
    emit BuddySigSender::instance()->sig_updateFriendRemarkResponse(cseq, im_records::chatResult(as<Result_t>(record)));
}

void IMCallBackProxy::RecvMsg_SetFriendSettingResponse(const char* record, int cseq) {
  if (answered("RecvMsg_SetFriendSettingResponse", record, cseq))
    emit BuddySigSender::instance()->sig_setFriendSettingResponse(cseq, im_records::chatResult(as<Result_t>(record)));
}

void IMCallBackProxy::RecvMsg_GetFriendSettingResponse(const char* record, int cseq) {
  if (answered("RecvMsg_GetFriendSettingResponse", record, cseq))
    emit BuddySigSender::instance()->sig_getFriendSettingResponse(
        cseq, im_records::friendSetting(as<FriendSetting_s>(record)));
}

void IMCallBackProxy::RecvMsg_GetUserOnlineStateResponse(const char* record, int cseq) {
  if (answered("RecvMsg_GetUserOnlineStateResponse", record, cseq))
    emit BuddySigSender::instance()->sig_getUserOnlineStateResponse(
        cseq, im_records::onlineStates(as<UserOnlineStateList_s>(record)));
}

void IMCallBackProxy::RecvMsg_AddBranchResponse(const char* record, int cseq) {
  if (answered("RecvMsg_AddBranchResponse", record, cseq))
    emit BuddySigSender::instance()->sig_addBranchResponse(
        cseq, im_records::addBranchResponse(as<AddBranchResponse_s>(record)));
}

void IMCallBackProxy::RecvMsg_DeleteBranchResponse(const char* record, int cseq) {
  if (answered("RecvMsg_DeleteBranchResponse", record, cseq))
    emit BuddySigSender::instance()->sig_deleteBranchResponse(cseq, im_records::chatResult(as<Result_t>(record)));
}

void IMCallBackProxy::RecvMsg_UpdateBranchNameResponse(const char* record, int cseq) {
  if (answered("RecvMsg_UpdateBranchNameResponse", record, cseq))
    emit BuddySigSender::instance()->sig_updateBranchNameResponse(cseq, im_records::chatResult(as<Result_t>(record)));
}

void IMCallBackProxy::RecvMsg_GetBranchListResponse(const char* record, int cseq) {
  if (answered("RecvMsg_GetBranchListResponse", record, cseq))
    emit BuddySigSender::instance()->sig_getBranchListResponse(cseq, im_records::branchList(as<BranchList_s>(record)));
}

void IMCallBackProxy::RecvMsg_UpdateOnlineStateResponse(const char* record, int cseq) {
  if (answered("RecvMsg_UpdateOnlineStateResponse", record, cseq))
    emit BuddySigSender::instance()->sig_updateOnlineStateResponse(cseq, im_records::chatResult(as<Result_t>(record)));
}

void IMCallBackProxy::RecvMsg_FriendStateNotify(const char* record) {
  if (pushed("RecvMsg_FriendStateNotify", record))
    emit BuddySigSender::instance()->sig_friendStateNotify(im_records::friendState(as<FriendOnlineState_s>(record)));
}

// The list is logged and goes no further; single state changes reach the agents through
// RecvMsg_FriendStateNotify above.
void IMCallBackProxy::RecvMsg_FriendStateList(const char* record) { pushed("RecvMsg_FriendStateList", record); }

// --- Own profile: answered over HTTP instead -------------------------------------------------

void IMCallBackProxy::RecvMsg_UpdateUserInfoReqsponse(const char* record, int cseq) {
  // This and the next three callbacks call answered() only to log and to release the sequence
  // number. Removing the call would leave the request registered after it has been answered.
  answered("RecvMsg_UpdateUserInfoReqsponse", record, cseq);
}

void IMCallBackProxy::RecvMsg_UpdateUserMoodReqsponse(const char* record, int cseq) {
  answered("RecvMsg_UpdateUserMoodReqsponse", record, cseq);
}

void IMCallBackProxy::RecvMsg_UpdateUserNicknameReqsponse(const char* record, int cseq) {
  answered("RecvMsg_UpdateUserNicknameReqsponse", record, cseq);
}

void IMCallBackProxy::RecvMsg_UpdateUserAvatarReqsponse(const char* record, int cseq) {
  answered("RecvMsg_UpdateUserAvatarReqsponse", record, cseq);
}

// --- One-to-one messages and history --------------------------------------------------------

void IMCallBackProxy::RecvMsg_RecvMessage(const char* record) {
  if (pushed("RecvMsg_RecvMessage", record))
    emit ChatSigSender::instance()->sig_RecvMsg_RecvMessage(im_records::receivedMessage(as<ChatMessage_s>(record)));
}

void IMCallBackProxy::RecvMsg_RecvSendMessageResponse(const char* record, int cseq) {
  // The signal is named after the sending, not after the callback: sig_onSendChatMessage reports
  // the outcome of the agent's own message, while an incoming message goes out as
  // sig_RecvMsg_RecvMessage.
  if (answered("RecvMsg_RecvSendMessageResponse", record, cseq))
    emit ChatSigSender::instance()->sig_onSendChatMessage(cseq, im_records::chatResult(as<Result_t>(record)));
}

void IMCallBackProxy::RecvMsg_GetHistoryMessageCountResponse(const char* record, int cseq) {
  if (answered("RecvMsg_GetHistoryMessageCountResponse", record, cseq))
    emit ChatSigSender::instance()->sig_GetHistoryMessageCountResponse(
        cseq, im_records::historyCounts(as<HistoryMessageCount_s>(record)));
}

void IMCallBackProxy::RecvMsg_GetHistoryMessageResponse(const char* record, int cseq) {
  if (answered("RecvMsg_GetHistoryMessageResponse", record, cseq))
    emit ChatSigSender::instance()->sig_GetHistoryMessageResponse(
        cseq, im_records::historyMessages(as<HistoryMessages_s>(record)));
}

// --- Chat groups ----------------------------------------------------------------------------

#define VY_GROUP_RESULT(METHOD, SIG)                                                        \
  void IMCallBackProxy::METHOD(const char* record, int cseq) {                              \
    if (answered(#METHOD, record, cseq))                                                    \
      emit GroupChatSigSender::instance()->SIG(cseq, copiedAs<Result_t, Result_t>(record)); \
  }
// The general form of the macro above, for answers with their own record. #METHOD turns the method
// name into the logged string, so the two cannot drift apart. The row for
// RecvMsg_QuitGroupResponse, for example, defines that method, reads a QuitGroupResponse_s and
// emits sig_onQuitGroup(cseq, QuitGroupResponse_t).
#define VY_GROUP_ANSWER(METHOD, SIG, CARRIED, RECORD)                                    \
  void IMCallBackProxy::METHOD(const char* record, int cseq) {                           \
    if (answered(#METHOD, record, cseq))                                                 \
      emit GroupChatSigSender::instance()->SIG(cseq, copiedAs<CARRIED, RECORD>(record)); \
  }
// The push form: there is no cseq parameter, the check is pushed(), and the signal's only argument
// is the copied record.
#define VY_GROUP_EVENT(METHOD, SIG, CARRIED, RECORD)                                                          \
  void IMCallBackProxy::METHOD(const char* record) {                                                          \
    if (pushed(#METHOD, record)) emit GroupChatSigSender::instance()->SIG(copiedAs<CARRIED, RECORD>(record)); \
  }

// Each row defines one method declared in the class, so a row left out shows up as an undefined
// override and a repeated one as a redefinition. CARRIED and RECORD must fit the callback, since
// the compiler checks only that one can be constructed from the other. Several callbacks may read
// one layout: joining and leaving both read GroupMemberEvent_s but are carried as different types.
VY_GROUP_ANSWER(RecvMsg_JoinGroupResponse, sig_onJoinGroup, JoinGroupResponse_t, JoinGroupResponse_s)
VY_GROUP_ANSWER(RecvMsg_QuitGroupResponse, sig_onQuitGroup, QuitGroupResponse_t, QuitGroupResponse_s)
VY_GROUP_ANSWER(RecvMsg_JoinGroupVerifyResponse, sig_onJoinGroupVerify, JoinGroupVerifyResponse_t, Result_t)
VY_GROUP_ANSWER(RecvMsg_GetGroupOptionReqsponse, sig_onGetGroupOption, GetGroupOptionResponse_t, GroupOption_s)
VY_GROUP_ANSWER(RecvMsg_CreateGroupReqsponse, sig_onCreateGroup, CreateGroupReqsponse_t, CreateGroupResponse_s)
VY_GROUP_ANSWER(RecvMsg_DropGroupReqsponse, sig_onDropGroup, DropGroupReqsponse_t, DropGroupResponse_s)
VY_GROUP_ANSWER(RecvMsg_GetGroupInfoReqsponse, sig_onGetGroupInfo, GetGroupInfoResponse_t, GroupInfo_s)
VY_GROUP_ANSWER(RecvMsg_GetGroupCardReqsponse, sig_onGetGroupCard, GetGroupCardResponse_t, GroupCard_s)
VY_GROUP_RESULT(RecvMsg_JoinGroupConfirmReqsponse, sig_onJoinGroupConfirm)
VY_GROUP_RESULT(RecvMsg_KickoutGroupMemberResponse, sig_onKickoutGroupMember)
VY_GROUP_RESULT(RecvMsg_SetGroupManagerResponse, sig_onSetGroupManager)
VY_GROUP_RESULT(RecvMsg_UpdateGroupInfoReqsponse, sig_onUpdateGroupInfo)
VY_GROUP_RESULT(RecvMsg_UpdateGroupSettingReqsponse, sig_onUpdateGroupSetting)
VY_GROUP_RESULT(RecvMsg_UpdateGroupNoticeReqsponse, sig_onUpdateGroupNotice)
VY_GROUP_RESULT(RecvMsg_UpdateGroupCardReqsponse, sig_onUpdateGroupCard)
VY_GROUP_RESULT(RecvMsg_RecvSendGroupMsgResponse, sig_onSendGroupMsg)
VY_GROUP_RESULT(RecvMsg_SetGroupMsgModeResponse, sig_onSetGroupMsgMode)
VY_GROUP_RESULT(RecvMsg_SetGroupTalkModeResponse, sig_onSetGroupTalkMode)
VY_GROUP_RESULT(RecvMsg_RegisterInterestGroupIdResponse, sig_onRegisterInterestedGroups)
VY_GROUP_RESULT(RecvMsg_UnRegisterInterestGroupIdResponse, sig_onUnregisterInterestedGroups)
VY_GROUP_RESULT(OnInviteJoinGroupResponse, sig_onInviteJoinGroup)
VY_GROUP_RESULT(OnInviteJoinGroupReplyResponse, sig_onInviteJoinGroupReply)

VY_GROUP_EVENT(RecvMsg_RecvGroupMsg, sig_onNotifyRecvGroupMsg, RecvGroupMsgRequest_t, GroupChatMessage_s)
VY_GROUP_EVENT(RecvMsg_UpdateGroupInfoNotify, sig_onNotifyUpdateGroupInfo, UpdateGroupInfo_t, UpdateGroupInfoNotify_s)
VY_GROUP_EVENT(RecvMsg_UpdateGroupSettingNotify, sig_onNotifyUpdateGroupSetting, UpdateGroupSettingRequest_t,
               UpdateGroupSettingNotify_s)
VY_GROUP_EVENT(RecvMsg_UpdateGroupNoticeNotify, sig_onNotifyUpdateGroupNotice, UpdateGroupNoticeNotify_t,
               UpdateGroupNoticeNotify_s)
VY_GROUP_EVENT(RecvMsg_UpdateGroupCardNotify, sig_onNotifyUpdateGroupCard, UpdateGroupCardNotify_t,
               UpdateGroupCardNotify_s)
VY_GROUP_EVENT(RecvMsg_JoinGroupNotify, sig_onNotifyJoinGroup, JoinGroupNotify_t, GroupMemberEvent_s)
VY_GROUP_EVENT(RecvMsg_QuitGroupNotify, sig_onNotifyQuitGroup, QuitGroupNotify_t, GroupMemberEvent_s)
VY_GROUP_EVENT(RecvMsg_DropGroupNotify, sig_onNotifyDropGroup, DropGroupRequest_t, DropGroupNotify_s)
VY_GROUP_EVENT(RecvMsg_JoinGroupAuditNotify, sig_onNotifyJoinGroupAudit, JoinGroupAuditNotify_t, JoinGroupAuditNotify_s)
VY_GROUP_EVENT(RecvMsg_JoinGroupVerifyRequest, sig_onNotifyJoinGroupVerify, JoinGroupVerifyRequest_t,
               JoinGroupVerifyRequest_s)
VY_GROUP_EVENT(RecvMsg_KickoutGroupMemberNotify, sig_onNotifyKickoutGroupMember, KickoutGroupMemberInfo_t,
               KickoutGroupMemberNotify_s)
VY_GROUP_EVENT(RecvMsg_SetGroupManagerNotify, sig_onNotifySetGroupManager, SetGroupManagerInfo_t,
               SetGroupManagerNotify_s)
VY_GROUP_EVENT(OnInviteJoinGroupRequest, sig_onNotifyInviteJoinGroup, InviteJoinGroupInfo, InviteJoinGroupInfo)
VY_GROUP_EVENT(OnInviteJoinGroupReply, sig_onNotifyInviteJoinGroupReply, InviteJoinGroupReplyInfo,
               InviteJoinGroupReplyInfo)

#undef VY_GROUP_RESULT
#undef VY_GROUP_ANSWER
#undef VY_GROUP_EVENT

void IMCallBackProxy::RecvMsg_GetGroupListResponse(const char* record, int cseq) {
  if (!answered("RecvMsg_GetGroupListResponse", record, cseq)) return;
  const GroupList_s& block = as<GroupList_s>(record);
  // The signal needs the answer's head and its entries as separate values, which the macros cannot
  // express. Both are built from block as arguments, so they are complete before the signal goes
  // out and while the client's buffer is still valid.
  emit GroupChatSigSender::instance()->sig_onGetGroupList(cseq, GetGroupListResponse_t(block), copyGroupList(block));
}

void IMCallBackProxy::RecvMsg_GetGroupUserBaseInfoResponse(const char* record, int cseq) {
  if (!answered("RecvMsg_GetGroupUserBaseInfoResponse", record, cseq)) return;
  // Follows the group list: the same block is read twice, once for the head and once by
  // copyGroupMembers() for the entries.
  const GroupUserBaseInfoList_s& block = as<GroupUserBaseInfoList_s>(record);
  emit GroupChatSigSender::instance()->sig_onGetGroupUserBaseInfo(cseq, GetGroupUserBaseInfoResponse_t(block),
                                                                  copyGroupMembers(block));
}

void IMCallBackProxy::RecvMsg_GetGroupManagerListReqsponse(const char* record, int cseq) {
  if (!answered("RecvMsg_GetGroupManagerListReqsponse", record, cseq)) return;
  const GroupManagerList_s& block = as<GroupManagerList_s>(record);
  // The managers travel as ids taken from the block, next to the answer's head; cseq links them to
  // the request.
  emit GroupChatSigSender::instance()->sig_onGetGroupManagerList(cseq, GetGroupManagerListResponse_t(block),
                                                                 copyManagerIds(block));
}

void IMCallBackProxy::RecvMsg_GetGroupMemberIDListResponse(const char* record, int cseq) {
  if (!answered("RecvMsg_GetGroupMemberIDListResponse", record, cseq)) return;
  // Viewed only after answered() has confirmed a record; the early return above still leaves the
  // request logged and released.
  const GroupMemberIdList_s& block = as<GroupMemberIdList_s>(record);
  emit GroupChatSigSender::instance()->sig_onGetGroupMemberIDList(cseq, GetGroupMemberIDListResponse_t(block),
                                                                  copyMemberIds(block));
}

// Answers and events no agent takes: the remark edits, member states and group history.
void IMCallBackProxy::RecvMsg_UpdateGroupUserRemarkReqsponse(const char* record, int cseq) {
  answered("RecvMsg_UpdateGroupUserRemarkReqsponse", record, cseq);
}

void IMCallBackProxy::RecvMsg_UpdateGroupUserRemarkNotify(const char* record) {
  // The returned flag is ignored because the record is not read; the same holds for the
  // member-state push below.
  pushed("RecvMsg_UpdateGroupUserRemarkNotify", record);
}

void IMCallBackProxy::RecvMsg_GroupUserStateNotify(const char* record) {
  pushed("RecvMsg_GroupUserStateNotify", record);
}

void IMCallBackProxy::RecvMsg_GetHistoryGroupMessageResponse(const char* record, int cseq) {
  // Releases the history request without passing its messages on, unlike the one-to-one history,
  // which is emitted on the chat hub.
  answered("RecvMsg_GetHistoryGroupMessageResponse", record, cseq);
}
