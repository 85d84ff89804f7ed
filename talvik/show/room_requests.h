// The room, link-mic and red-packet requests: one row per request slot (command, builder), sent
// by the step the IM requests use. All of them travel on the terminal access connection.
#pragma once

#include "im/im_requests.h"
#include "show/live_request_builders.h"
#include "show/room_request_builders.h"

namespace talvik {

namespace room_requests {

// Channels, users and channel management.
inline constexpr auto kEnterChannel = Request(0x3008, &BuildEnterChannel);
inline constexpr auto kSetChannelInfo = Request(0x3001, &BuildSetChannelInfo);
inline constexpr auto kSetUserInfo = Request(0x3002, &BuildSetUserInfo);
inline constexpr auto kSetChannelBlackList = Request(0x3004, &BuildSetChannelBlackList);
inline constexpr auto kSetAmusementTaskFlower = Request(0x3007, &BuildSetAmusementTaskFlower);
inline constexpr auto kGetChannelManager = Request(0x3101, &BuildGetChannelManager);
inline constexpr auto kSetChannelNotice = Request(0x3009, &BuildSetChannelNotice);
inline constexpr auto kGetUserBlackList = Request(0x300A, &UserPageQuery<GetUserBlackListRequest_s>);
inline constexpr auto kSetLiveNotifyMe = Request(0x300E, &BuildSetLiveNotifyMe);
inline constexpr auto kExitChannel = Request(0x3108, &BuildExitChannel);
inline constexpr auto kGetChannelInfo = Request(0x3103, &BuildGetChannelInfo);
inline constexpr auto kGetChannelBlackList = Request(0x3104, &ChannelPageQuery<GetChannelBlackListRequest_s>);
inline constexpr auto kGetAmusementTask = Request(0x3107, &UserQuery<GetAmusementTaskRequest_s>);
inline constexpr auto kGetChannelNotice = Request(0x3109, &ChannelQuery<GetChannelNoticeRequest_s>);
inline constexpr auto kGetMicStateInfo = Request(0x310C, &ChannelOnlyQuery<GetMicStateInfoRequest_s>);
inline constexpr auto kGetGift = Request(0x310D, &UserQuery<GetGiftRequest_s>);
inline constexpr auto kGetSupportTeams = Request(0x3110, &UserPairQuery<GetSupportTeamsRequest_s>);
inline constexpr auto kGetIntimate = Request(0x311F, &UserPairQuery<GetIntimateRequest_s>);
inline constexpr auto kGetAnchorInfo = Request(0x3112, &UserPairQuery<GetAnchorInfoRequest_s>);
inline constexpr auto kGetUserInfo2 = Request(0x3102, &ChannelQuery<GetUserInfo2Request_s>);
inline constexpr auto kSetChannelManageUserInfo = Request(0x3017, &BuildSetChannelManageUserInfo);
inline constexpr auto kGetControlGlobal = Request(0x3119, &UserQuery<GetControlGlobalRequest_s>);
inline constexpr auto kGetExpendTopUser = Request(0x311B, &UserPairQuery<GetExpendTopUserRequest_s>);
inline constexpr auto kGetVisitRecord = Request(0x311C, &UserQuery<GetVisitRecordRequest_s>);
inline constexpr auto kSetCollectionUserChannel = Request(0x301E, &BuildSetCollectionUserChannel);
inline constexpr auto kSetAmusementTaskHeart = Request(0x3016, &BuildSetAmusementTaskHeart);
inline constexpr auto kGetChannelUnionList = Request(0x3120, &UserQuery<GetChannelUnionListRequest_s>);
inline constexpr auto kSetUserBlackList = Request(0x3121, &BuildSetUserBlackList);
inline constexpr auto kGetCollectionUserChannel =
    Request(0x3022, &UserPageQuery<GetCollectionUserChannelRequest_s>);
inline constexpr auto kGetOnlineUserInfo = Request(0x3023, &ChannelPageQuery<GetOnlineUserInfoRequest_s>);
inline constexpr auto kGetOnlineRobotInfo = Request(0x3024, &ChannelPageQuery<GetOnlineRobotInfoRequest_s>);
inline constexpr auto kSendGift = Request(0x300D, &BuildSendGift);

// The microphone, gifts, money, moderation, levels and anchors.
inline constexpr auto kControlMenuMic = Request(0x3501, &BuildControlMenuMic);
inline constexpr auto kGetMicUserList = Request(0x3502, &ChannelOnlyQuery<GetMicUserListRequest_s>);
inline constexpr auto kControlMicQueue = Request(0x3503, &BuildControlMicQueue);
inline constexpr auto kQueryAccountBalance = Request(0x303F, &BuildQueryAccountBalance);
inline constexpr auto kGetVipUsers = Request(0x303E, &ChannelQuery<GetVipUsersRequest_s>);
inline constexpr auto kGetCarConfig = Request(0x3041, &BuildGetCarConfig);
inline constexpr auto kKickChannelUser = Request(0x3040, &BuildKickChannelUser);
inline constexpr auto kSetBroadcast = Request(0x3020, &BuildSetBroadcast);
inline constexpr auto kGetFreeVoiceUserList = Request(0x3043, &BuildGetFreeVoiceUserList);
inline constexpr auto kRequestFreeVoice = Request(0x3044, &BuildRequestFreeVoice);
inline constexpr auto kShoutTrumpet = Request(0x3051, &BuildShoutTrumpet);
inline constexpr auto kNotifyLiveStart = Request(0x3050, &BuildNotifyLiveStart);
inline constexpr auto kGetChannelLimitUserList =
    Request(0x3052, &ChannelQuery<GetChannelLimitUserListRequest_s>);
inline constexpr auto kSetChannelLimitUser = Request(0x3053, &BuildSetChannelLimitUser);
inline constexpr auto kGetChannelWriteLimit = Request(0x3054, &ChannelQuery<GetChannelWriteLimitRequest_s>);
inline constexpr auto kSetChannelWriteLimit = Request(0x3055, &BuildSetChannelWriteLimit);
inline constexpr auto kGetGlobalGiftConf = Request(0x3056, &BuildGetGlobalGiftConf);
inline constexpr auto kGetGlobalGiftInfo = Request(0x3057, &BuildGetGlobalGiftInfo);
inline constexpr auto kGetLevelControlVest = Request(0x3058, &BuildGetLevelControlVest);
inline constexpr auto kGetLevelControlVip = Request(0x3059, &BuildGetLevelControlVip);
inline constexpr auto kGetLevelControlNoble = Request(0x3062, &BuildGetLevelControlNoble);
inline constexpr auto kGetLevelControlAnchor = Request(0x3063, &BuildGetLevelControlAnchor);
inline constexpr auto kGetLiveAnchorList = Request(0x3069, &BuildGetLiveAnchorList);
inline constexpr auto kUserQuitUnion = Request(0x3070, &BuildUserQuitUnion);
// Never answered to the host.
inline constexpr auto kAnchorHeartbeat = Request(0x3300, &BuildAnchorHeartbeat);

// Link-mic.
inline constexpr auto kStartLive = Request(0x3201, &BuildStartLive);
inline constexpr auto kStopLive = Request(0x3202, &BuildStopLive);
inline constexpr auto kLinkUser = Request(0x3203, &BuildLinkUser);
inline constexpr auto kLinkAnchor = Request(0x3204, &BuildLinkAnchor);
inline constexpr auto kRejectLink = Request(0x3205, &BuildRejectLink);
inline constexpr auto kAcceptLink = Request(0x3206, &BuildAcceptLink);
inline constexpr auto kCancelLink = Request(0x3207, &BuildCancelLink);
inline constexpr auto kLiveState = Request(0x3208, &BuildLiveState);
inline constexpr auto kLiveStatisticsInfo = Request(0x3209, &BuildLiveStatisticsInfo);

// Red packets.
inline constexpr auto kGetRulesConfig = Request(0x4400, &BuildGetRulesConfig);
inline constexpr auto kSendRedPack = Request(0x4401, &BuildSendRedPack);
inline constexpr auto kGrabRedPack = Request(0x4402, &BuildGrabRedPack);
inline constexpr auto kOpenRedPack = Request(0x4403, &BuildOpenRedPack);
inline constexpr auto kGetRedPackLuckyList = Request(0x4404, &BuildGetRedPackLuckyList);
inline constexpr auto kGetRedPackList = Request(0x4405, &BuildGetRedPackList);

}  // namespace room_requests

}  // namespace talvik
