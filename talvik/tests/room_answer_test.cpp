// Records of the room answers as the host sees them: numbers widened or narrowed as the records
// say, texts cut to their arrays, lists in message order with a null pointer when empty (an
// empty array for the two red-packet lists), documents passed by pointer into the message.

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "packed_value.h"
#include "show_callback/acknowledgements.h"
#include "show_callback/channel_answers.h"
#include "show_callback/level_answers.h"
#include "show_callback/live_answers.h"
#include "show_callback/mic_gift_answers.h"

namespace {

using namespace talvik;
namespace rs = roomserver;
namespace rp = rpsProtocol;

// Text format also refuses a message that lacks a required field, so each test text must name all
// of them. The check is an EXPECT because the function returns a value; after a failure the test
// goes on with whatever was parsed.
template <typename Message>
Message Parsed(const std::string& text) {
  Message message;
  EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &message)) << text;
  return message;
}

// Comparing bytes tests the layout as well as the values: two fields in swapped places give a
// difference even when each is filled. Padding would take part in the comparison, and a pointer
// field would compare by its address, not by what it points to.
template <typename Record>
std::vector<uint8_t> BytesOf(const Record& record) {
  const auto* begin = reinterpret_cast<const uint8_t*>(&record);
  return std::vector<uint8_t>(begin, begin + sizeof record);
}

// The record of a maker with lists, and the arrays it points to, kept alive together.
template <typename Record, typename Message>
std::unique_ptr<ListAnswer<Record>> Listed(bool (*make)(const Message&, ListAnswer<Record>&), const Message& message) {
  // The answer lives on the heap and only its unique_ptr is handed back, so the object that the
  // record and its arrays belong to never changes its address. Callers mostly pass a temporary
  // message that dies at the end of their statement, so what they read afterwards must be held by
  // the answer and not by the message.
  auto answer = std::make_unique<ListAnswer<Record>>();
  // A maker that returns false fails the test here without ending it; the caller still gets a
  // non-null answer to look into.
  EXPECT_TRUE(make(message, *answer));
  return answer;
}

// A null pointer with count 0 gives an empty vector, since adding 0 to a null pointer is allowed.
// With any other count the pointer must lead to at least that many numbers.
template <typename Number>
std::vector<Number> Elements(const Number* numbers, int32_t count) {
  return std::vector<Number>(numbers, numbers + count);
}

TEST(RoomAnswerRecords, AcknowledgementsKeepTheirOwnFieldOrder) {
  // Four different values, so that two fields changing places cannot go unnoticed.
  const auto message = Parsed<rs::cmd_resp>("_uid: 1 _channel_id: 2 _ancher_uid: 3 _process_flag: 4");
  const auto plain = MakeAcknowledgement<cmd_resp>(message);
  EXPECT_EQ(BytesOf(plain), BytesOf(cmd_resp{1, 2, 3, 4}));
  EXPECT_EQ(BytesOf(MakeAcknowledgement<ShoutTrumpetResponse_s>(message)), BytesOf(plain));
  // This record has the anchor before the channel, so the same message comes out as 1, 3, 2, 4 and
  // not as 1, 2, 3, 4.
  EXPECT_EQ(BytesOf(MakeAcknowledgement<SetChannelLimitUserResponse_s>(message)),
            BytesOf(SetChannelLimitUserResponse_s{1, 3, 2, 4}));
  // The two three-field records leave out _ancher_uid: the 3 is dropped and the flag 4 follows the
  // channel directly.
  EXPECT_EQ(BytesOf(MakeAcknowledgement<SetChannelWriteLimitResponse_s>(message)),
            BytesOf(SetChannelWriteLimitResponse_s{1, 2, 4}));
  EXPECT_EQ(BytesOf(MakeAcknowledgement<UserQuitUnionResponse_s>(message)), BytesOf(UserQuitUnionResponse_s{1, 2, 4}));

  // Fields absent from the message must come out as 0, not as leftover memory.
  const auto only_user = MakeAcknowledgement<cmd_resp>(Parsed<rs::cmd_resp>("_uid: 1"));
  EXPECT_EQ(BytesOf(only_user), BytesOf(cmd_resp{1, 0, 0, 0}));
}

