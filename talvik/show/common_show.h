// The room half of the library object: the room, link-mic and red-packet request slots. Each slot
// builds its message from the host's record and sends it through the shared step; a null record,
// or one the server would not accept, sends nothing and returns 0.
#pragma once

#include "im/common_im.h"

// The class only overrides virtual functions inherited through CCommonIM and adds no data of its
// own. It stands in the global namespace, unlike the talvik helpers it uses. A method's slot is
// set by where the virtual function was first declared, so reordering the lines here moves nothing
// for a host, but changing the order in the interface would. The override keyword makes the
// compiler reject a signature that no longer matches the inherited one.
class CCommonShow : public CCommonIM {
 public:
  // Channels, users and channel management (slots 60 to 91).
  int EnterChannel(const EnterChannelRequest_s* record) override;
  // Slots run on by one from the first of each group: EnterChannel is 60, this is 61, and the
  // thirty-second method, SendGift, ends the group at 91.
  int SetChannelInfo(const SetChannelInfoRequest_s* record) override;
  int SetUserInfo(const SetUserInfoRequest_s* record) override;
  int SetChannelBlackList(const SetChannelBlackListRequest_s* record) override;
  int SetAmusementTaskFlower(const SetAmusementTaskFlowerRequest_s* record) override;
  int GetChannelManager(const GetChannelManagerRequest_s* record) override;
  int SetChannelNotice(const SetChannelNoticeRequest_s* record) override;
  int GetUserBlackList(const GetUserBlackListRequest_s* record) override;
  int SetLiveNotifyMe(const SetLiveNotifyMeRequest_s* record) override;
  int ExitChannel(const ExitChannelRequest_s* record) override;
  // A getter returns an int like every other slot, so what it asks for does not come back through
  // the return value or through the const record.
  int GetChannelInfo(const GetChannelInfoRequest_s* record) override;
  int GetChannelBlackList(const GetChannelBlackListRequest_s* record) override;
  int GetAmusementTask(const GetAmusementTaskRequest_s* record) override;
  int GetChannelNotice(const GetChannelNoticeRequest_s* record) override;
  int GetMicStateInfo(const GetMicStateInfoRequest_s* record) override;
  int GetGift(const GetGiftRequest_s* record) override;
  int GetSupportTeams(const GetSupportTeamsRequest_s* record) override;
  int GetIntimate(const GetIntimateRequest_s* record) override;
  int GetAnchorInfo(const GetAnchorInfoRequest_s* record) override;
  int GetUserInfo2(const GetUserInfo2Request_s* record) override;
  int SetChannelManageUserInfo(const SetChannelManageUserInfoRequest_s* record) override;
  int GetControlGlobal(const GetControlGlobalRequest_s* record) override;
  int GetExpendTopUser(const GetExpendTopUserRequest_s* record) override;
  int GetVisitRecord(const GetVisitRecordRequest_s* record) override;
  int SetCollectionUserChannel(const SetCollectionUserChannelRequest_s* record) override;
  int SetAmusementTaskHeart(const SetAmusementTaskHeartRequest_s* record) override;
  int GetChannelUnionList(const GetChannelUnionListRequest_s* record) override;
  int SetUserBlackList(const SetUserBlackListRequest_s* record) override;
  int GetCollectionUserChannel(const GetCollectionUserChannelRequest_s* record) override;
  int GetOnlineUserInfo(const GetOnlineUserInfoRequest_s* record) override;
  int GetOnlineRobotInfo(const GetOnlineRobotInfoRequest_s* record) override;
  // The group closes at slot 91, and the microphone group goes on at 92 without a gap.
  int SendGift(const SendGiftRequest_s* record) override;

