// The room, link-mic and red-packet requests: one row per request slot (command, builder), and
// the one step that sends a row. All of them travel on the terminal access connection.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "common/frame_sender.h"
#include "common/request_send.h"
#include "show/live_request_builders.h"
#include "show/room_request_builders.h"

namespace talvik {

// Built is the message, or an optional message for a builder that may refuse its record.
template <typename Record, typename Built>
struct RoomRequest {
  uint16_t cmd_id;
  Built (*build)(const Record&);
};

template <typename Record, typename Built>
constexpr RoomRequest<Record, Built> Room(uint16_t cmd_id, Built (*build)(const Record&)) {
  return {cmd_id, build};
}

template <typename Message>
const Message* Sendable(const Message& message) {
  return &message;
}

template <typename Message>
const Message* Sendable(const std::optional<Message>& message) {
  return message ? &*message : nullptr;
}

// Sends nothing and returns 0 for a null record or a refused one; otherwise builds, sends and
// returns the sequence number.
template <typename Record, typename Built>
int32_t SendRoomRequest(FrameSender& sender, const RoomRequest<Record, Built>& request,
                        const std::common_type_t<Record>* record) {
  if (record == nullptr) return 0;
  const Built built = request.build(*record);
  const auto* message = Sendable(built);
  if (message == nullptr) return 0;
  return SendRequestMessage(sender, FrameRoute::kRequest, request.cmd_id, *message);
}

namespace room_requests {

// Channels, users and channel management.
inline constexpr auto kEnterChannel = Room(0x3008, &BuildEnterChannel);
inline constexpr auto kSetChannelInfo = Room(0x3001, &BuildSetChannelInfo);
inline constexpr auto kSetUserInfo = Room(0x3002, &BuildSetUserInfo);
inline constexpr auto kSetChannelBlackList = Room(0x3004, &BuildSetChannelBlackList);
inline constexpr auto kSetAmusementTaskFlower = Room(0x3007, &BuildSetAmusementTaskFlower);
inline constexpr auto kGetChannelManager = Room(0x3101, &BuildGetChannelManager);
inline constexpr auto kSetChannelNotice = Room(0x3009, &BuildSetChannelNotice);
inline constexpr auto kGetUserBlackList = Room(0x300A, &UserPageQuery<GetUserBlackListRequest_s>);
inline constexpr auto kSetLiveNotifyMe = Room(0x300E, &BuildSetLiveNotifyMe);
inline constexpr auto kExitChannel = Room(0x3108, &BuildExitChannel);
inline constexpr auto kGetChannelInfo = Room(0x3103, &BuildGetChannelInfo);
inline constexpr auto kGetChannelBlackList = Room(0x3104, &ChannelPageQuery<GetChannelBlackListRequest_s>);
inline constexpr auto kGetAmusementTask = Room(0x3107, &UserQuery<GetAmusementTaskRequest_s>);
inline constexpr auto kGetChannelNotice = Room(0x3109, &ChannelQuery<GetChannelNoticeRequest_s>);
inline constexpr auto kGetMicStateInfo = Room(0x310C, &ChannelOnlyQuery<GetMicStateInfoRequest_s>);
inline constexpr auto kGetGift = Room(0x310D, &UserQuery<GetGiftRequest_s>);
inline constexpr auto kGetSupportTeams = Room(0x3110, &UserPairQuery<GetSupportTeamsRequest_s>);
inline constexpr auto kGetIntimate = Room(0x311F, &UserPairQuery<GetIntimateRequest_s>);
inline constexpr auto kGetAnchorInfo = Room(0x3112, &UserPairQuery<GetAnchorInfoRequest_s>);
inline constexpr auto kGetUserInfo2 = Room(0x3102, &ChannelQuery<GetUserInfo2Request_s>);
inline constexpr auto kSetChannelManageUserInfo = Room(0x3017, &BuildSetChannelManageUserInfo);
inline constexpr auto kGetControlGlobal = Room(0x3119, &UserQuery<GetControlGlobalRequest_s>);
inline constexpr auto kGetExpendTopUser = Room(0x311B, &UserPairQuery<GetExpendTopUserRequest_s>);
inline constexpr auto kGetVisitRecord = Room(0x311C, &UserQuery<GetVisitRecordRequest_s>);
inline constexpr auto kSetCollectionUserChannel = Room(0x301E, &BuildSetCollectionUserChannel);
inline constexpr auto kSetAmusementTaskHeart = Room(0x3016, &BuildSetAmusementTaskHeart);
inline constexpr auto kGetChannelUnionList = Room(0x3120, &UserQuery<GetChannelUnionListRequest_s>);
inline constexpr auto kSetUserBlackList = Room(0x3121, &BuildSetUserBlackList);
inline constexpr auto kGetCollectionUserChannel = Room(0x3022, &UserPageQuery<GetCollectionUserChannelRequest_s>);
inline constexpr auto kGetOnlineUserInfo = Room(0x3023, &ChannelPageQuery<GetOnlineUserInfoRequest_s>);
inline constexpr auto kGetOnlineRobotInfo = Room(0x3024, &ChannelPageQuery<GetOnlineRobotInfoRequest_s>);
inline constexpr auto kSendGift = Room(0x300D, &BuildSendGift);

// The microphone, gifts, money, moderation, levels and anchors.
inline constexpr auto kControlMenuMic = Room(0x3501, &BuildControlMenuMic);
inline constexpr auto kGetMicUserList = Room(0x3502, &ChannelOnlyQuery<GetMicUserListRequest_s>);
inline constexpr auto kControlMicQueue = Room(0x3503, &BuildControlMicQueue);
inline constexpr auto kQueryAccountBalance = Room(0x303F, &BuildQueryAccountBalance);
inline constexpr auto kGetVipUsers = Room(0x303E, &ChannelQuery<GetVipUsersRequest_s>);
inline constexpr auto kGetCarConfig = Room(0x3041, &BuildGetCarConfig);
inline constexpr auto kKickChannelUser = Room(0x3040, &BuildKickChannelUser);
inline constexpr auto kSetBroadcast = Room(0x3020, &BuildSetBroadcast);
inline constexpr auto kGetFreeVoiceUserList = Room(0x3043, &BuildGetFreeVoiceUserList);
inline constexpr auto kRequestFreeVoice = Room(0x3044, &BuildRequestFreeVoice);
inline constexpr auto kShoutTrumpet = Room(0x3051, &BuildShoutTrumpet);
inline constexpr auto kNotifyLiveStart = Room(0x3050, &BuildNotifyLiveStart);
inline constexpr auto kGetChannelLimitUserList = Room(0x3052, &ChannelQuery<GetChannelLimitUserListRequest_s>);
inline constexpr auto kSetChannelLimitUser = Room(0x3053, &BuildSetChannelLimitUser);
inline constexpr auto kGetChannelWriteLimit = Room(0x3054, &ChannelQuery<GetChannelWriteLimitRequest_s>);
inline constexpr auto kSetChannelWriteLimit = Room(0x3055, &BuildSetChannelWriteLimit);
inline constexpr auto kGetGlobalGiftConf = Room(0x3056, &BuildGetGlobalGiftConf);
inline constexpr auto kGetGlobalGiftInfo = Room(0x3057, &BuildGetGlobalGiftInfo);
inline constexpr auto kGetLevelControlVest = Room(0x3058, &BuildGetLevelControlVest);
inline constexpr auto kGetLevelControlVip = Room(0x3059, &BuildGetLevelControlVip);
inline constexpr auto kGetLevelControlNoble = Room(0x3062, &BuildGetLevelControlNoble);
inline constexpr auto kGetLevelControlAnchor = Room(0x3063, &BuildGetLevelControlAnchor);
inline constexpr auto kGetLiveAnchorList = Room(0x3069, &BuildGetLiveAnchorList);
inline constexpr auto kUserQuitUnion = Room(0x3070, &BuildUserQuitUnion);
// Never answered to the host.
inline constexpr auto kAnchorHeartbeat = Room(0x3300, &BuildAnchorHeartbeat);

// Link-mic.
inline constexpr auto kStartLive = Room(0x3201, &BuildStartLive);
inline constexpr auto kStopLive = Room(0x3202, &BuildStopLive);
inline constexpr auto kLinkUser = Room(0x3203, &BuildLinkUser);
inline constexpr auto kLinkAnchor = Room(0x3204, &BuildLinkAnchor);
inline constexpr auto kRejectLink = Room(0x3205, &BuildRejectLink);
inline constexpr auto kAcceptLink = Room(0x3206, &BuildAcceptLink);
inline constexpr auto kCancelLink = Room(0x3207, &BuildCancelLink);
inline constexpr auto kLiveState = Room(0x3208, &BuildLiveState);
inline constexpr auto kLiveStatisticsInfo = Room(0x3209, &BuildLiveStatisticsInfo);

// Red packets.
inline constexpr auto kGetRulesConfig = Room(0x4400, &BuildGetRulesConfig);
inline constexpr auto kSendRedPack = Room(0x4401, &BuildSendRedPack);
inline constexpr auto kGrabRedPack = Room(0x4402, &BuildGrabRedPack);
inline constexpr auto kOpenRedPack = Room(0x4403, &BuildOpenRedPack);
inline constexpr auto kGetRedPackLuckyList = Room(0x4404, &BuildGetRedPackLuckyList);
inline constexpr auto kGetRedPackList = Room(0x4405, &BuildGetRedPackList);

}  // namespace room_requests

}  // namespace talvik
