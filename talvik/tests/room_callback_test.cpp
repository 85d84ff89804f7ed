// The room dispatcher against a recording host: every command of the table reaches its callback
// with the frame's sequence number and, for room and red-packet answers, result and status text;
// a body that does not decode is reported, unless the status already says the request failed, in
// which case the request still completes with the zero record; commands without a row are only
// logged.

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "recording_notify.h"
#include "redpack.pb.h"
#include "roomserver.pb.h"
#include "show_callback/show_callback.h"
#include "transport_harness.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocators count what they hand out; GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under a sanitizer the allocator is replaced, so the C library's own statistics would not see the
// program's blocks.
size_t HeapInUse() { return __sanitizer_get_current_allocated_bytes(); }
#else
// Large blocks are usually mapped on their own and counted in hblkhd, not in uordblks. Without the
// sum, a reservation of 50 MB could stay invisible to the test that measures it.
size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}
#endif

namespace rs = roomserver;
namespace rp = rpsProtocol;

// Gives the wire bytes of a message written as text. A text that lacks a required field fails
// here, so a slip in a test case is not mistaken for an error of the dispatcher.
template <typename Message>
std::string Body(const std::string& text) {
  Message message;
  EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &message)) << text;
  return message.SerializeAsString();
}

// A length-delimited field that claims more bytes than follow: no message decodes it.
const std::string kMalformed(
    "\x0a\x05"
    "ab",
    4);

// Builds an answer as it would arrive: the status travels in the header's error field, and len
// always agrees with the body, so no test here depends on a frame with a false length.
vywire::Packet Frame(uint16_t cmd_id, uint16_t status, uint32_t cseq, const std::string& body) {
  vywire::Packet packet;
  packet.header.mode = vywire::kModeAnswer;
  packet.header.cmd_id = cmd_id;
  packet.header.error = status;
  packet.header.cseq = cseq;
  packet.header.len = static_cast<uint32_t>(body.size());
  packet.body = body;
  return packet;
}

// How a callback learns the outcome. kRoom answers get a result and a status text beside the
// record; kLinkMic answers get neither and carry an error number in the record's last field;
// kBodyless answers get result and text, and their body is not decoded.
enum class Convention { kRoom, kLinkMic, kBodyless };

// One command and what is expected of it. The slot is the name under which the recording host
// notes the call, so it must match the callback's name letter for letter, including the small
// first letter of the link-mic ones.
struct Row {
  uint16_t cmd_id;
  const char* slot;
  std::string body;  // a body that decodes as the row's message
  Convention convention = Convention::kRoom;
};

// Serves every command whose answer is a plain acknowledgement, and also as a well-formed body for
// commands that have no row.
const std::string kAck = Body<rs::cmd_resp>("_uid: 7");
// Kept as text and not as bytes, because some rows append further fields before the whole is
// encoded.
const std::string kRedPackResult = "result { code: 0 msg: 'ok' }";

