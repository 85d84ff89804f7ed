/*
 * Pairs every room, link-mic and red-packet command it lists with a handler put together at
 * compile time from a maker function and a member of the host's callback interface.
 * ShowCallback::handlers() takes the rows once and copies them into its map, and Dispatch() then
 * finds the row by command and calls it with the packet and the host's callback object.
 * ParsedRoomAnswer decodes the body as the maker's message and passes the resulting record to the
 * callback, while BodylessRoomAnswer ignores the body. The rows are plain function pointers
 * without state, so their order does not matter as long as no command is repeated.
 */
#include "show_callback/room_routes.h"

#include "commands/command_table.h"
#include "show_callback/acknowledgements.h"
#include "show_callback/channel_answers.h"
#include "show_callback/level_answers.h"
#include "show_callback/live_answers.h"
#include "show_callback/mic_gift_answers.h"
#include "show_callback/room_handler.h"

namespace talvik {

namespace {

using N = IKorvoCallBackNotify;

// Holds the address of the acknowledgement maker for one record type as a constant, so that it can
// be the `make` argument of ParsedRoomAnswer. RoomMakerTraits reads the message type from this
// pointer's type, which is why a row names only the record. That record must be the one the row's
// callback takes: kAck<cmd_resp> fits OnSetUserInfo, kAck<ShoutTrumpetResponse_s> fits
// OnShoutTrumpet. Deliver deduces the record type from both the callback and the maker's result,
// so a mismatched pair does not compile.
template <typename Record>
constexpr auto kAck = &MakeAcknowledgement<Record>;

}  // namespace

// Returns a new vector on each call. The caller fills its map with emplace, which keeps the first
// row of a command and silently drops a later one, so a repeated command would leave its second
// callback unreachable. To add an answer, write a maker that either returns the record or fills a
// ListAnswer and returns bool, then add one row here. A command without a row raises no error:
// Dispatch logs it, returns false, and the host gets no callback.
std::vector<RoomRoute> RoomAnswerRoutes() {
  // The types named in a row select the code path. A maker that fills a ListAnswer has its false
  // result treated like an undecodable body, while one that returns its record cannot fail. The
  // callback's parameter order selects the Deliver overload: OnGetGift takes the record first,
  // onStartLive the sequence number. For example, a kGetGift answer with status 404 and no body
  // ends as OnGetGift(zero record, cseq, -1, "404"), and the same answer with status 200 ends in
  // OnCmdResponseError if the body does not decode. Commands may share a maker, as the user and
  // robot lists share MakeOnlineUsers.
  return {
      // Acknowledgements of setting requests, and the two answers without a body.
      {vycmd::kSetChannelInfo, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetChannelInfo>},
      {vycmd::kSetUserInfo, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetUserInfo>},
      {vycmd::kSetChannelBlackList, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetChannelBlackList>},
      {vycmd::kSetChannelNotice, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetChannelNotice>},
      {vycmd::kSetLiveNotifyMe, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetLiveNotifyMe>},
      {vycmd::kSetChannelManageUserInfo, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetChannelManageUserInfo>},
      {vycmd::kSetCollectionUserChannel, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetCollectionUserChannel>},
      {vycmd::kSetUserBlackList, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetUserBlackList>},
      {vycmd::kShoutTrumpet, &ParsedRoomAnswer<kAck<ShoutTrumpetResponse_s>, &N::OnShoutTrumpet>},
      {vycmd::kSetChannelLimitUser, &ParsedRoomAnswer<kAck<SetChannelLimitUserResponse_s>, &N::OnSetChannelLimitUser>},
      {vycmd::kSetChannelWriteLimit,
       &ParsedRoomAnswer<kAck<SetChannelWriteLimitResponse_s>, &N::OnSetChannelWriteLimit>},
      {vycmd::kUserQuitUnion, &ParsedRoomAnswer<kAck<UserQuitUnionResponse_s>, &N::OnUserQuitUnion>},
      {vycmd::kSetBroadcast, &BodylessRoomAnswer<&N::OnSetBroadcast>},
      {vycmd::kKickChannelUser, &BodylessRoomAnswer<&N::OnKickChannelUser>},

      // Channels and users; 0x300B is a system broadcast the server sends unasked.
      {vycmd::kEnterChannel, &ParsedRoomAnswer<&MakeEnterChannel, &N::OnEnterChannel>},
      {vycmd::kExitChannel, &ParsedRoomAnswer<&MakeExitChannel, &N::OnExitChannel>},
      {vycmd::kGetChannelInfo, &ParsedRoomAnswer<&MakeChannelInfo, &N::OnGetChannelInfo>},
      {vycmd::kGetChannelNotice, &ParsedRoomAnswer<&MakeChannelNotice, &N::OnGetChannelNotice>},
      {vycmd::kNotifySysBroadcastMsg, &ParsedRoomAnswer<&MakeSysBroadcast, &N::OnNotifySysBroadcastMsg>},
      {vycmd::kGetUserInfo2, &ParsedRoomAnswer<&MakeUserInfo, &N::OnGetUserInfo>},
      {vycmd::kGetOnlineUserInfo, &ParsedRoomAnswer<&MakeOnlineUsers, &N::OnGetOnlineUserInfo>},
      {vycmd::kGetOnlineRobotInfo, &ParsedRoomAnswer<&MakeOnlineUsers, &N::OnGetOnlineRobotInfo>},
      {vycmd::kGetChannelBlackList, &ParsedRoomAnswer<&MakeChannelBlackList, &N::OnGetChannelBlackList>},
      {vycmd::kGetUserBlackList, &ParsedRoomAnswer<&MakeUserBlackList, &N::OnGetUserBlackList>},
      {vycmd::kGetChannelManager, &ParsedRoomAnswer<&MakeChannelManagers, &N::OnGetChannelManager>},
      {vycmd::kGetAmusementTask, &ParsedRoomAnswer<&MakeAmusementTask, &N::OnGetAmusementTask>},
      {vycmd::kSetAmusementTaskFlower, &ParsedRoomAnswer<&MakeFlowerAnswer, &N::OnSetAmusementTaskFlower>},
      {vycmd::kSetAmusementTaskHeart, &ParsedRoomAnswer<&MakeHeartAnswer, &N::OnSetAmusementTaskHeart>},
      {vycmd::kGetCollectionUserChannel, &ParsedRoomAnswer<&MakeCollectedChannels, &N::OnGetCollectionUserChannel>},
      {vycmd::kGetChannelUnionList, &ParsedRoomAnswer<&MakeChannelUnions, &N::OnGetChannelUnionList>},

      // The microphone, free voice, gifts and money.
      {vycmd::kControlMenuMic, &ParsedRoomAnswer<&MakeMicMenuAnswer, &N::OnControlMenuMic>},
      {vycmd::kControlMicQueue, &ParsedRoomAnswer<&MakeMicQueueAnswer, &N::OnControlMicQueue>},
      {vycmd::kGetMicStateInfo, &ParsedRoomAnswer<&MakeMicState, &N::OnGetMicStateInfo>},
      {vycmd::kGetMicUserList, &ParsedRoomAnswer<&MakeMicUsers, &N::OnGetMicUserList>},
      {vycmd::kGetFreeVoiceUserList, &ParsedRoomAnswer<&MakeFreeVoiceList, &N::OnGetFreeVoiceUserList>},
      {vycmd::kRequestFreeVoice, &ParsedRoomAnswer<&MakeFreeVoiceRequest, &N::OnRequestFreeVoice>},
      {vycmd::kGetGift, &ParsedRoomAnswer<&MakeGiftConfig, &N::OnGetGift>},
      {vycmd::kSendGift, &ParsedRoomAnswer<&MakeSendGiftAnswer, &N::OnSendGift>},
      {vycmd::kGetGlobalGiftConf, &ParsedRoomAnswer<&MakeGlobalGiftConf, &N::OnGetGlobalGiftConf>},
      {vycmd::kGetGlobalGiftInfo, &ParsedRoomAnswer<&MakeGlobalGiftInfo, &N::OnGetGlobalGiftInfo>},
      {vycmd::kQueryAccountBalance, &ParsedRoomAnswer<&MakeAccountBalance, &N::OnQueryAccountBalance>},
      {vycmd::kGetVipUsers, &ParsedRoomAnswer<&MakeVipUsers, &N::OnGetVipUsers>},
      {vycmd::kGetCarConfig, &ParsedRoomAnswer<&MakeCarConfig, &N::OnGetCarConfig>},
      {vycmd::kNotifyLiveStart, &ParsedRoomAnswer<&MakeLiveStartAnswer, &N::OnNotifyLiveStart>},

      // Limits, levels, rankings and anchors.
      {vycmd::kGetChannelLimitUserList, &ParsedRoomAnswer<&MakeChannelLimits, &N::OnGetChannelLimitUserList>},
      {vycmd::kGetChannelWriteLimit, &ParsedRoomAnswer<&MakeWriteLimit, &N::OnGetChannelWriteLimit>},
      {vycmd::kGetLevelControlVest, &ParsedRoomAnswer<&MakeVestLevel, &N::OnGetLevelControlVest>},
      {vycmd::kGetLevelControlVip, &ParsedRoomAnswer<&MakeVipLevel, &N::OnGetLevelControlVip>},
      {vycmd::kGetLevelControlNoble, &ParsedRoomAnswer<&MakeNobleLevel, &N::OnGetLevelControlNoble>},
      {vycmd::kGetLevelControlAnchor, &ParsedRoomAnswer<&MakeAnchorLevel, &N::OnGetLevelControlAnchor>},
      {vycmd::kGetControlGlobal, &ParsedRoomAnswer<&MakeControlGlobal, &N::OnGetControlGlobal>},
      {vycmd::kGetExpendTopUser, &ParsedRoomAnswer<&MakeTopSpenders, &N::OnGetExpendTopUser>},
      {vycmd::kGetVisitRecord, &ParsedRoomAnswer<&MakeVisitRecords, &N::OnGetVisitRecord>},
      {vycmd::kGetLiveAnchorList, &ParsedRoomAnswer<&MakeLiveAnchors, &N::OnGetLiveAnchorList>},
      {vycmd::kGetSupportTeams, &ParsedRoomAnswer<&MakeSupportTeams, &N::OnGetSupportTeams>},
      {vycmd::kGetIntimate, &ParsedRoomAnswer<&MakeIntimacy, &N::OnGetIntimate>},
      {vycmd::kGetAnchorInfo, &ParsedRoomAnswer<&MakeAnchorInfo, &N::OnGetAnchorInfo>},

      // Link mic: (cseq, record), the server's verdict in the record.
      {vycmd::kStartLive, &ParsedRoomAnswer<&MakeStartLive, &N::onStartLive>},
      {vycmd::kStopLive, &ParsedRoomAnswer<&MakeStopLive, &N::onStopLive>},
      {vycmd::kLinkUser, &ParsedRoomAnswer<&MakeLinkUser, &N::onLinkUser>},
      {vycmd::kLinkAnchor, &ParsedRoomAnswer<&MakeLinkAnchor, &N::onLinkAnchor>},
      {vycmd::kRejectLink, &ParsedRoomAnswer<&MakeRejectLink, &N::onRejectLink>},
      {vycmd::kAcceptLink, &ParsedRoomAnswer<&MakeAcceptLink, &N::onAcceptLink>},
      {vycmd::kCancelLink, &ParsedRoomAnswer<&MakeCancelLink, &N::onCancelLink>},
      {vycmd::kLiveState, &ParsedRoomAnswer<&MakeLiveState, &N::onLiveStateInfo>},
      {vycmd::kLiveStatisticsInfo, &ParsedRoomAnswer<&MakeLiveStatistics, &N::onLiveStatisticsInfo>},

      // Red packets.
      {vycmd::kGetRulesConfig, &ParsedRoomAnswer<&MakeRulesConfig, &N::OnGetRulesConfig>},
      {vycmd::kSendRedPack, &ParsedRoomAnswer<&MakeSendRedPackAnswer, &N::OnSendRedPack>},
      {vycmd::kGrabRedPack, &ParsedRoomAnswer<&MakeGrabRedPackAnswer, &N::OnGrabRedPack>},
      {vycmd::kOpenRedPack, &ParsedRoomAnswer<&MakeOpenRedPackAnswer, &N::OnOpenRedPack>},
      {vycmd::kGetRedPackLuckyList, &ParsedRoomAnswer<&MakeLuckyList, &N::OnGetRedPackLuckyList>},
      {vycmd::kGetRedPackList, &ParsedRoomAnswer<&MakeRedPackList, &N::OnGetRedPackList>},
  };
}

}  // namespace talvik
