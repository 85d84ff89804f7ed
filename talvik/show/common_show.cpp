/*
 * Turns each room call of the library object into one request. Every method does the same thing:
 * it hands the frame sender, a request constant from room_requests and the caller's record to
 * SendImRequest, and returns that function's result unchanged. The constant is what tells one
 * request from another, so it has to belong to the method's record type. No method keeps state,
 * tests its record or waits on another method here; null and refused records are left to the
 * shared step.
 */
#include "show/common_show.h"

#include "show/room_requests.h"

using talvik::SendImRequest;
namespace requests = talvik::room_requests;

// BuildEnterChannel takes this record type and gives no message when cmd is outside
// kPlatformTypes. Such a record ends as a return of 0, the same result as a null record, so the
// caller cannot tell the two apart by the number.
int CCommonShow::EnterChannel(const EnterChannelRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kEnterChannel, record);
}

// The record points to the settings bytes instead of holding them, so both the record and the
// buffer behind channel_set_msg must stay valid until the call returns.
int CCommonShow::SetChannelInfo(const SetChannelInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetChannelInfo, record);
}

// One call carries the whole user record, not a single changed field: BuildSetUserInfo copies
// every field it knows, so the caller has to fill in the values that should stay as they are.
int CCommonShow::SetUserInfo(const SetUserInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetUserInfo, record);
}

// Works on a channel's list and names both users in the record. SetUserBlackList further down is a
// different request with its own record type and constant.
int CCommonShow::SetChannelBlackList(const SetChannelBlackListRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetChannelBlackList, record);
}

int CCommonShow::SetAmusementTaskFlower(const SetAmusementTaskFlowerRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetAmusementTaskFlower, record);
}

int CCommonShow::GetChannelManager(const GetChannelManagerRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetChannelManager, record);
}

// The notice is replaced through this call and asked for through GetChannelNotice, which has a
// record type and a constant of its own.
int CCommonShow::SetChannelNotice(const SetChannelNoticeRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetChannelNotice, record);
}

// Three black-list constants have nearly the same name: this one, kGetChannelBlackList and
// kSetUserBlackList. Check both the verb and the User or Channel part when editing one of these
// bodies.
int CCommonShow::GetUserBlackList(const GetUserBlackListRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetUserBlackList, record);
}

int CCommonShow::SetLiveNotifyMe(const SetLiveNotifyMeRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetLiveNotifyMe, record);
}

// The record names the party that acts and the party acted on, together with a close type.
// BuildExitChannel refuses a close type outside kCloseTypes, and then nothing is sent.
int CCommonShow::ExitChannel(const ExitChannelRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kExitChannel, record);
}

int CCommonShow::GetChannelInfo(const GetChannelInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetChannelInfo, record);
}

int CCommonShow::GetChannelBlackList(const GetChannelBlackListRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetChannelBlackList, record);
}

int CCommonShow::GetAmusementTask(const GetAmusementTaskRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetAmusementTask, record);
}

int CCommonShow::GetChannelNotice(const GetChannelNoticeRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetChannelNotice, record);
}

int CCommonShow::GetMicStateInfo(const GetMicStateInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetMicStateInfo, record);
}

int CCommonShow::GetGift(const GetGiftRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetGift, record);
}

int CCommonShow::GetSupportTeams(const GetSupportTeamsRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetSupportTeams, record);
}

int CCommonShow::GetIntimate(const GetIntimateRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetIntimate, record);
}

int CCommonShow::GetAnchorInfo(const GetAnchorInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetAnchorInfo, record);
}

// The 2 belongs to the name at all three places, method, record type and constant. No GetUserInfo
// without it is defined in this class.
int CCommonShow::GetUserInfo2(const GetUserInfo2Request_s* record) {
  return SendImRequest(frame_sender(), requests::kGetUserInfo2, record);
}

// The level in the record must lie within kChannelManageLevels. SetUserInfo tests its own
// channel_manage_level against the same range, so a change to that range affects both calls.
int CCommonShow::SetChannelManageUserInfo(const SetChannelManageUserInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetChannelManageUserInfo, record);
}

