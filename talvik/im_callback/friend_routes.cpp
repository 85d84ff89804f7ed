#include "im_callback/friend_records.h"
#include "im_callback/im_handler.h"
#include "im_callback/im_routes.h"

namespace talvik {

namespace {

using N = IKorvoCallBackNotify;

// The keep-alive answer only tells the host the connection is alive, whatever its status.
void OnKeepAliveAnswer(const ImPacket&, const ImContext& context) {
  context.notify.RecvMsg_KeepLiveResponse(1);
}

}  // namespace

ImRouteSet FriendRoutes() {
  return {
      // Requests of the server, each acknowledged before the host hears of it.
      {
          {0x4104, &ParsedServerRequest<&MakeKickUserOffline, &N::RecvMsg_KickUserOffline, Ack::kYes>},
          {0x4108, &ParsedServerRequest<&MakeDeleteFriendNotify, &N::RecvMsg_DeleteFrientNotify, Ack::kYes>},
          {0x410E, &ParsedServerRequest<&MakeDeleteFriendNotify, &N::RecvMsg_DeleteFrientNotify, Ack::kYes>},
          {0x410F, &ParsedServerRequest<&MakeFriendVerificationRequest, &N::RecvMsg_FriendVerificationRequest,
                                        Ack::kYes>},
          {0x4115, &ParsedServerRequest<&MakeFriendOnlineState, &N::RecvMsg_FriendStateNotify, Ack::kYes>},
          {0x4116, &ParsedServerRequest<&MakeFriendStateList, &N::RecvMsg_FriendStateList, Ack::kYes>},
          {0x4142, &ParsedServerRequest<&MakeAddFriendNotify, &N::RecvMsg_AddFriendNotify, Ack::kYes>},
      },
      // Answers.
      {
          {0x4101, &ParsedAnswer<&MakeLoginResponse, &N::RecvMsg_LoginResponse>},
          {0x4102, &OnKeepAliveAnswer},
          {0x4103, &ParsedAnswer<&MakeLogoutResponse, &N::RecvMsg_LogoutResponse>},
          {0x4105, &ParsedAnswer<&MakeFriendIdList, &N::RecvMsg_GetFriendIdListResponse>},
          {0x4107, &ParsedAnswer<&MakeAddFriendResponse, &N::RecvMsg_AddFriendResponse>},
          {0x4108, &StatusAnswer<&N::RecvMsg_DeleteFrientResponse>},
          {0x4109, &StatusAnswer<&N::RecvMsg_ChangeBranchResponse>},
          {0x410A, &ParsedAnswer<&MakeUserProfile, &N::RecvMsg_GetUserInfoResponse>},
          {0x410B, &StatusAnswer<&N::RecvMsg_UpdateFriendRemarkResponse>},
          {0x410C, &ParsedAnswer<&MakeFriendBaseInfoList, &N::RecvMsg_GetFriendBaseInfoListResponse>},
          {0x410F,
           &ParsedAnswer<&MakeFriendVerificationResponse, &N::RecvMsg_FriendVerificationRequestResponse>},
          {0x4111, &ParsedAnswer<&MakeAddBranchResponse, &N::RecvMsg_AddBranchResponse>},
          {0x4112, &StatusAnswer<&N::RecvMsg_DeleteBranchResponse>},
          {0x4113, &StatusAnswer<&N::RecvMsg_UpdateBranchNameResponse>},
          {0x4114, &StatusAnswer<&N::RecvMsg_UpdateOnlineStateResponse>},
          {0x4117, &StatusAnswer<&N::RecvMsg_UpdateUserInfoReqsponse>},
          {0x4118, &StatusAnswer<&N::RecvMsg_UpdateUserMoodReqsponse>},
          {0x4119, &StatusAnswer<&N::RecvMsg_UpdateUserNicknameReqsponse>},
          {0x411A, &StatusAnswer<&N::RecvMsg_UpdateUserAvatarReqsponse>},
          {0x411B, &ParsedAnswer<&MakeBranchList, &N::RecvMsg_GetBranchListResponse>},
          {0x4143, &StatusAnswer<&N::RecvMsg_AddFriendConfirmResponse>},
          {0x4146, &StatusAnswer<&N::RecvMsg_SetFriendSettingResponse>},
          {0x4147, &ParsedAnswer<&MakeFriendSetting, &N::RecvMsg_GetFriendSettingResponse>},
          {0x4149, &ParsedAnswer<&MakeUserOnlineStateList, &N::RecvMsg_GetUserOnlineStateResponse>},
      },
  };
}

}  // namespace talvik
