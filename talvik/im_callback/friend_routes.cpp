/*
 * Maps command numbers to the handlers that bring server traffic on friends, branches, profiles
 * and sign-in to the host. A row for a parsed packet joins one record maker from friend_records.h
 * with one method of the callback interface, as template arguments, so the pairing is fixed at
 * compile time. Rows built on StatusAnswer name a callback but no record maker. The keep-alive
 * handler is the one written by hand: it ignores the packet and reports the constant 1.
 */
#include "commands/command_table.h"
#include "im_callback/friend_records.h"
#include "im_callback/im_handler.h"
#include "im_callback/im_routes.h"

namespace talvik {

namespace {

using N = IKorvoCallBackNotify;

// The keep-alive answer only tells the host the connection is alive, whatever its status.
void OnKeepAliveAnswer(const ImPacket&, const ImContext& context) { context.notify.RecvMsg_KeepLiveResponse(1); }

}  // namespace

// Returns two lists whose order matters, since they are told apart by position: requests that the
// server starts come first, answers to the client's own requests second. A command may stand in
// both with different meanings. kDeleteFriend among the requests reports a deletion through
// RecvMsg_DeleteFrientNotify, but among the answers it gives the outcome of the client's own
// deletion through RecvMsg_DeleteFrientResponse; kAddFriendVerify is split the same way. A new row
// must go into the list for its direction, and its record maker must produce the record its
// callback accepts.
ImRouteSet FriendRoutes() {
  return {
      // Requests of the server, each acknowledged before the host hears of it.
      {
          {vycmd::kKickOffline, &ParsedServerRequest<&MakeKickUserOffline, &N::RecvMsg_KickUserOffline, Ack::kYes>},
          {vycmd::kDeleteFriend,
           &ParsedServerRequest<&MakeDeleteFriendNotify, &N::RecvMsg_DeleteFrientNotify, Ack::kYes>},
          {vycmd::kDeleteFriendNotify,
           &ParsedServerRequest<&MakeDeleteFriendNotify, &N::RecvMsg_DeleteFrientNotify, Ack::kYes>},
          {vycmd::kAddFriendVerify,
           &ParsedServerRequest<&MakeFriendVerificationRequest, &N::RecvMsg_FriendVerificationRequest, Ack::kYes>},
          {vycmd::kFriendOnlineState,
           &ParsedServerRequest<&MakeFriendOnlineState, &N::RecvMsg_FriendStateNotify, Ack::kYes>},
          {vycmd::kFriendStateList, &ParsedServerRequest<&MakeFriendStateList, &N::RecvMsg_FriendStateList, Ack::kYes>},
          {vycmd::kAddFriendNotify, &ParsedServerRequest<&MakeAddFriendNotify, &N::RecvMsg_AddFriendNotify, Ack::kYes>},
      },
      // Answers.
      {
          {vycmd::kLogin, &ParsedAnswer<&MakeLoginResponse, &N::RecvMsg_LoginResponse>},
          {vycmd::kKeepAlive, &OnKeepAliveAnswer},
          {vycmd::kLogout, &ParsedAnswer<&MakeLogoutResponse, &N::RecvMsg_LogoutResponse>},
          {vycmd::kGetFriendList, &ParsedAnswer<&MakeFriendIdList, &N::RecvMsg_GetFriendIdListResponse>},
          {vycmd::kAddFriend, &ParsedAnswer<&MakeAddFriendResponse, &N::RecvMsg_AddFriendResponse>},
          {vycmd::kDeleteFriend, &StatusAnswer<&N::RecvMsg_DeleteFrientResponse>},
          {vycmd::kUpdateFriendBranch, &StatusAnswer<&N::RecvMsg_ChangeBranchResponse>},
          {vycmd::kGetUserInfo, &ParsedAnswer<&MakeUserProfile, &N::RecvMsg_GetUserInfoResponse>},
          {vycmd::kUpdateFriendRemark, &StatusAnswer<&N::RecvMsg_UpdateFriendRemarkResponse>},
          {vycmd::kGetFriendBasicInfo,
           &ParsedAnswer<&MakeFriendBaseInfoList, &N::RecvMsg_GetFriendBaseInfoListResponse>},
          {vycmd::kAddFriendVerify,
           &ParsedAnswer<&MakeFriendVerificationResponse, &N::RecvMsg_FriendVerificationRequestResponse>},
          {vycmd::kAddBranch, &ParsedAnswer<&MakeAddBranchResponse, &N::RecvMsg_AddBranchResponse>},
          {vycmd::kDeleteBranch, &StatusAnswer<&N::RecvMsg_DeleteBranchResponse>},
          {vycmd::kUpdateBranchName, &StatusAnswer<&N::RecvMsg_UpdateBranchNameResponse>},
          {vycmd::kChangeOnlineState, &StatusAnswer<&N::RecvMsg_UpdateOnlineStateResponse>},
          {vycmd::kUpdateUserInfo, &StatusAnswer<&N::RecvMsg_UpdateUserInfoReqsponse>},
          {vycmd::kUpdateUserMood, &StatusAnswer<&N::RecvMsg_UpdateUserMoodReqsponse>},
          {vycmd::kUpdateUserNickName, &StatusAnswer<&N::RecvMsg_UpdateUserNicknameReqsponse>},
          {vycmd::kUpdateAvatar, &StatusAnswer<&N::RecvMsg_UpdateUserAvatarReqsponse>},
          {vycmd::kGetBranchList, &ParsedAnswer<&MakeBranchList, &N::RecvMsg_GetBranchListResponse>},
          {vycmd::kAddFriendConfirm, &StatusAnswer<&N::RecvMsg_AddFriendConfirmResponse>},
          {vycmd::kSetFriendOption, &StatusAnswer<&N::RecvMsg_SetFriendSettingResponse>},
          {vycmd::kGetFriendVerifyInfo, &ParsedAnswer<&MakeFriendSetting, &N::RecvMsg_GetFriendSettingResponse>},
          {vycmd::kGetUserOnlineState, &ParsedAnswer<&MakeUserOnlineStateList, &N::RecvMsg_GetUserOnlineStateResponse>},
      },
  };
}

}  // namespace talvik