// The tests run through this list, so a new command in the dispatcher needs a row here and a
// higher number in the count check below. The order of the rows does not matter, since they are
// compared as sets.
std::vector<Row> Rows() {
  return {
      {0x3001, "OnSetChannelInfo", kAck},
      {0x3002, "OnSetUserInfo", kAck},
      {0x3004, "OnSetChannelBlackList", kAck},
      {0x3009, "OnSetChannelNotice", kAck},
      {0x300E, "OnSetLiveNotifyMe", kAck},
      {0x3017, "OnSetChannelManageUserInfo", kAck},
      {0x301E, "OnSetCollectionUserChannel", kAck},
      {0x3121, "OnSetUserBlackList", kAck},
      {0x3051, "OnShoutTrumpet", kAck},
      {0x3053, "OnSetChannelLimitUser", kAck},
      {0x3055, "OnSetChannelWriteLimit", kAck},
      {0x3070, "OnUserQuitUnion", kAck},
      {0x3020, "OnSetBroadcast", "anything at all", Convention::kBodyless},
      {0x3040, "OnKickChannelUser", "anything at all", Convention::kBodyless},
      {0x3008, "OnEnterChannel", Body<rs::enter_info_resp>("_uid: 7 _channel_id: 5")},
      {0x3108, "OnExitChannel", Body<rs::user_close_resp>("_operator_uid: 7")},
      {0x3103, "OnGetChannelInfo", Body<rs::channel_master_info>("_channel_id: 5")},
      {0x3109, "OnGetChannelNotice", Body<rs::channel_base_info>("_uid: 7 _channel_id: 5")},
      {0x300B, "OnNotifySysBroadcastMsg", Body<rs::channel_sys_broadcast>("_channel_id: 5")},
      {0x3102, "OnGetUserInfo", Body<rs::user_info>("_uid: 7")},
      {0x3023, "OnGetOnlineUserInfo", Body<rs::online_user_info>("_channel_id: 5 _online_user_info { _uid: 7 }")},
      {0x3024, "OnGetOnlineRobotInfo", Body<rs::online_user_info>("_channel_id: 5 _online_user_info { _uid: 7 }")},
      {0x3104, "OnGetChannelBlackList", Body<rs::hacker_user_list>("_channel_id: 5")},
      {0x300A, "OnGetUserBlackList", Body<rs::user_hacker_user_list>("_uid: 7 _hacker_msg_u: 11")},
      {0x3101, "OnGetChannelManager", Body<rs::channel_manage_list>("_channel_id: 5")},
      {0x3107, "OnGetAmusementTask", Body<rs::amusement_task>("_uid: 7")},
      {0x3007, "OnSetAmusementTaskFlower", Body<rs::send_flower_response>("_user_id: 7")},
      {0x3016, "OnSetAmusementTaskHeart", Body<rs::click_heart_response>("_user_id: 7")},
      {0x3022, "OnGetCollectionUserChannel", Body<rs::user_collection_channel>("_uid: 7")},
      {0x3120, "OnGetChannelUnionList", Body<rs::union_channel_list>("_uid: 7")},
      {0x3501, "OnControlMenuMic", Body<rs::mic_control_menu_resp>("_process_flag: 1 _to_uid: 7")},
      {0x3503, "OnControlMicQueue", Body<rs::control_mic_resp>("_process_flag: 1 _uid: 7")},
      {0x310C, "OnGetMicStateInfo", Body<rs::mic_state_info>("_channel_id: 5")},
      {0x3502, "OnGetMicUserList", Body<rs::queue_mic_user_list>("_channel_id: 5 _queue_mic { _uid: 7 }")},
      {0x3043, "OnGetFreeVoiceUserList", Body<rs::free_audio_response>("_result: 0 _channel_id: 5")},
      {0x3044, "OnRequestFreeVoice", Body<rs::free_audio_response>("_result: 0 _channel_id: 5")},
      {0x310D, "OnGetGift", Body<rs::global_gift_conf>("_gift_json: '{}'")},
      {0x300D, "OnSendGift", Body<rs::gift_expand_rsp>("_uid: 7 _remain: 12.5")},
      {0x3056, "OnGetGlobalGiftConf", Body<rs::global_gift_conf_response>("_uid: 7")},
      {0x3057, "OnGetGlobalGiftInfo", Body<rs::global_gift_info_response>("_uid: 7 _gift_info { _id: 1 _group: 2 }")},
      {0x303F, "OnQueryAccountBalance", Body<rs::usr_account_query_resp>("_uid: 7")},
      {0x303E, "OnGetVipUsers", Body<rs::vip_top_user_list>("_channel_id: 5")},
      {0x3041, "OnGetCarConfig", Body<rs::global_car_config>("_json: '{}'")},
      {0x3050, "OnNotifyLiveStart", Body<rs::notify_live_start_response>("_result: 0 _anchor_id: 8")},
      {0x3052, "OnGetChannelLimitUserList", Body<rs::channel_limit_user_list>("_channelid: 5")},
      {0x3054, "OnGetChannelWriteLimit", Body<rs::channel_typewriting_info>("_channelid: 5")},
      {0x3058, "OnGetLevelControlVest", Body<rs::level_control_vest_responce>("_uid: 7")},
      {0x3059, "OnGetLevelControlVip", Body<rs::level_control_vip_responce>("_uid: 7")},
      {0x3062, "OnGetLevelControlNoble", Body<rs::level_control_noble_responce>("_uid: 7")},
      {0x3063, "OnGetLevelControlAnchor", Body<rs::level_control_anchor_responce>("_uid: 7")},
      {0x3119, "OnGetControlGlobal", Body<rs::level_control_list>("")},
      {0x311B, "OnGetExpendTopUser", Body<rs::expend_top_user_list>("_channel_id: 5")},
      {0x311C, "OnGetVisitRecord", Body<rs::user_visit_record_list>("_uid: 7")},
      {0x3069, "OnGetLiveAnchorList", Body<rs::live_anchor_resp>("_uid: 7")},
      {0x3110, "OnGetSupportTeams", Body<rs::supporting_team_list>("_ancher_uid: 8")},
      {0x311F, "OnGetIntimate", Body<rs::anchor_intimate>("_user_id: 7")},
      {0x3112, "OnGetAnchorInfo", Body<rs::anchor_info>("_user_id: 8")},
      {0x3201, "onStartLive", Body<rs::mp_start_live_resp>("_anchorId: 8"), Convention::kLinkMic},
      {0x3202, "onStopLive", Body<rs::mp_stop_live_resp>("_anchorId: 8"), Convention::kLinkMic},
      {0x3203, "onLinkUser", Body<rs::mp_link_user_resp>("_userId: 7"), Convention::kLinkMic},
      {0x3204, "onLinkAnchor", Body<rs::mp_link_anchor_resp>("_userId: 7"), Convention::kLinkMic},
      {0x3205, "onRejectLink", Body<rs::mp_reject_link_resp>("_linkId: 7"), Convention::kLinkMic},
      {0x3206, "onAcceptLink", Body<rs::mp_accept_link_resp>("_linkId: 7"), Convention::kLinkMic},
      {0x3207, "onCancelLink", Body<rs::mp_cancel_link_resp>("_userId: 7"), Convention::kLinkMic},
      {0x3208, "onLiveStateInfo", Body<rs::mp_live_state_info_resp>("_isLink: true _error: 7"), Convention::kLinkMic},
      {0x3209, "onLiveStatisticsInfo", Body<rs::mp_live_statistics_info_resp>("_userCount: 3"), Convention::kLinkMic},
      {0x4400, "OnGetRulesConfig", Body<rp::GetRulesConfigResponse>(kRedPackResult)},
      {0x4401, "OnSendRedPack", Body<rp::SendRedPackResponse>(kRedPackResult)},
      {0x4402, "OnGrabRedPack", Body<rp::SnatchRedPackResponse>(kRedPackResult + " user_id: 7 pack_id: 'p'")},
      {0x4403, "OnOpenRedPack", Body<rp::OpenRedPackResponse>(kRedPackResult + " user_id: 7 pack_id: 'p'")},
      {0x4404, "OnGetRedPackLuckyList",
       Body<rp::GetRedPackFortuneListResponse>(kRedPackResult + " user_id: 7 pack_id: 'p'")},
      {0x4405, "OnGetRedPackList",
       Body<rp::GetChannelRedPackListResponse>(kRedPackResult + " user_id: 7 channel_id: 5")},
  };
}

