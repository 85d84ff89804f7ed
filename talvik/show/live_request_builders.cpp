/*
 * Copies each host record field by field into a fresh protobuf message and returns that message by
 * value. The builders share no state and do not call one another, so they can run in any order.
 * Link-mic records become roomserver messages, whose field names start with an underscore and so
 * give setters with a double one (set__channelid); red-packet records become rpsProtocol messages
 * with plain setters. Numbers go straight to the setter, while text fields pass through FieldText
 * first.
 */
#include "show/live_request_builders.h"

#include "common/record_text.h"

namespace talvik {

roomserver::mp_start_live_req BuildStartLive(const StartLiveReq& record) {
  roomserver::mp_start_live_req message;
  message.set__channelid(record.channelId);
  message.set__anchorid(record.anchorId);
  return message;
}

roomserver::mp_stop_live_req BuildStopLive(const StopLiveReq& record) {
  roomserver::mp_stop_live_req message;
  message.set__channelid(record.channelId);
  message.set__anchorid(record.anchorId);
  return message;
}

// Sets the same three ids as BuildLinkAnchor. The two differ in message type alone, so a change to
// the fields of one usually has to be weighed for the other.
roomserver::mp_link_user_req BuildLinkUser(const LinkUserReq& record) {
  roomserver::mp_link_user_req message;
  message.set__channelid(record.channelId);
  message.set__anchorid(record.anchorId);
  message.set__userid(record.userId);
  return message;
}

roomserver::mp_link_anchor_req BuildLinkAnchor(const LinkAnchorReq& record) {
  roomserver::mp_link_anchor_req message;
  message.set__channelid(record.channelId);
  message.set__anchorid(record.anchorId);
  message.set__userid(record.userId);
  return message;
}

// The party is named by rejectId here and by acceptId in BuildAcceptLink; linkId is copied the
// same way in both. BuildCancelLink carries no linkId at all, just the channel and the user.
roomserver::mp_reject_link_req BuildRejectLink(const RejectLinkReq& record) {
  roomserver::mp_reject_link_req message;
  message.set__channelid(record.channelId);
  message.set__rejectid(record.rejectId);
  message.set__linkid(record.linkId);
  return message;
}

roomserver::mp_accept_link_req BuildAcceptLink(const AcceptLinkReq& record) {
  roomserver::mp_accept_link_req message;
  message.set__channelid(record.channelId);
  message.set__acceptid(record.acceptId);
  message.set__linkid(record.linkId);
  return message;
}

roomserver::mp_cancel_link_req BuildCancelLink(const CancelLinkReq& record) {
  roomserver::mp_cancel_link_req message;
  message.set__channelid(record.channelId);
  message.set__userid(record.userId);
  return message;
}

roomserver::mp_live_state_req BuildLiveState(const LiveStateInfoReq& record) {
  roomserver::mp_live_state_req message;
  message.set__channelid(record.channelId);
  message.set__userid(record.userId);
  return message;
}

roomserver::mp_live_statistics_info_req BuildLiveStatisticsInfo(const LiveStatisticsInfoReq& record) {
  roomserver::mp_live_statistics_info_req message;
  message.set__channelid(record.channelId);
  message.set__userid(record.userId);
  return message;
}

rpsProtocol::GetRulesConfigRequest BuildGetRulesConfig(const GetRulesConfigRequest_t& record) {
  rpsProtocol::GetRulesConfigRequest message;
  message.set_user_id(record.user_id);
  return message;
}

// The amounts, the receiver type and the rule id are copied without a test, so a total_num of 0
// goes out as 0. A caller that wants limits on them has to apply them before this call.
rpsProtocol::SendRedPackRequest BuildSendRedPack(const SendRedPackRequest_t& record) {
  rpsProtocol::SendRedPackRequest message;
  message.set_sender(record.sender);
  message.set_sender_vy(record.sender_vy);
  message.set_receivers(FieldText(record.receivers));
  message.set_receiver_type(record.receiver_type);
  message.set_rule_id(record.rule_id);
  message.set_total_money(record.total_money);
  message.set_total_num(record.total_num);
  message.set_source(record.source);
  message.set_wishing(FieldText(record.wishing));
  return message;
}

// The host's record says grab, the protocol message says snatch: this is where the two names meet.
rpsProtocol::SnatchRedPackRequest BuildGrabRedPack(const GrabRedPackRequest_t& record) {
  rpsProtocol::SnatchRedPackRequest message;
  message.set_user_id(record.user_id);
  message.set_pack_id(FieldText(record.pack_id));
  return message;
}

rpsProtocol::OpenRedPackRequest BuildOpenRedPack(const OpenRedPackRequest_t& record) {
  rpsProtocol::OpenRedPackRequest message;
  message.set_user_id(record.user_id);
  message.set_user_vy(record.user_vy);
  message.set_pack_id(FieldText(record.pack_id));
  message.set_source(record.source);
  return message;
}

// The protocol calls this list a fortune list. from_position and count choose the part of it that
// is asked for and are passed on unchanged, as in BuildGetRedPackList, which selects by channel_id
// instead of pack_id.
rpsProtocol::GetRedPackFortuneListRequest BuildGetRedPackLuckyList(const GetLuckyListRequest_t& record) {
  rpsProtocol::GetRedPackFortuneListRequest message;
  message.set_user_id(record.user_id);
  message.set_pack_id(FieldText(record.pack_id));
  message.set_from_position(record.from_position);
  message.set_count(record.count);
  return message;
}

rpsProtocol::GetChannelRedPackListRequest BuildGetRedPackList(const GetRedPackListRequest_t& record) {
  rpsProtocol::GetChannelRedPackListRequest message;
  message.set_user_id(record.user_id);
  message.set_channel_id(record.channel_id);
  message.set_from_position(record.from_position);
  message.set_count(record.count);
  return message;
}

}  // namespace talvik
