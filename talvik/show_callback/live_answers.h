// Records of the link-mic and red-packet answers made from their messages. Pure functions; text
// pointers lead into the message, which must outlive the record. Makers of records with lists
// return false when the lists would not fit the budget of one callback.
#pragma once

#include "korvo/room_records.h"
#include "redpack.pb.h"
#include "roomserver.pb.h"
#include "show_callback/room_answer.h"

namespace talvik {

StartLiveResp MakeStartLive(const roomserver::mp_start_live_resp& message);
StopLiveResp MakeStopLive(const roomserver::mp_stop_live_resp& message);
LinkUserResp MakeLinkUser(const roomserver::mp_link_user_resp& message);
LinkAnchorResp MakeLinkAnchor(const roomserver::mp_link_anchor_resp& message);
RejectLinkResp MakeRejectLink(const roomserver::mp_reject_link_resp& message);
AcceptLinkResp MakeAcceptLink(const roomserver::mp_accept_link_resp& message);
CancelLinkResp MakeCancelLink(const roomserver::mp_cancel_link_resp& message);
LiveStateInfoResp MakeLiveState(const roomserver::mp_live_state_info_resp& message);
LiveStatisticsInfoResp MakeLiveStatistics(const roomserver::mp_live_statistics_info_resp& message);

GetRulesConfigResponse_t MakeRulesConfig(const rpsProtocol::GetRulesConfigResponse& message);
Result_t MakeSendRedPackAnswer(const rpsProtocol::SendRedPackResponse& message);
GrabRedPackResponse_t MakeGrabRedPackAnswer(const rpsProtocol::SnatchRedPackResponse& message);
OpenRedPackResponse_t MakeOpenRedPackAnswer(const rpsProtocol::OpenRedPackResponse& message);
bool MakeLuckyList(const rpsProtocol::GetRedPackFortuneListResponse& message,
                   ListAnswer<GetLuckyListResponse_t>& answer);
bool MakeRedPackList(const rpsProtocol::GetChannelRedPackListResponse& message,
                     ListAnswer<GetRedPackListResponse_t>& answer);

}  // namespace talvik