TEST(RoomAnswerRecords, NumbersAreNarrowedOrWidenedAsTheRecordsSay) {
  // 70000 is 65536 + 4464, so cutting it to 16 bits leaves 4464.
  const auto entered = MakeEnterChannel(Parsed<rs::enter_info_resp>("_uid: 7 _channel_id: 5 _errno: 70000"));
  EXPECT_EQ(entered.err_no, 4464) << "the low 16 bits of the server's error number";

  // 4294967295 is the largest unsigned 32-bit number. Were it widened by way of a signed type, it
  // would arrive as -1 extended to the wider field and the comparison below would fail.
  const auto visits =
      Listed(&MakeVisitRecords, Parsed<rs::user_visit_record_list>("_uid: 7 _visit_record { _uid: 7 _channel_id: 5 "
                                                                   "_live_b: true _visit_time: 4294967295 }"));
  ASSERT_EQ(visits->record.count, 1);
  EXPECT_EQ(vytest::Value(visits->record.visit_record[0].visit_time), 4294967295u);
  EXPECT_EQ(visits->record.visit_record[0].live_b, 1);

  // 12.5 has an exact binary form, so the amount can be compared for equality without a tolerance.
  const auto gift = MakeSendGiftAnswer(Parsed<rs::gift_expand_rsp>("_uid: 7 _remain: 12.5 _currency: 2"));
  EXPECT_EQ(gift.remain, 12.5);
  EXPECT_EQ(gift.currency, 2u);
}

// The three flags sit right after the mode, so the times that follow start at odd offsets.
TEST(RoomAnswerRecords, MicrophoneStateFlagsAreSingleBytes) {
  // The time 258 is 0x0102, whose two lowest bytes differ from each other and from 0, which makes
  // its starting place visible in the bytes.
  const auto state =
      Listed(&MakeMicState,
             Parsed<rs::mic_state_info>("_channel_id: 5 _current_mic_mode: 3 _current_link_mic_mode: true "
                                        "_control_mic_state: false _forbid_mic_state: true _anchor_up_mic_time: 258"));
  const std::vector<uint8_t> bytes = BytesOf(state->record);
  // Bytes 12 to 14 are the three flags: true, false, true. Byte 15 already belongs to the time,
  // stored low byte first: 258 is 1 * 256 + 2, hence 2 and then 1. Padding between flags and time
  // would put a 0 in its place.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 17), (std::vector<uint8_t>{1, 0, 1, 2, 1}));
  // The message names no speech at all, so both the count and the pointer must be zero.
  EXPECT_EQ(vytest::Value(state->record.current_speech_count), 0);
  EXPECT_EQ(vytest::Value(state->record.current_speech_id), nullptr);

  const auto live = MakeLiveState(Parsed<rs::mp_live_state_info_resp>("_isLink: true _error: 7"));
  const std::vector<uint8_t> live_bytes = BytesOf(live);
  // Taking the bytes from 24 to the end also fixes the size of the record: one byte for the flag
  // and four for the error make 29, with no padding between them or after them.
  EXPECT_EQ(std::vector<uint8_t>(live_bytes.begin() + 24, live_bytes.end()), (std::vector<uint8_t>{1, 7, 0, 0, 0}));
}

TEST(RoomAnswerRecords, TextsAreCutToTheirArrays) {
  const auto notice = MakeChannelNotice(
      Parsed<rs::channel_base_info>("_uid: 7 _channel_id: 5 _channel_noitce: '" + std::string(300, 'n') + "'"));
  // The text is read up to its terminator, so this checks both the cut and the closing zero: of
  // 300 characters 255 stay, and the 256th place holds the zero.
  EXPECT_EQ(std::string(notice.channel_noitce), std::string(255, 'n'));

  // The same rule with two other sizes in one record: 600 characters become 499 and 40 become 31.
  // An overlong first text must not spill into the second.
  const auto anchor =
      MakeAnchorInfo(Parsed<rs::anchor_info>("_user_id: 8 _person_explanation: '" + std::string(600, 'p') +
                                             "' _constellation: '" + std::string(40, 'c') + "'"));
  EXPECT_EQ(std::string(anchor.person_explanation), std::string(499, 'p'));
  EXPECT_EQ(std::string(anchor.constellation), std::string(31, 'c'));

  // The 64 characters of _ancher_calias are the edge case: one more than fits beside the
  // terminator, so just the last is lost. The other two texts are well over their limits, 70
  // against 63 and 9000 against 8191.
  const std::string user = "_uid: 1 _calias: '" + std::string(70, 'a') + "' _header_pic_id: '" +
                           std::string(9000, 'h') + "' _ancher_calias: '" + std::string(64, 'b') + "'";
  const auto spenders =
      Listed(&MakeTopSpenders, Parsed<rs::expend_top_user_list>("_channel_id: 5 _calias { " + user +
                                                                " } _calias { _uid: 2 } _calias { _uid: 3 }"));
  ASSERT_EQ(spenders->record.count, 3);
  EXPECT_EQ(std::string(spenders->record.users[0].calias), std::string(63, 'a'));
  EXPECT_EQ(std::string(spenders->record.users[0].header_pic_id), std::string(8191, 'h'));
  EXPECT_EQ(std::string(spenders->record.users[0].ancher_calias), std::string(63, 'b'));
  // The last element is still found at its place after a first one whose texts were all cut.
  EXPECT_EQ(spenders->record.users[2].uid, 3u);
}