int CCommonShow::GetControlGlobal(const GetControlGlobalRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetControlGlobal, record);
}

int CCommonShow::GetExpendTopUser(const GetExpendTopUserRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetExpendTopUser, record);
}

int CCommonShow::GetVisitRecord(const GetVisitRecordRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetVisitRecord, record);
}

// The record has room for one channel, and BuildSetCollectionUserChannel adds just that one.
// Several channels take several calls.
int CCommonShow::SetCollectionUserChannel(const SetCollectionUserChannelRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetCollectionUserChannel, record);
}

// Shares the amusement task naming with SetAmusementTaskFlower but not its record: this one holds
// ids and a heart type, with no names, count or time.
int CCommonShow::SetAmusementTaskHeart(const SetAmusementTaskHeartRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetAmusementTaskHeart, record);
}

int CCommonShow::GetChannelUnionList(const GetChannelUnionListRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetChannelUnionList, record);
}

// A single call reaches one of the user's two lists. Flags of 0x11 add to the voice list only, so
// putting somebody on both lists takes two calls, one with 0x1 and one with 0x10.
int CCommonShow::SetUserBlackList(const SetUserBlackListRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetUserBlackList, record);
}

int CCommonShow::GetCollectionUserChannel(const GetCollectionUserChannelRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetCollectionUserChannel, record);
}

int CCommonShow::GetOnlineUserInfo(const GetOnlineUserInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetOnlineUserInfo, record);
}

int CCommonShow::GetOnlineRobotInfo(const GetOnlineRobotInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetOnlineRobotInfo, record);
}

// BuildSendGift refuses nothing, so an unknown gift id or a count of 0 is not stopped while the
// message is built.
int CCommonShow::SendGift(const SendGiftRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSendGift, record);
}

// From here to AnchorHeartbeat the methods follow slots 92 to 116 of the class declaration.
// Keeping both in the same order makes a left-out method easy to spot.
int CCommonShow::ControlMenuMic(const ControlMenuMicRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kControlMenuMic, record);
}

int CCommonShow::GetMicUserList(const GetMicUserListRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetMicUserList, record);
}

int CCommonShow::ControlMicQueue(const ControlMicQueueRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kControlMicQueue, record);
}

int CCommonShow::QueryAccountBalance(const QueryAccountBalanceRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kQueryAccountBalance, record);
}

int CCommonShow::GetVipUsers(const GetVipUsersRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetVipUsers, record);
}

int CCommonShow::GetCarConfig(const GetCarConfigRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetCarConfig, record);
}

int CCommonShow::KickChannelUser(const KickChannelUserRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kKickChannelUser, record);
}

int CCommonShow::SetBroadcast(const SetBroadcastRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetBroadcast, record);
}

int CCommonShow::GetFreeVoiceUserList(const GetFreeVoiceUserListRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetFreeVoiceUserList, record);
}

int CCommonShow::RequestFreeVoice(const RequestFreeVoiceRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kRequestFreeVoice, record);
}

int CCommonShow::ShoutTrumpet(const ShoutTrumpetRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kShoutTrumpet, record);
}

int CCommonShow::NotifyLiveStart(const NotifyLiveStartRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kNotifyLiveStart, record);
}

// The limit calls come in two pairs, ChannelLimitUser and ChannelWriteLimit, each with a getter
// and a setter. The four record types are distinct, so the constant has to be changed along with
// the type when a body is copied.
int CCommonShow::GetChannelLimitUserList(const GetChannelLimitUserListRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetChannelLimitUserList, record);
}

int CCommonShow::SetChannelLimitUser(const SetChannelLimitUserRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetChannelLimitUser, record);
}

int CCommonShow::GetChannelWriteLimit(const GetChannelWriteLimitRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetChannelWriteLimit, record);
}

int CCommonShow::SetChannelWriteLimit(const SetChannelWriteLimitRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetChannelWriteLimit, record);
}

int CCommonShow::GetGlobalGiftConf(const GetGlobalGiftConfRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetGlobalGiftConf, record);
}

int CCommonShow::GetGlobalGiftInfo(const GetGlobalGiftInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetGlobalGiftInfo, record);
}

