/*
 * Builds the records of link-mic answers and of red-packet answers. The link-mic makers copy ids,
 * figures and an error number from roomserver messages and cannot fail. The red-packet makers take
 * rpsProtocol messages, whose outcome is a code with a text that ServiceResult converts for them.
 * The two list makers build their array before writing to the record, so false leaves the record
 * as it was. A failure reported by the service is something else: it is copied into error or
 * result, and the record is filled in the usual way.
 */
#include "show_callback/live_answers.h"

#include "common/record_text.h"
#include "records/red_packet_records.h"

namespace talvik {

namespace {

// The cast gives the record a plain 32-bit number whatever type the protocol uses for its codes.
// No code is judged here: a refusal passes through like a success, together with its text.
Result_t ServiceResult(const rpsProtocol::Result& message) {
  Result_t result{};
  result.code = static_cast<int32_t>(message.code());
  CopyText(result.text, message.msg());
  return result;
}

}  // namespace

// The error number is copied and not tested, so the ids are filled in whatever it says. The reader
// of the record has to look at error before acting on them. The same holds for the other link-mic
// makers.
StartLiveResp MakeStartLive(const roomserver::mp_start_live_resp& message) {
  StartLiveResp record{};
  record.anchorId = message._anchorid();
  record.channelId = message._channelid();
  record.error = message._error();
  return record;
}

StopLiveResp MakeStopLive(const roomserver::mp_stop_live_resp& message) {
  StopLiveResp record{};
  record.anchorId = message._anchorid();
  record.channelId = message._channelid();
  record.error = message._error();
  return record;
}

// This record and LinkAnchorResp carry the same four members but belong to different messages, and
// the two functions assign the ids in a different order. Match the names on both sides when
// editing, because swapped ids would still compile.
LinkUserResp MakeLinkUser(const roomserver::mp_link_user_resp& message) {
  LinkUserResp record{};
  record.anchorId = message._anchorid();
  record.userId = message._userid();
  record.channelId = message._channelid();
  record.error = message._error();
  return record;
}

LinkAnchorResp MakeLinkAnchor(const roomserver::mp_link_anchor_resp& message) {
  LinkAnchorResp record{};
  record.userId = message._userid();
  record.anchorId = message._anchorid();
  record.channelId = message._channelid();
  record.error = message._error();
  return record;
}

RejectLinkResp MakeRejectLink(const roomserver::mp_reject_link_resp& message) {
  RejectLinkResp record{};
  record.rejectId = message._rejectid();
  record.linkId = message._linkid();
  record.channelId = message._channelid();
  record.error = message._error();
  return record;
}

AcceptLinkResp MakeAcceptLink(const roomserver::mp_accept_link_resp& message) {
  AcceptLinkResp record{};
  record.acceptId = message._acceptid();
  record.linkId = message._linkid();
  record.channelId = message._channelid();
  record.error = message._error();
  return record;
}

// Only one user is named here and there is no link id, unlike in the records for rejecting and
// accepting.
CancelLinkResp MakeCancelLink(const roomserver::mp_cancel_link_resp& message) {
  CancelLinkResp record{};
  record.userId = message._userid();
  record.channelId = message._channelid();
  record.error = message._error();
  return record;
}

LiveStateInfoResp MakeLiveState(const roomserver::mp_live_state_info_resp& message) {
  LiveStateInfoResp record{};
  record.userId = message._userid();
  record.channelId = message._channelid();
  record.linkId = message._linkid();
  // The flag becomes 1 or 0. The linkId above is copied whatever the flag says, so read the two
  // separately.
  record.isLink = message._islink() ? 1 : 0;
  record.error = message._error();
  return record;
}

LiveStatisticsInfoResp MakeLiveStatistics(const roomserver::mp_live_statistics_info_resp& message) {
  LiveStatisticsInfoResp record{};
  record.userId = message._userid();
  record.channelId = message._channelid();
  record.duration = message._duration();
  record.userCount = message._usercount();
  record.error = message._error();
  return record;
}

GetRulesConfigResponse_t MakeRulesConfig(const rpsProtocol::GetRulesConfigResponse& message) {
  GetRulesConfigResponse_t record{};
  record.result = ServiceResult(message.result());
  // The size counts bytes without the closing zero: for a text of 5 bytes the length is 5 and the
  // zero stands at index 5. The pointer on the next line leads to the same string in the message,
  // so changing that string before the record is read would leave the two out of step.
  record.red_packets_len = static_cast<uint32_t>(message.red_packets().size());
  record.red_packets = message.red_packets().c_str();
  return record;
}

// The outcome is the whole record of this answer, so Result_t is returned directly and not wrapped
// in another type.
Result_t MakeSendRedPackAnswer(const rpsProtocol::SendRedPackResponse& message) {
  return ServiceResult(message.result());
}

// No amount is carried at this stage; money and time appear only in the record made by
// MakeOpenRedPackAnswer.
GrabRedPackResponse_t MakeGrabRedPackAnswer(const rpsProtocol::SnatchRedPackResponse& message) {
  GrabRedPackResponse_t record{};
  record.result = ServiceResult(message.result());
  record.user_id = message.user_id();
  CopyText(record.pack_id, message.pack_id());
  return record;
}

OpenRedPackResponse_t MakeOpenRedPackAnswer(const rpsProtocol::OpenRedPackResponse& message) {
  OpenRedPackResponse_t record{};
  record.result = ServiceResult(message.result());
  record.user_id = message.user_id();
  CopyText(record.pack_id, message.pack_id());
  record.money = message.money();
  record.time = message.time();
  return record;
}

// The two red-packet lists always hand over an array, a pointer to no element when there is none.
// The message's own count is not carried: the record's count is the number of elements.
bool MakeLuckyList(const rpsProtocol::GetRedPackFortuneListResponse& message,
                   ListAnswer<GetLuckyListResponse_t>& answer) {
  const auto fortunes =
      ElementList<FortuneInfo_t>(answer.arrays, message.pack_fortunes(), &FillFortuneInfo, Empty::kArray);
  if (!fortunes) return false;
  GetLuckyListResponse_t& record = answer.record;
  record.result = ServiceResult(message.result());
  record.user_id = message.user_id();
  CopyText(record.pack_id, message.pack_id());
  record.total_money = message.total_money();
  // These totals are the message's own figures and are not compared with the list. With total_num
  // 10, receive_number 4 and three elements in the message, the record keeps 10 and 4 while count
  // becomes 3.
  record.total_num = message.total_num();
  record.receive_number = message.receive_number();
  record.spend_time = message.spend_time();
  record.from_position = message.from_position();
  record.count = fortunes->count;
  record.pack_fortunes = fortunes->elements;
  return true;
}

bool MakeRedPackList(const rpsProtocol::GetChannelRedPackListResponse& message,
                     ListAnswer<GetRedPackListResponse_t>& answer) {
  // Empty::kArray has to be passed here as in MakeLuckyList, otherwise ElementList's default
  // decides what an empty list looks like. A message without packs is no failure: the function
  // returns true with a count of 0.
  const auto packs = ElementList<PackInfo_t>(answer.arrays, message.red_packs(), &FillPackInfo, Empty::kArray);
  if (!packs) return false;
  GetRedPackListResponse_t& record = answer.record;
  record.result = ServiceResult(message.result());
  record.user_id = message.user_id();
  record.channel_id = message.channel_id();
  record.from_position = message.from_position();
  record.count = packs->count;
  record.red_packs = packs->elements;
  return true;
}

}  // namespace talvik
