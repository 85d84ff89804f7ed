// The room, link-mic and red-packet requests: one row per request slot (command, builder), sent
// by the step the IM requests use. All of them travel on the terminal access connection.
#pragma once

#include "commands/command_table.h"
#include "im/im_requests.h"
#include "show/live_request_builders.h"
#include "show/room_request_builders.h"

namespace talvik {

namespace room_requests {

// Channels, users and channel management.
inline constexpr auto kEnterChannel = Request<vycmd::kEnterChannel>(&BuildEnterChannel);
// The builder returns an optional, so a row like this can end with no message to send. Rows with
// plain and with optional builders are written alike; the difference lies in the builder's return
// type.
inline constexpr auto kSetChannelInfo = Request<vycmd::kSetChannelInfo>(&BuildSetChannelInfo);
inline constexpr auto kSetUserInfo = Request<vycmd::kSetUserInfo>(&BuildSetUserInfo);
// Each row is an inline constexpr object, so including this header from several source files still
// gives one definition per request.
inline constexpr auto kSetChannelBlackList = Request<vycmd::kSetChannelBlackList>(&BuildSetChannelBlackList);
inline constexpr auto kSetAmusementTaskFlower = Request<vycmd::kSetAmusementTaskFlower>(&BuildSetAmusementTaskFlower);
inline constexpr auto kGetChannelManager = Request<vycmd::kGetChannelManager>(&BuildGetChannelManager);
inline constexpr auto kSetChannelNotice = Request<vycmd::kSetChannelNotice>(&BuildSetChannelNotice);
// The template argument is spelled out because the address of one particular instance is needed,
// and it ties the row to its record type. The query sends uid, index and singlepack_count but no
// channel.
inline constexpr auto kGetUserBlackList = Request<vycmd::kGetUserBlackList>(&UserPageQuery<GetUserBlackListRequest_s>);
inline constexpr auto kSetLiveNotifyMe = Request<vycmd::kSetLiveNotifyMe>(&BuildSetLiveNotifyMe);
inline constexpr auto kExitChannel = Request<vycmd::kExitChannel>(&BuildExitChannel);
inline constexpr auto kGetChannelInfo = Request<vycmd::kGetChannelInfo>(&BuildGetChannelInfo);
// Uses the same page fields as kGetUserBlackList plus channel_id, so the list asked for belongs to
// a channel and not to the user.
inline constexpr auto kGetChannelBlackList =
    Request<vycmd::kGetChannelBlackList>(&ChannelPageQuery<GetChannelBlackListRequest_s>);
// UserQuery reads uid and nothing else. If the record gains a field the server needs, this row
// must move to a wider query, or the field is silently left out.
inline constexpr auto kGetAmusementTask = Request<vycmd::kGetAmusementTask>(&UserQuery<GetAmusementTaskRequest_s>);
// Sends uid and channel_id, one field more than the row above.
inline constexpr auto kGetChannelNotice = Request<vycmd::kGetChannelNotice>(&ChannelQuery<GetChannelNoticeRequest_s>);
// Builds a cmd_req_by_channel, not a cmd_req. Replacing it with ChannelQuery would compile if the
// record has a uid, but would change the type of the message sent under this command.
inline constexpr auto kGetMicStateInfo = Request<vycmd::kGetMicStateInfo>(&ChannelOnlyQuery<GetMicStateInfoRequest_s>);
inline constexpr auto kGetGift = Request<vycmd::kGetGift>(&UserQuery<GetGiftRequest_s>);
// UserPairQuery builds on ChannelQuery, which builds on UserQuery, so the record must have uid,
// channel_id and uid2. A record lacking one of them fails to compile at this row.
inline constexpr auto kGetSupportTeams = Request<vycmd::kGetSupportTeams>(&UserPairQuery<GetSupportTeamsRequest_s>);
inline constexpr auto kGetIntimate = Request<vycmd::kGetIntimate>(&UserPairQuery<GetIntimateRequest_s>);
inline constexpr auto kGetAnchorInfo = Request<vycmd::kGetAnchorInfo>(&UserPairQuery<GetAnchorInfoRequest_s>);
// Stops at uid and channel_id: even if the record had a uid2, ChannelQuery would not send it.
inline constexpr auto kGetUserInfo2 = Request<vycmd::kGetUserInfo2>(&ChannelQuery<GetUserInfo2Request_s>);
// A record the builder refuses yields no message, so nothing goes out under this command.
inline constexpr auto kSetChannelManageUserInfo =
    Request<vycmd::kSetChannelManageUserInfo>(&BuildSetChannelManageUserInfo);
// The message has the same shape as the one for kGetGift or kGetVisitRecord, a cmd_req with just a
// uid. The command alone tells them apart, so a wrong command here would still build a well-formed
// request.
inline constexpr auto kGetControlGlobal = Request<vycmd::kGetControlGlobal>(&UserQuery<GetControlGlobalRequest_s>);
inline constexpr auto kGetExpendTopUser = Request<vycmd::kGetExpendTopUser>(&UserPairQuery<GetExpendTopUserRequest_s>);
inline constexpr auto kGetVisitRecord = Request<vycmd::kGetVisitRecord>(&UserQuery<GetVisitRecordRequest_s>);
inline constexpr auto kSetCollectionUserChannel =
    Request<vycmd::kSetCollectionUserChannel>(&BuildSetCollectionUserChannel);
inline constexpr auto kSetAmusementTaskHeart = Request<vycmd::kSetAmusementTaskHeart>(&BuildSetAmusementTaskHeart);
inline constexpr auto kGetChannelUnionList =
    Request<vycmd::kGetChannelUnionList>(&UserQuery<GetChannelUnionListRequest_s>);
inline constexpr auto kSetUserBlackList = Request<vycmd::kSetUserBlackList>(&BuildSetUserBlackList);
// Pages by uid alone, like kGetUserBlackList; there is no channel_id in the message.
inline constexpr auto kGetCollectionUserChannel =
    Request<vycmd::kGetCollectionUserChannel>(&UserPageQuery<GetCollectionUserChannelRequest_s>);
// This row and the next send identical fields for identical input, and differ in command and
// record type.
inline constexpr auto kGetOnlineUserInfo =
    Request<vycmd::kGetOnlineUserInfo>(&ChannelPageQuery<GetOnlineUserInfoRequest_s>);
inline constexpr auto kGetOnlineRobotInfo =
    Request<vycmd::kGetOnlineRobotInfo>(&ChannelPageQuery<GetOnlineRobotInfoRequest_s>);
inline constexpr auto kSendGift = Request<vycmd::kSendGift>(&BuildSendGift);

// The microphone, gifts, money, moderation, levels and anchors.
inline constexpr auto kControlMenuMic = Request<vycmd::kControlMenuMic>(&BuildControlMenuMic);
// Another cmd_req_by_channel row, like kGetMicStateInfo: the two requests are distinguished by
// their command.
inline constexpr auto kGetMicUserList = Request<vycmd::kGetMicUserList>(&ChannelOnlyQuery<GetMicUserListRequest_s>);
// Sends nothing when the record's type lies outside 0 to 5.
inline constexpr auto kControlMicQueue = Request<vycmd::kControlMicQueue>(&BuildControlMicQueue);
inline constexpr auto kQueryAccountBalance = Request<vycmd::kQueryAccountBalance>(&BuildQueryAccountBalance);
inline constexpr auto kGetVipUsers = Request<vycmd::kGetVipUsers>(&ChannelQuery<GetVipUsersRequest_s>);
inline constexpr auto kGetCarConfig = Request<vycmd::kGetCarConfig>(&BuildGetCarConfig);
inline constexpr auto kKickChannelUser = Request<vycmd::kKickChannelUser>(&BuildKickChannelUser);
// Sends nothing when no usable level remains after filtering, even if the rest of the record is
// filled in.
inline constexpr auto kSetBroadcast = Request<vycmd::kSetBroadcast>(&BuildSetBroadcast);
inline constexpr auto kGetFreeVoiceUserList = Request<vycmd::kGetFreeVoiceUserList>(&BuildGetFreeVoiceUserList);
inline constexpr auto kRequestFreeVoice = Request<vycmd::kRequestFreeVoice>(&BuildRequestFreeVoice);
inline constexpr auto kShoutTrumpet = Request<vycmd::kShoutTrumpet>(&BuildShoutTrumpet);
inline constexpr auto kNotifyLiveStart = Request<vycmd::kNotifyLiveStart>(&BuildNotifyLiveStart);
// Reading the list needs just uid and channel_id, so the generic query is enough. The setting
// request below carries names and operator fields that cmd_req builders here do not set, hence its
// own builder.
inline constexpr auto kGetChannelLimitUserList =
    Request<vycmd::kGetChannelLimitUserList>(&ChannelQuery<GetChannelLimitUserListRequest_s>);
inline constexpr auto kSetChannelLimitUser = Request<vycmd::kSetChannelLimitUser>(&BuildSetChannelLimitUser);
inline constexpr auto kGetChannelWriteLimit =
    Request<vycmd::kGetChannelWriteLimit>(&ChannelQuery<GetChannelWriteLimitRequest_s>);
inline constexpr auto kSetChannelWriteLimit = Request<vycmd::kSetChannelWriteLimit>(&BuildSetChannelWriteLimit);
inline constexpr auto kGetGlobalGiftConf = Request<vycmd::kGetGlobalGiftConf>(&BuildGetGlobalGiftConf);
// An empty gift list is refused by the builder, so this row cannot be used to ask for all gifts by
// passing a count of 0.
inline constexpr auto kGetGlobalGiftInfo = Request<vycmd::kGetGlobalGiftInfo>(&BuildGetGlobalGiftInfo);
// The four level tables treat an unknown level differently: this one sends nothing, the VIP one
// sends the number untested, and the noble and anchor ones ask for level 0.
inline constexpr auto kGetLevelControlVest = Request<vycmd::kGetLevelControlVest>(&BuildGetLevelControlVest);
inline constexpr auto kGetLevelControlVip = Request<vycmd::kGetLevelControlVip>(&BuildGetLevelControlVip);
inline constexpr auto kGetLevelControlNoble = Request<vycmd::kGetLevelControlNoble>(&BuildGetLevelControlNoble);
inline constexpr auto kGetLevelControlAnchor = Request<vycmd::kGetLevelControlAnchor>(&BuildGetLevelControlAnchor);
inline constexpr auto kGetLiveAnchorList = Request<vycmd::kGetLiveAnchorList>(&BuildGetLiveAnchorList);
inline constexpr auto kUserQuitUnion = Request<vycmd::kUserQuitUnion>(&BuildUserQuitUnion);
// Never answered to the host.
inline constexpr auto kAnchorHeartbeat = Request<vycmd::kAnchorHeartbeat>(&BuildAnchorHeartbeat);

// Link-mic.
inline constexpr auto kStartLive = Request<vycmd::kStartLive>(&BuildStartLive);
// The link-mic builders return plain messages, so none of these rows can be refused for the values
// in its record.
inline constexpr auto kStopLive = Request<vycmd::kStopLive>(&BuildStopLive);
inline constexpr auto kLinkUser = Request<vycmd::kLinkUser>(&BuildLinkUser);
inline constexpr auto kLinkAnchor = Request<vycmd::kLinkAnchor>(&BuildLinkAnchor);
inline constexpr auto kRejectLink = Request<vycmd::kRejectLink>(&BuildRejectLink);
inline constexpr auto kAcceptLink = Request<vycmd::kAcceptLink>(&BuildAcceptLink);
inline constexpr auto kCancelLink = Request<vycmd::kCancelLink>(&BuildCancelLink);
inline constexpr auto kLiveState = Request<vycmd::kLiveState>(&BuildLiveState);
inline constexpr auto kLiveStatisticsInfo = Request<vycmd::kLiveStatisticsInfo>(&BuildLiveStatisticsInfo);

// Red packets.
inline constexpr auto kGetRulesConfig = Request<vycmd::kGetRulesConfig>(&BuildGetRulesConfig);
// From the red-packet rows on, the messages come from the rpsProtocol package instead of
// roomserver, though the rows are written in the same way.
inline constexpr auto kSendRedPack = Request<vycmd::kSendRedPack>(&BuildSendRedPack);
// The command and record say grab, while the message built is a SnatchRedPackRequest.
inline constexpr auto kGrabRedPack = Request<vycmd::kGrabRedPack>(&BuildGrabRedPack);
inline constexpr auto kOpenRedPack = Request<vycmd::kOpenRedPack>(&BuildOpenRedPack);
inline constexpr auto kGetRedPackLuckyList = Request<vycmd::kGetRedPackLuckyList>(&BuildGetRedPackLuckyList);
// Pages by position and count within a channel, while the lucky list above pages within one
// packet.
inline constexpr auto kGetRedPackList = Request<vycmd::kGetRedPackList>(&BuildGetRedPackList);

}  // namespace room_requests

}  // namespace talvik