  // The microphone, gifts, money, moderation, levels and anchors (slots 92 to 116).
  int ControlMenuMic(const ControlMenuMicRequest_s* record) override;
  int GetMicUserList(const GetMicUserListRequest_s* record) override;
  int ControlMicQueue(const ControlMicQueueRequest_s* record) override;
  int QueryAccountBalance(const QueryAccountBalanceRequest_s* record) override;
  int GetVipUsers(const GetVipUsersRequest_s* record) override;
  int GetCarConfig(const GetCarConfigRequest_s* record) override;
  // Counted from 92 for ControlMenuMic, this seventh method of the group is slot 98.
  int KickChannelUser(const KickChannelUserRequest_s* record) override;
  int SetBroadcast(const SetBroadcastRequest_s* record) override;
  int GetFreeVoiceUserList(const GetFreeVoiceUserListRequest_s* record) override;
  int RequestFreeVoice(const RequestFreeVoiceRequest_s* record) override;
  int ShoutTrumpet(const ShoutTrumpetRequest_s* record) override;
  int NotifyLiveStart(const NotifyLiveStartRequest_s* record) override;
  int GetChannelLimitUserList(const GetChannelLimitUserListRequest_s* record) override;
  int SetChannelLimitUser(const SetChannelLimitUserRequest_s* record) override;
  int GetChannelWriteLimit(const GetChannelWriteLimitRequest_s* record) override;
  int SetChannelWriteLimit(const SetChannelWriteLimitRequest_s* record) override;
  int GetGlobalGiftConf(const GetGlobalGiftConfRequest_s* record) override;
  int GetGlobalGiftInfo(const GetGlobalGiftInfoRequest_s* record) override;
  int GetLevelControlVest(const GetLevelControlVestRequest_s* record) override;
  int GetLevelControlVip(const GetLevelControlVipRequest_s* record) override;
  int GetLevelControlNoble(const GetLevelControlNobleRequest_s* record) override;
  int GetLevelControlAnchor(const GetLevelControlAnchorRequest_s* record) override;
  int GetLiveAnchorList(const GetLiveAnchorListRequest_s* record) override;
  int UserQuitUnion(const UserQuitUnionRequest_s* record) override;
  // Slot 116, the last of the twenty-five in this group; link-mic starts at 117.
  int AnchorHeartbeat(const AnchorHeartbeatRequest_s* record) override;

  // Link-mic (slots 117 to 125).
  int MpStartLiveReq(const StartLiveReq* record) override;
  int MpStopLiveReq(const StopLiveReq* record) override;
  int MpLinkUserReq(const LinkUserReq* record) override;
  int MpLinkAnchorReq(const LinkAnchorReq* record) override;
  int MpRejectLinkReq(const RejectLinkReq* record) override;
  int MpAcceptLinkReq(const AcceptLinkReq* record) override;
  int MpCancelLinkReq(const CancelLinkReq* record) override;
  int MpLiveStateReq(const LiveStateInfoReq* record) override;
  // Nine link-mic methods fill 117 to 125, which puts this one at 125.
  int MpLiveStatisticsInfoReq(const LiveStatisticsInfoReq* record) override;

  // Red packets (slots 126 to 131).
  int GetRulesConfig(const GetRulesConfigRequest_t* record) override;
  int SendRedPack(const SendRedPackRequest_t* record) override;
  int GrabRedPack(const GrabRedPackRequest_t* record) override;
  int OpenRedPack(const OpenRedPackRequest_t* record) override;
  int GetRedPackLuckyList(const GetLuckyListRequest_t* record) override;
  // Slot 131, the last one this class overrides: six red-packet methods counted from 126.
  int GetRedPackList(const GetRedPackListRequest_t* record) override;

 protected:
  // Both constructors are protected, so a CCommonShow exists only as the base part of a derived
  // object. This one relies on CCommonIM's own default constructor to provide the sender.
  CCommonShow() = default;
  // Lets a derived class choose the sender. The reference goes straight to CCommonIM and no copy
  // is kept here; explicit stops a FrameSender from turning into a library object by implicit
  // conversion.
  explicit CCommonShow(talvik::FrameSender& sender) : CCommonIM(sender) {}
};