TEST(RoomDispatcher, TableHoldsExactlyTheRowsOfTheAnswers) {
  std::set<uint16_t> expected;
  for (const Row& row : Rows()) expected.insert(row.cmd_id);
  // A set drops duplicates, so a command written twice in place of another makes the size fall
  // below 72.
  ASSERT_EQ(expected.size(), 72u) << "the cases name each command once";
  std::set<uint16_t> table;
  for (const auto& entry : ShowCallback::handlers()) table.insert(entry.first);
  // Equality works in both directions: it fails for a handler without a case and for a case
  // without a handler.
  EXPECT_EQ(table, expected);
}

// cseq from 0x80000000 on comes back negative: the unsigned number passed in 32 bits.
constexpr uint32_t kHighSeq = 0x80000007u;

TEST(RoomDispatcher, EachRowDeliversItsAnswerWithTheFrameStatus) {
  for (const Row& row : Rows()) {
    // The same decodable body is sent with a success and a failure. A failed status does not
    // suppress the answer; it changes only the result and the text handed over with it.
    for (const uint16_t status : {uint16_t{200}, uint16_t{500}}) {
      SCOPED_TRACE(std::string(row.slot) + " status " + std::to_string(status));
      RecordingNotify notify;
      EXPECT_TRUE(ShowCallback(notify).Dispatch(row.cmd_id, Frame(row.cmd_id, status, kHighSeq, row.body)));
      // The whole list of calls is compared, so a second callback or an additional error report
      // would fail as well.
      ASSERT_EQ(notify.slots(), std::vector<std::string>{row.slot});
      const RecordedCall& call = notify.Only(row.slot);
      // Passed as a signed 32-bit number, 0x80000007 is -2147483641. The cast back to unsigned
      // restores the original number, which shows that no bit was lost.
      EXPECT_EQ(static_cast<uint32_t>(call.cseq), kHighSeq);
      if (row.convention == Convention::kLinkMic) {
        EXPECT_TRUE(call.texts.empty()) << "link-mic answers carry no status";
      } else {
        // Status 200 becomes the result 0 and the other one becomes -1; the text keeps the number
        // itself, "200" or "500".
        EXPECT_EQ(call.values, std::vector<int64_t>{status == 200 ? 0 : -1});
        EXPECT_EQ(call.texts, std::vector<std::string>{std::to_string(status)});
      }
    }
  }
}

