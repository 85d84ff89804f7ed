#include "show_callback/room_routes.h"

#include "show_callback/acknowledgements.h"
#include "show_callback/channel_answers.h"
#include "show_callback/level_answers.h"
#include "show_callback/live_answers.h"
#include "show_callback/mic_gift_answers.h"
#include "show_callback/room_handler.h"

namespace talvik {

namespace {

using N = IKorvoCallBackNotify;

template <typename Record>
constexpr auto kAck = &MakeAcknowledgement<Record>;

}  // namespace

std::vector<RoomRoute> RoomAnswerRoutes() {
  return {
      // Acknowledgements of setting requests, and the two answers without a body.
      {0x3001, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetChannelInfo>},
      {0x3002, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetUserInfo>},
      {0x3004, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetChannelBlackList>},
      {0x3009, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetChannelNotice>},
      {0x300E, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetLiveNotifyMe>},
      {0x3017, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetChannelManageUserInfo>},
      {0x301E, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetCollectionUserChannel>},
      {0x3121, &ParsedRoomAnswer<kAck<cmd_resp>, &N::OnSetUserBlackList>},
      {0x3051, &ParsedRoomAnswer<kAck<ShoutTrumpetResponse_s>, &N::OnShoutTrumpet>},
      {0x3053, &ParsedRoomAnswer<kAck<SetChannelLimitUserResponse_s>, &N::OnSetChannelLimitUser>},
      {0x3055, &ParsedRoomAnswer<kAck<SetChannelWriteLimitResponse_s>, &N::OnSetChannelWriteLimit>},
      {0x3070, &ParsedRoomAnswer<kAck<UserQuitUnionResponse_s>, &N::OnUserQuitUnion>},
      {0x3020, &BodylessRoomAnswer<&N::OnSetBroadcast>},
      {0x3040, &BodylessRoomAnswer<&N::OnKickChannelUser>},

      // Channels and users; 0x300B is a system broadcast the server sends unasked.
      {0x3008, &ParsedRoomAnswer<&MakeEnterChannel, &N::OnEnterChannel>},
      {0x3108, &ParsedRoomAnswer<&MakeExitChannel, &N::OnExitChannel>},
      {0x3103, &ParsedRoomAnswer<&MakeChannelInfo, &N::OnGetChannelInfo>},
      {0x3109, &ParsedRoomAnswer<&MakeChannelNotice, &N::OnGetChannelNotice>},
      {0x300B, &ParsedRoomAnswer<&MakeSysBroadcast, &N::OnNotifySysBroadcastMsg>},
      {0x3102, &ParsedRoomAnswer<&MakeUserInfo, &N::OnGetUserInfo>},
      {0x3023, &ParsedRoomAnswer<&MakeOnlineUsers, &N::OnGetOnlineUserInfo>},
      {0x3024, &ParsedRoomAnswer<&MakeOnlineUsers, &N::OnGetOnlineRobotInfo>},
      {0x3104, &ParsedRoomAnswer<&MakeChannelBlackList, &N::OnGetChannelBlackList>},
      {0x300A, &ParsedRoomAnswer<&MakeUserBlackList, &N::OnGetUserBlackList>},
      {0x3101, &ParsedRoomAnswer<&MakeChannelManagers, &N::OnGetChannelManager>},
      {0x3107, &ParsedRoomAnswer<&MakeAmusementTask, &N::OnGetAmusementTask>},
      {0x3007, &ParsedRoomAnswer<&MakeFlowerAnswer, &N::OnSetAmusementTaskFlower>},
      {0x3016, &ParsedRoomAnswer<&MakeHeartAnswer, &N::OnSetAmusementTaskHeart>},
      {0x3022, &ParsedRoomAnswer<&MakeCollectedChannels, &N::OnGetCollectionUserChannel>},
      {0x3120, &ParsedRoomAnswer<&MakeChannelUnions, &N::OnGetChannelUnionList>},

      // The microphone, free voice, gifts and money.
      {0x3501, &ParsedRoomAnswer<&MakeMicMenuAnswer, &N::OnControlMenuMic>},
      {0x3503, &ParsedRoomAnswer<&MakeMicQueueAnswer, &N::OnControlMicQueue>},
      {0x310C, &ParsedRoomAnswer<&MakeMicState, &N::OnGetMicStateInfo>},
      {0x3502, &ParsedRoomAnswer<&MakeMicUsers, &N::OnGetMicUserList>},
      {0x3043, &ParsedRoomAnswer<&MakeFreeVoiceList, &N::OnGetFreeVoiceUserList>},
      {0x3044, &ParsedRoomAnswer<&MakeFreeVoiceRequest, &N::OnRequestFreeVoice>},
      {0x310D, &ParsedRoomAnswer<&MakeGiftConfig, &N::OnGetGift>},
      {0x300D, &ParsedRoomAnswer<&MakeSendGiftAnswer, &N::OnSendGift>},
      {0x3056, &ParsedRoomAnswer<&MakeGlobalGiftConf, &N::OnGetGlobalGiftConf>},
      {0x3057, &ParsedRoomAnswer<&MakeGlobalGiftInfo, &N::OnGetGlobalGiftInfo>},
      {0x303F, &ParsedRoomAnswer<&MakeAccountBalance, &N::OnQueryAccountBalance>},
      {0x303E, &ParsedRoomAnswer<&MakeVipUsers, &N::OnGetVipUsers>},
      {0x3041, &ParsedRoomAnswer<&MakeCarConfig, &N::OnGetCarConfig>},
      {0x3050, &ParsedRoomAnswer<&MakeLiveStartAnswer, &N::OnNotifyLiveStart>},

      // Limits, levels, rankings and anchors.
      {0x3052, &ParsedRoomAnswer<&MakeChannelLimits, &N::OnGetChannelLimitUserList>},
      {0x3054, &ParsedRoomAnswer<&MakeWriteLimit, &N::OnGetChannelWriteLimit>},
      {0x3058, &ParsedRoomAnswer<&MakeVestLevel, &N::OnGetLevelControlVest>},
      {0x3059, &ParsedRoomAnswer<&MakeVipLevel, &N::OnGetLevelControlVip>},
      {0x3062, &ParsedRoomAnswer<&MakeNobleLevel, &N::OnGetLevelControlNoble>},
      {0x3063, &ParsedRoomAnswer<&MakeAnchorLevel, &N::OnGetLevelControlAnchor>},
      {0x3119, &ParsedRoomAnswer<&MakeControlGlobal, &N::OnGetControlGlobal>},
      {0x311B, &ParsedRoomAnswer<&MakeTopSpenders, &N::OnGetExpendTopUser>},
      {0x311C, &ParsedRoomAnswer<&MakeVisitRecords, &N::OnGetVisitRecord>},
      {0x3069, &ParsedRoomAnswer<&MakeLiveAnchors, &N::OnGetLiveAnchorList>},
      {0x3110, &ParsedRoomAnswer<&MakeSupportTeams, &N::OnGetSupportTeams>},
      {0x311F, &ParsedRoomAnswer<&MakeIntimacy, &N::OnGetIntimate>},
      {0x3112, &ParsedRoomAnswer<&MakeAnchorInfo, &N::OnGetAnchorInfo>},

      // Link mic: (cseq, record), the server's verdict in the record.
      {0x3201, &ParsedRoomAnswer<&MakeStartLive, &N::onStartLive>},
      {0x3202, &ParsedRoomAnswer<&MakeStopLive, &N::onStopLive>},
      {0x3203, &ParsedRoomAnswer<&MakeLinkUser, &N::onLinkUser>},
      {0x3204, &ParsedRoomAnswer<&MakeLinkAnchor, &N::onLinkAnchor>},
      {0x3205, &ParsedRoomAnswer<&MakeRejectLink, &N::onRejectLink>},
      {0x3206, &ParsedRoomAnswer<&MakeAcceptLink, &N::onAcceptLink>},
      {0x3207, &ParsedRoomAnswer<&MakeCancelLink, &N::onCancelLink>},
      {0x3208, &ParsedRoomAnswer<&MakeLiveState, &N::onLiveStateInfo>},
      {0x3209, &ParsedRoomAnswer<&MakeLiveStatistics, &N::onLiveStatisticsInfo>},

      // Red packets.
      {0x4400, &ParsedRoomAnswer<&MakeRulesConfig, &N::OnGetRulesConfig>},
      {0x4401, &ParsedRoomAnswer<&MakeSendRedPackAnswer, &N::OnSendRedPack>},
      {0x4402, &ParsedRoomAnswer<&MakeGrabRedPackAnswer, &N::OnGrabRedPack>},
      {0x4403, &ParsedRoomAnswer<&MakeOpenRedPackAnswer, &N::OnOpenRedPack>},
      {0x4404, &ParsedRoomAnswer<&MakeLuckyList, &N::OnGetRedPackLuckyList>},
      {0x4405, &ParsedRoomAnswer<&MakeRedPackList, &N::OnGetRedPackList>},
  };
}

}  // namespace talvik