TEST(RoomAnswerRecords, DocumentsArePassedByPointerWithTheirLength) {
  // The raw string leaves the escapes to the text format parser, which turns each \000 into one
  // zero byte. The document is thus five bytes long: a, 0, b, 0, c.
  const auto info = Parsed<rs::channel_master_info>(R"(_channel_id: 5 _short_id: 9 _channel_set_msg: "a\000b\000c")");
  const auto channel = MakeChannelInfo(info);
  // The length must come from the message's string; counting up to the first zero byte would give
  // 1.
  ASSERT_EQ(channel.channel_set_msg_len, 5u);
  EXPECT_EQ(std::string(channel.channel_set_msg, 5), std::string("a\0b\0c", 5));
  // One byte past the length there is still a zero, so a host that reads the document as a C
  // string also finds an end.
  EXPECT_EQ(channel.channel_set_msg[5], '\0');

  // The pointers lead into the messages, which therefore outlive the records here.
  const auto no_gifts = Parsed<rs::global_gift_conf>("_gift_json: ''");
  // A document that is set but empty gives a pointer to an empty text with length 0, not a null
  // pointer.
  const auto empty_gifts = MakeGiftConfig(no_gifts);
  ASSERT_NE(empty_gifts.gift_json, nullptr);
  EXPECT_STREQ(empty_gifts.gift_json, "");
  EXPECT_EQ(empty_gifts.gift_json_len, 0u);

  // The message gets a name of its own because red_packets points into it; built inside the call,
  // it would be gone before the checks read the text.
  const auto rules_message = Parsed<rp::GetRulesConfigResponse>("result { code: 3 msg: 'busy' } red_packets: '[1,2]'");
  const auto rules = MakeRulesConfig(rules_message);
  EXPECT_EQ(rules.result.code, 3);
  EXPECT_STREQ(rules.result.text, "busy");
  EXPECT_EQ(rules.red_packets_len, 5u);
  EXPECT_STREQ(rules.red_packets, "[1,2]");

  const auto controls =
      Parsed<rs::level_control_list>("_manage_function_list { _json: 'first' } _manage_function_list { _json: 'x' }");
  // Of several elements the first one's document is handed over. With no element there is no text
  // to point to, so the pointer is null, unlike the empty gift document above.
  EXPECT_STREQ(MakeControlGlobal(controls).json, "first");
  EXPECT_EQ(MakeControlGlobal(rs::level_control_list()).json, nullptr);
}