// The vest, vip, noble and anchor level controls are four separate requests. A caller that needs
// all of them makes four calls, and each returns its own result.
int CCommonShow::GetLevelControlVest(const GetLevelControlVestRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetLevelControlVest, record);
}

int CCommonShow::GetLevelControlVip(const GetLevelControlVipRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetLevelControlVip, record);
}

int CCommonShow::GetLevelControlNoble(const GetLevelControlNobleRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetLevelControlNoble, record);
}

int CCommonShow::GetLevelControlAnchor(const GetLevelControlAnchorRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetLevelControlAnchor, record);
}

int CCommonShow::GetLiveAnchorList(const GetLiveAnchorListRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetLiveAnchorList, record);
}

int CCommonShow::UserQuitUnion(const UserQuitUnionRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUserQuitUnion, record);
}

int CCommonShow::AnchorHeartbeat(const AnchorHeartbeatRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kAnchorHeartbeat, record);
}

// The link-mic constants drop both the Mp and the Req of the method name: MpStartLiveReq sends
// kStartLive. The record types keep Req and drop only Mp.
int CCommonShow::MpStartLiveReq(const StartLiveReq* record) {
  return SendImRequest(frame_sender(), requests::kStartLive, record);
}

int CCommonShow::MpStopLiveReq(const StopLiveReq* record) {
  return SendImRequest(frame_sender(), requests::kStopLive, record);
}

// Linking to a user and linking to an anchor are separate requests with separate record types,
// while rejecting, accepting and cancelling have one request each.
int CCommonShow::MpLinkUserReq(const LinkUserReq* record) {
  return SendImRequest(frame_sender(), requests::kLinkUser, record);
}

int CCommonShow::MpLinkAnchorReq(const LinkAnchorReq* record) {
  return SendImRequest(frame_sender(), requests::kLinkAnchor, record);
}

int CCommonShow::MpRejectLinkReq(const RejectLinkReq* record) {
  return SendImRequest(frame_sender(), requests::kRejectLink, record);
}

int CCommonShow::MpAcceptLinkReq(const AcceptLinkReq* record) {
  return SendImRequest(frame_sender(), requests::kAcceptLink, record);
}

int CCommonShow::MpCancelLinkReq(const CancelLinkReq* record) {
  return SendImRequest(frame_sender(), requests::kCancelLink, record);
}

// The names differ a little here: the record is LiveStateInfoReq, but neither the method nor the
// constant kLiveState has Info in it. The statistics call below keeps Info in all three.
int CCommonShow::MpLiveStateReq(const LiveStateInfoReq* record) {
  return SendImRequest(frame_sender(), requests::kLiveState, record);
}

int CCommonShow::MpLiveStatisticsInfoReq(const LiveStatisticsInfoReq* record) {
  return SendImRequest(frame_sender(), requests::kLiveStatisticsInfo, record);
}

// The red-packet records end in _t where the room records above end in _s. The suffix is part of
// the type name that the override must match.
int CCommonShow::GetRulesConfig(const GetRulesConfigRequest_t* record) {
  return SendImRequest(frame_sender(), requests::kGetRulesConfig, record);
}

int CCommonShow::SendRedPack(const SendRedPackRequest_t* record) {
  return SendImRequest(frame_sender(), requests::kSendRedPack, record);
}

int CCommonShow::GrabRedPack(const GrabRedPackRequest_t* record) {
  return SendImRequest(frame_sender(), requests::kGrabRedPack, record);
}

int CCommonShow::OpenRedPack(const OpenRedPackRequest_t* record) {
  return SendImRequest(frame_sender(), requests::kOpenRedPack, record);
}

// The record type leaves out RedPack, unlike the method and the constant. GetRedPackList below is
// another request, so its shorter name is no variant of this one.
int CCommonShow::GetRedPackLuckyList(const GetLuckyListRequest_t* record) {
  return SendImRequest(frame_sender(), requests::kGetRedPackLuckyList, record);
}

int CCommonShow::GetRedPackList(const GetRedPackListRequest_t* record) {
  return SendImRequest(frame_sender(), requests::kGetRedPackList, record);
}