// Fits only frames sent with status 200, since that number is part of the expected report. A
// failed ASSERT leaves just this function, so the loops that call it go on with their next
// command.
void ExpectParseReport(const RecordingNotify& notify, uint16_t cmd_id) {
  // The report must be the only call: the command's own callback may not run beside it.
  ASSERT_EQ(notify.slots(), std::vector<std::string>{"OnCmdResponseError"});
  const RecordedCall& report = notify.Only("OnCmdResponseError");
  EXPECT_EQ(report.values, (std::vector<int64_t>{cmd_id, 200}));
  EXPECT_EQ(report.texts, std::vector<std::string>{"can not parse response"});
}

TEST(RoomDispatcher, UndecodableSuccessIsReportedAndNotDelivered) {
  for (const Row& row : Rows()) {
    // These commands accept whatever body comes, so there is nothing that could fail to decode.
    if (row.convention == Convention::kBodyless) continue;
    SCOPED_TRACE(row.slot);
    RecordingNotify notify;
    // OnPacket takes the command from the frame's header, whereas Dispatch is given it separately;
    // this way the tests cover both entrances.
    ShowCallback(notify).OnPacket(Frame(row.cmd_id, 200, 9, kMalformed));
    ExpectParseReport(notify, row.cmd_id);
  }
}