TEST(RoomAnswerRecords, NumberListsKeepOrderAndAreNullWhenEmpty) {
  // One of the two lists is filled and the other is left out, so a count or pointer taken from the
  // neighbouring list would show.
  const auto blocked =
      Listed(&MakeUserBlackList, Parsed<rs::user_hacker_user_list>("_uid: 7 _hacker_msg_u: [11, 22, 33]"));
  EXPECT_EQ(Elements(blocked->record.hacker_msg_u, blocked->record.hacker_msg_count),
            (std::vector<uint64_t>{11, 22, 33}));
  EXPECT_EQ(blocked->record.hacker_voice_count, 0);
  EXPECT_EQ(blocked->record.hacker_voice_u, nullptr);

  const auto limits =
      Listed(&MakeChannelLimits, Parsed<rs::channel_limit_user_list>("_channelid: 5 _limit_msg_u: [4, 5]"));
  EXPECT_EQ(Elements(limits->record.limit_msg_u, limits->record.limit_msg_count), (std::vector<uint64_t>{4, 5}));
  EXPECT_EQ(limits->record.limit_voice_count, 0);
  EXPECT_EQ(limits->record.limit_voice_u, nullptr);

  // An empty channel list must not keep the other fields, such as the remarks, from being filled.
  const auto collected =
      Listed(&MakeCollectedChannels, Parsed<rs::user_collection_channel>("_uid: 7 _remarks: 'mine' _set_opt: 3"));
  EXPECT_EQ(collected->record.uid, 7u);
  EXPECT_STREQ(collected->record.remarks, "mine");
  EXPECT_EQ(collected->record.count, 0);
  EXPECT_EQ(collected->record.channel_id, nullptr);

  const auto vip = Listed(&MakeVipLevel, Parsed<rs::level_control_vip_responce>("_uid: 7 _vip_level: 3 _name: 'gold'"));
  EXPECT_EQ(vip->record.function_count, 0);
  EXPECT_EQ(vip->record.functionlist, nullptr);
  const auto vest = Listed(&MakeVestLevel,
                           Parsed<rs::level_control_vest_responce>("_uid: 7 _manage_level: manage_level_ow _icon: 'i' "
                                                                   "_name: 'owner' _functionlist: [9, 1]"));
  // The enum value goes into the record as its number; manage_level_ow is 6.
  EXPECT_EQ(vest->record.manage_level, 6);
  EXPECT_STREQ(vest->record.icon, "i");
  // 9 comes before 1 as in the message: the numbers are not sorted.
  EXPECT_EQ(Elements(vest->record.functionlist, vest->record.function_count), (std::vector<uint32_t>{9, 1}));

  // One message text goes through both makers, which must take over the same user list.
  const std::string free_voice = "_result: 4 _channel_id: 5 _user_ids: [7, 8]";
  const auto listed = Listed(&MakeFreeVoiceList, Parsed<rs::free_audio_response>(free_voice));
  const auto requested = Listed(&MakeFreeVoiceRequest, Parsed<rs::free_audio_response>(free_voice));
  EXPECT_EQ(listed->record.result, 4u);
  EXPECT_EQ(Elements(listed->record.user_ids, listed->record.count), (std::vector<uint64_t>{7, 8}));
  EXPECT_EQ(Elements(requested->record.user_ids, requested->record.count), (std::vector<uint64_t>{7, 8}));
}

TEST(RoomAnswerRecords, ElementListsAreFilledInMessageOrder) {
  // The first user has every checked field set, the second just the number. Reading the second at
  // index 1 checks that the elements lie one record apart.
  const auto queue = Listed(
      &MakeMicUsers,
      Parsed<rs::queue_mic_user_list>("_channel_id: 5 _queue_mic { _uid: 7 _gender: man_type "
                                      "_channel_manage_level: manage_level_ow _calias: 'a' "
                                      "_vyid: 70 _noble_level: duke_lvl _anchor_type: 2 } _queue_mic { _uid: 8 }"));
  ASSERT_EQ(queue->record.count, 2);
  const QueueMicUser_s& first = queue->record.queue_mic[0];
  EXPECT_EQ(first.uid, 7u);
  EXPECT_EQ(first.gender, 1u);
  EXPECT_EQ(first.channel_manage_level, 6u);
  EXPECT_STREQ(first.calias, "a");
  EXPECT_EQ(first.vyid, 70u);
  // Two different enums, manage_level_ow and duke_lvl, both have the number 6 here, so this line
  // and the one for channel_manage_level expect the same value.
  EXPECT_EQ(first.noble_level, 6u);
  EXPECT_EQ(first.anchor_type, 2u);
  EXPECT_EQ(queue->record.queue_mic[1].uid, 8u);

  const auto team = Listed(
      &MakeSupportTeams, Parsed<rs::supporting_team_list>("_ancher_uid: 8 _supporting_team_list { _user_id: 7 _calias: "
                                                          "'fan' _intimate_level: 2 _intimate_value: 30 }"));
  ASSERT_EQ(team->record.count, 1);
  EXPECT_EQ(team->record.supporting_team_list[0].user_id, 7u);
  EXPECT_STREQ(team->record.supporting_team_list[0].calias, "fan");
  EXPECT_EQ(team->record.supporting_team_list[0].intimate_value, 30u);

  const auto online =
      Listed(&MakeOnlineUsers,
             Parsed<rs::online_user_info>("_channel_id: 5 _index: 40 _online_count: 2 _all_online_count: 9 "
                                          "_online_user_info { _uid: 7 _calias: 'x' "
                                          "_platform_type: platform_pc _vyid: 70 } _online_user_info { _uid: 8 }"));
  ASSERT_EQ(online->record.count, 2);
  EXPECT_EQ(online->record.all_online_count, 9u);
  // An element of the list must match, byte for byte, the record that MakeUserInfo builds from the
  // same message, so the user in a list and the single user may not drift apart.
  EXPECT_EQ(BytesOf(online->record.online_user_info[0]),
            BytesOf(MakeUserInfo(Parsed<rs::user_info>("_uid: 7 _calias: 'x' _platform_type: platform_pc _vyid: 70"))));
  EXPECT_EQ(online->record.online_user_info[1].uid, 8u);

  // 300 elements go past what one byte can count; a count cut to 8 bits would read 44. Each id
  // equals its index, so the last element must have the id 299.
  std::string effects;
  for (int i = 0; i < 300; ++i) effects += " _gift_effects { _id: " + std::to_string(i) + " _effectname: 'e' }";
  const auto conf = Listed(&MakeGlobalGiftConf, Parsed<rs::global_gift_conf_response>("_uid: 7" + effects));
  ASSERT_EQ(conf->record.gift_effects_count, 300) << "no count is capped";
  EXPECT_EQ(conf->record.gift_effects[299].id, 299u);
  EXPECT_EQ(conf->record.gift_orderes_count, 0);
  EXPECT_EQ(vytest::Value(conf->record.gift_orderes), nullptr);
}

