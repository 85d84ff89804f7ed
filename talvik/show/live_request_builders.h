// Link-mic and red-packet request messages built from the host's records. Plain copies: every
// field is set (present even when 0 or empty), nothing is tested or refused.
#pragma once

#include "korvo/room_records.h"
#include "redpack.pb.h"
#include "roomserver.pb.h"

namespace talvik {

roomserver::mp_start_live_req BuildStartLive(const StartLiveReq& record);
roomserver::mp_stop_live_req BuildStopLive(const StopLiveReq& record);
roomserver::mp_link_user_req BuildLinkUser(const LinkUserReq& record);
roomserver::mp_link_anchor_req BuildLinkAnchor(const LinkAnchorReq& record);
roomserver::mp_reject_link_req BuildRejectLink(const RejectLinkReq& record);
roomserver::mp_accept_link_req BuildAcceptLink(const AcceptLinkReq& record);
roomserver::mp_cancel_link_req BuildCancelLink(const CancelLinkReq& record);
roomserver::mp_live_state_req BuildLiveState(const LiveStateInfoReq& record);
roomserver::mp_live_statistics_info_req BuildLiveStatisticsInfo(const LiveStatisticsInfoReq& record);

rpsProtocol::GetRulesConfigRequest BuildGetRulesConfig(const GetRulesConfigRequest_t& record);
rpsProtocol::SendRedPackRequest BuildSendRedPack(const SendRedPackRequest_t& record);
rpsProtocol::SnatchRedPackRequest BuildGrabRedPack(const GrabRedPackRequest_t& record);
rpsProtocol::OpenRedPackRequest BuildOpenRedPack(const OpenRedPackRequest_t& record);
rpsProtocol::GetRedPackFortuneListRequest BuildGetRedPackLuckyList(const GetLuckyListRequest_t& record);
rpsProtocol::GetChannelRedPackListRequest BuildGetRedPackList(const GetRedPackListRequest_t& record);

}  // namespace talvik