// A result that claims nearly 2 GiB, holding a text that claims 60 MB, in a 19-byte body: within
// the claimed result the protobuf runtime reserves 50 MB for the text before it finds the bytes
// missing.
TEST(RoomDispatcher, AnUndecodedBodyIsFreedBeforeTheHostHearsOfIt) {
  // The eight filler bytes are far fewer than the text claims, so decoding must fail, but only
  // after the memory for it was reserved.
  const std::string body = std::string("\x0a\x80\xfe\xff\xff\x07\x12\x80\x8e\xce\x1c", 11) + std::string(8, 'x');
  ASSERT_EQ(body.size(), 19u);
  RecordingNotify notify;
  size_t heap_during_report = 0;
  // The measurement has to happen inside the host's callback. After OnPacket has returned, the
  // half-decoded message would be gone in any case and the order could no longer be seen.
  notify.set_during_call([&](const std::string& slot) {
    if (slot == "OnCmdResponseError") heap_during_report = HeapInUse();
  });
  ShowCallback dispatcher(notify);
  // The frame is built before the first measurement, so its own memory is already part of the
  // baseline.
  const vywire::Packet frame = Frame(0x4404, 200, 9, body);
  const size_t before = HeapInUse();
  dispatcher.OnPacket(frame);
  // This has to hold for the next check to mean something: without a report heap_during_report
  // would stay 0 and pass any upper limit.
  ExpectParseReport(notify, 0x4404);
  // The 8 MiB leave room for small allocations on the way, such as those of the recorder, while a
  // reservation of 50 MB that is still held goes far beyond them.
  EXPECT_LT(heap_during_report, before + (size_t{8} << 20));
}

// An empty body lacks every required field.
TEST(RoomDispatcher, EmptySuccessIsReportedWhereTheMessageRequiresAField) {
  // Picked commands and not all rows, because an empty body is valid for some messages: the row
  // for 0x3119 is itself made from an empty text.
  for (const uint16_t cmd_id : {uint16_t{0x3001}, uint16_t{0x3008}, uint16_t{0x3502}, uint16_t{0x4401}}) {
    SCOPED_TRACE(cmd_id);
    RecordingNotify notify;
    ShowCallback(notify).OnPacket(Frame(cmd_id, 200, 9, ""));
    ExpectParseReport(notify, cmd_id);
  }
}

// An error answer often has no body; the host still learns its request failed.
TEST(RoomDispatcher, FailedAnswerWithoutRecordStillCompletesItsRequest) {
  for (const Row& row : Rows()) {
    // Both ways of having no usable record, no bytes at all and bytes that do not decode, must end
    // in the same callback and not in a parse report.
    for (const std::string& body : {std::string(), kMalformed}) {
      SCOPED_TRACE(std::string(row.slot) + (body.empty() ? " empty body" : " malformed body"));
      RecordingNotify notify;
      ShowCallback(notify).OnPacket(Frame(row.cmd_id, 404, 9, body));
      ASSERT_EQ(notify.slots(), std::vector<std::string>{row.slot});
      const RecordedCall& call = notify.Only(row.slot);
      // The host matches the answer to its request by this number, so it must arrive even when the
      // record is empty.
      EXPECT_EQ(call.cseq, 9);
      // The size is taken from the recorded call, so one comparison fits the records of all rows.
      std::vector<char> expected(call.record.size(), 0);
      if (row.convention == Convention::kLinkMic) {
        // The record's last field is the error number: the status stands in for it.
        const uint32_t error = 404;
        // Written over the last four bytes of the expected record; everything before them stays
        // zero.
        std::memcpy(expected.data() + expected.size() - sizeof error, &error, sizeof error);
      } else {
        EXPECT_EQ(call.values, std::vector<int64_t>{-1});
        EXPECT_EQ(call.texts, std::vector<std::string>{"404"});
      }
      // A copy, because the pointer at its end may have to be blanked before the comparison.
      std::vector<char> record = call.record;
      if (row.cmd_id == 0x4404 || row.cmd_id == 0x4405) {
        // The red-packet lists end in a pointer that is never null, even to no element.
        const size_t at = record.size() - sizeof(void*);
        // The address itself cannot be predicted. It is checked for not being null and then
        // overwritten with zeros, so that the rest of the record can be compared as a whole.
        EXPECT_NE(std::vector<char>(record.begin() + at, record.end()), std::vector<char>(sizeof(void*), 0));
        std::fill(record.begin() + at, record.end(), 0);
      }
      EXPECT_EQ(record, expected);
    }
  }
}