TEST(RoomAnswerRecords, GiftInformationHoldsTheListsOfEachGift) {
  // The two gifts fill opposite lists: the first has groups and no effects, the second effects and
  // no groups. A list carried over from one gift to the next would show up as a pointer that is
  // not null.
  const auto info = Listed(&MakeGlobalGiftInfo,
                           Parsed<rs::global_gift_info_response>("_uid: 7 _channel_id: 5 _gift_info { _id: 1 _vymoney: "
                                                                 "2.5 _group: [4, 3] _name: 'rose' _selectpic: 's' } "
                                                                 "_gift_info { _id: 2 _effect: [9] }"));
  ASSERT_EQ(info->record.count, 2);
  const GlobalGiftInfo_s& rose = info->record.gift_info[0];
  EXPECT_EQ(rose.vymoney, 2.5);
  // These numbers are read after the second gift was filled too. Whatever holds the lists must
  // therefore not move the first gift's numbers while later ones are added.
  EXPECT_EQ(Elements(rose.group, rose.group_count), (std::vector<uint32_t>{4, 3}));
  EXPECT_EQ(rose.effect_count, 0);
  EXPECT_EQ(rose.effect, nullptr);
  EXPECT_STREQ(rose.name, "rose");
  EXPECT_STREQ(rose.selectpic, "s");
  const GlobalGiftInfo_s& second = info->record.gift_info[1];
  EXPECT_EQ(second.group, nullptr);
  EXPECT_EQ(Elements(second.effect, second.effect_count), (std::vector<uint32_t>{9}));
}