// A few bytes on the wire can stand for kilobytes of record: an empty top spender is four bytes
// and an 8 KiB element, so about 8000 of them pass the memory budget of one callback.
TEST(RoomDispatcher, AnswerBeyondTheMemoryBudgetIsNotDelivered) {
  rs::expend_top_user_list list;
  list.set__channel_id(5);
  // With <= the loop runs once more than the division gives, which makes the list exactly one
  // element too large. If ten elements fitted, it would add eleven.
  for (size_t i = 0; i <= talvik::kMaxCallbackBytes / sizeof(ExpendTopUser_s); ++i) list.add__calias()->set__uid(1);
  const std::string body = list.SerializeAsString();
  // Shows that the body is within the limit of the wire, so a refusal below comes from the size of
  // the records and not from the length of the frame.
  ASSERT_LT(body.size(), vywire::kMaxBodyLen);

  RecordingNotify notify;
  // Although the bytes are well formed, the host gets the same report as for a body that does not
  // decode.
  ShowCallback(notify).OnPacket(Frame(0x311B, 200, 9, body));
  ExpectParseReport(notify, 0x311B);

  RecordingNotify failed;
  // With a failed status the answer over the budget is treated like an undecodable one: the
  // request completes, but with the zero record and none of the elements.
  ShowCallback(failed).OnPacket(Frame(0x311B, 503, 9, body));
  ASSERT_EQ(failed.slots(), std::vector<std::string>{"OnGetExpendTopUser"});
  EXPECT_EQ(failed.Only("OnGetExpendTopUser").record, std::vector<char>(sizeof(GetExpendTopUserResponse_s), 0));

  // One element fewer brings the list back to the number that the budget holds, so both sides of
  // the limit are tested.
  list.mutable__calias()->RemoveLast();
  RecordingNotify fitting;
  ShowCallback(fitting).OnPacket(Frame(0x311B, 200, 9, list.SerializeAsString()));
  ASSERT_EQ(fitting.slots(), std::vector<std::string>{"OnGetExpendTopUser"});
  // The list has already been shortened here, so its size is the number of elements that were sent
  // and all of them must arrive.
  EXPECT_EQ(fitting.Only("OnGetExpendTopUser").As<GetExpendTopUserResponse_s>().count, list._calias_size());
}

TEST(RoomDispatcher, CommandWithoutRowIsOnlyLogged) {
  // 0x4406 is the number right after the last red-packet command, where a range check in place of
  // a table lookup could let it through.
  for (const uint16_t cmd_id : {uint16_t{0x3300}, uint16_t{0x4406}, uint16_t{0x3FFF}}) {
    SCOPED_TRACE(cmd_id);
    RecordingNotify notify;
    vytest::LogCapture log;
    // The body would decode as an acknowledgement, so the missing row is the only reason for the
    // false.
    EXPECT_FALSE(ShowCallback(notify).Dispatch(cmd_id, Frame(cmd_id, 200, 9, kAck)));
    EXPECT_TRUE(notify.calls().empty());
    // The log names the command in decimal: 0x3300 appears as 13056. The line must come exactly
    // once.
    EXPECT_EQ(log.Count(std::to_string(cmd_id) + " don't dispatch"), 1u);
  }
}

TEST(RoomDispatcher, StatusTextIsTheStatusInDecimal) {
  EXPECT_STREQ(talvik::StatusText(200).text, "200");
  // 65535 is the largest status the 16-bit header field can hold and gives the longest text, five
  // digits and the terminator.
  EXPECT_STREQ(talvik::StatusText(65535).text, "65535");
  EXPECT_STREQ(talvik::StatusText(0).text, "0");
}

}  // namespace