TEST(RoomAnswerRecords, AmusementTaskBlocksAreZeroWhenAbsent) {
  // The text serves twice, as a message of its own and nested in the heart answer, so both ways
  // can be compared.
  const std::string task =
      "_uid: 7 _time: 9 _amusement_level: 1 _amusement_value: 2 _amusement_task_level: 4 "
      "_amusement_current_task_step: 2 _amusement_current_task_number: 5 _flower: 6 _heart: 7 "
      "_current_level_start_value: 8 _next_level_start_value: 10";
  const auto alone = MakeAmusementTask(Parsed<rs::amusement_task>(task));
  EXPECT_EQ(alone.amusement_task_level, 4u);
  EXPECT_EQ(alone.amusement_current_task_step, 2u);
  // The braces list the values in record order: level 4 stands before step 2 and number 5, just as
  // the two checks above read them by name.
  EXPECT_EQ(BytesOf(alone), BytesOf(GetAmusementTaskResponse_s{7, 9, 1, 2, 4, 2, 5, 6, 7, 8, 10}));

  const auto heart = MakeHeartAnswer(Parsed<rs::click_heart_response>("_user_id: 7 _rank: 3 _task { " + task + " }"));
  EXPECT_EQ(heart.rank, 3u);
  // The nested block must equal the one made alone, down to the last byte.
  EXPECT_EQ(BytesOf(heart.task), BytesOf(alone));

  // This answer has no _task, so its block must be all zero while the fields beside it are still
  // filled.
  const auto flower =
      MakeFlowerAnswer(Parsed<rs::send_flower_response>("_user_id: 7 _anchor_id: 8 _amusement_inc_value: 5"));
  EXPECT_EQ(flower.user_id, 7u);
  EXPECT_EQ(flower.anchor_id, 8u);
  EXPECT_EQ(flower.amusement_inc_value, 5u);
  EXPECT_EQ(BytesOf(flower.task), BytesOf(GetAmusementTaskResponse_s{}));
}

TEST(RoomAnswerRecords, RedPacketListsAlwaysHandOverAnArray) {
  // The message claims a count of 20 but has no pack_fortunes; the record counts the elements that
  // are there, 0, and its pointer is still not null.
  const auto lucky =
      Listed(&MakeLuckyList,
             Parsed<rp::GetRedPackFortuneListResponse>(
                 "result { code: 0 msg: 'ok' } user_id: 7 pack_id: 'p1' total_money: 9.5 total_num: 3 count: 20"));
  EXPECT_EQ(lucky->record.count, 0);
  EXPECT_NE(lucky->record.pack_fortunes, nullptr);
  EXPECT_STREQ(lucky->record.pack_id, "p1");
  EXPECT_EQ(vytest::Value(lucky->record.total_money), 9.5);
  EXPECT_STREQ(lucky->record.result.text, "ok");

  const auto packs =
      Listed(&MakeRedPackList,
             Parsed<rp::GetChannelRedPackListResponse>(
                 "result { code: 0 msg: 'ok' } user_id: 7 channel_id: 5 count: 9 "
                 "red_packs { sender { user_id: 1 nickname: 'rich' amusement_level: 7 } pack_id: 'a' send_time: 3 "
                 "wishing: 'luck' status: 1 } "
                 "red_packs { sender { user_id: 2 } pack_id: 'b' send_time: 4 wishing: '' status: 2 }"));
  ASSERT_EQ(packs->record.count, 2) << "the message's own count is not carried";
  EXPECT_EQ(packs->record.red_packs[0].sender.user_id, 1u);
  EXPECT_STREQ(packs->record.red_packs[0].sender.nickname, "rich");
  EXPECT_EQ(packs->record.red_packs[0].sender.amusement_level, 7u);
  EXPECT_STREQ(packs->record.red_packs[0].wishing, "luck");
  EXPECT_STREQ(packs->record.red_packs[1].pack_id, "b");
  EXPECT_EQ(packs->record.red_packs[1].status, 2u);

  const auto fortunes = Listed(
      &MakeLuckyList, Parsed<rp::GetRedPackFortuneListResponse>(
                          "result { code: 0 msg: '" + std::string(200, 'm') +
                          "' } user_id: 7 pack_id: 'p1' "
                          "pack_fortunes { receiver { user_id: 3 } receive_time: 5 money: 0.25 best_flag: true }"));
  ASSERT_EQ(fortunes->record.count, 1);
  EXPECT_EQ(fortunes->record.pack_fortunes[0].receiver.user_id, 3u);
  EXPECT_EQ(vytest::Value(fortunes->record.pack_fortunes[0].money), 0.25);
  EXPECT_EQ(fortunes->record.pack_fortunes[0].best_flag, 1);
  // The status text of the result is cut like the other texts: 127 of 200 characters stay.
  EXPECT_EQ(std::string(fortunes->record.result.text), std::string(127, 'm'));

  // This answer consists of the result alone, so the maker returns a Result_t and no list needs to
  // be kept alive.
  const Result_t sent = MakeSendRedPackAnswer(Parsed<rp::SendRedPackResponse>("result { code: 0 msg: 'ok' }"));
  EXPECT_EQ(sent.code, 0);
  EXPECT_STREQ(sent.text, "ok");
}

}  // namespace
