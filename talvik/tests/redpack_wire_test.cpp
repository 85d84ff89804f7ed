// Golden bytes of the red-packet schema: requests go out with every field the client
// fills, amounts travel as 8-byte doubles, and an answer or push is accepted only when
// every packet, user and share inside it is complete.

#include <gtest/gtest.h>

#include <cstring>

#include "redpack.pb.h"
#include "wire_cases.h"

namespace {

namespace rps = rpsProtocol;
using wiretest::AcceptCase;
using wiretest::GoldenCase;

TEST(RedpackWire, MessagesGoOutInNumberOrder) {
  const GoldenCase cases[] = {
      // An empty wish is still written: the send request carries all nine fields.
      {rps::SendRedPackRequest::default_instance(),
       "sender: 1 sender_vy: 2 receivers: 'a' receiver_type: 1 rule_id: 3 total_money: 0.01 total_num: 5 "
       "source: 6 wishing: ''",
       "08 01 10 02 1A 01 61 20 01 28 03 31 7B 14 AE 47 E1 7A 84 3F 38 05 40 06 4A 00"},
      {rps::GetChannelRedPackListRequest::default_instance(), "user_id: 1 channel_id: 2 from_position: 0 count: 20",
       "08 01 10 02 18 00 20 14"},
      {rps::OpenRedPackResponse::default_instance(),
       "result { code: 0 msg: '' } user_id: 1 pack_id: 'p' money: 0.5 time: 9",
       "0A 04 08 00 12 00 10 01 1A 01 70 21 00 00 00 00 00 00 E0 3F 28 09"},
      {rps::SendRedPackNotify::default_instance(),
       "red_pack { sender { user_id: 1 } pack_id: 'p' send_time: 2 wishing: 'w' status: 0 } "
       "is_notify_all_channel: true total_money: 0.01",
       "0A 0E 0A 02 08 01 12 01 70 18 02 22 01 77 28 00 10 01 19 7B 14 AE 47 E1 7A 84 3F"},
      {rps::OpenRedPackNotify::default_instance(),
       "sender { user_id: 1 } best_fortunes { receiver { user_id: 2 } receive_time: 3 money: 0.01 best_flag: true }",
       "0A 02 08 01 12 11 0A 02 08 02 10 03 19 7B 14 AE 47 E1 7A 84 3F 20 01"},
      {rps::PackUser::default_instance(),
       "user_id: 1 user_vy: 2 nickname: 'n' avatar_id: 'a' gender: 1 cute_vy: 3 noble_level: 4 vip_level: 5 "
       "amusement_level: 6",
       "08 01 10 02 1A 01 6E 22 01 61 28 01 30 03 38 04 40 05 48 06"},
  };
  for (const auto& c : cases) wiretest::expectGolden(c);
}

TEST(RedpackWire, OnlyCompleteMessagesAreAccepted) {
  const AcceptCase cases[] = {
      {rps::PackUser::default_instance(), "08 01", true},
      {rps::PackUser::default_instance(), "", false},
      {rps::PackUser::default_instance(), "10 02 1A 01 6E", false},
      // The answer of a send with an empty body has no result.
      {rps::SendRedPackResponse::default_instance(), "", false},
      {rps::SendRedPackResponse::default_instance(), "0A 02 08 00", false},
      {rps::SendRedPackResponse::default_instance(), "0A 04 08 00 12 00", true},
      // A received send request is complete without its wish, not without its source.
      {rps::SendRedPackRequest::default_instance(),
       "08 01 10 02 1A 01 61 20 01 28 03 31 7B 14 AE 47 E1 7A 84 3F 38 05 40 06", true},
      {rps::SendRedPackRequest::default_instance(),
       "08 01 10 02 1A 01 61 20 01 28 03 31 7B 14 AE 47 E1 7A 84 3F 38 05 4A 00", false},
      // A packet without status, or whose sender has no user id, sinks the push or answer that carries it.
      {rps::SendRedPackNotify::default_instance(), "0A 0E 0A 02 08 01 12 01 70 18 02 22 01 77 28 00", true},
      {rps::SendRedPackNotify::default_instance(), "0A 0C 0A 02 08 01 12 01 70 18 02 22 01 77", false},
      {rps::SendRedPackNotify::default_instance(), "0A 0E 0A 02 10 01 12 01 70 18 02 22 01 77 28 00", false},
      {rps::GetChannelRedPackListResponse::default_instance(), "0A 04 08 00 12 00 10 01 18 02", true},
      {rps::GetChannelRedPackListResponse::default_instance(),
       "0A 04 08 00 12 00 10 01 18 02 32 0E 0A 02 08 01 12 01 70 18 02 22 01 77 28 00", true},
      {rps::GetChannelRedPackListResponse::default_instance(),
       "0A 04 08 00 12 00 10 01 18 02 32 0C 0A 02 08 01 12 01 70 18 02 22 01 77", false},
      // Lists may be empty; each share needs a receiver with a user id.
      {rps::OpenRedPackNotify::default_instance(), "0A 02 08 01", true},
      {rps::OpenRedPackNotify::default_instance(), "0A 02 08 01 12 0F 0A 00 10 03 19 7B 14 AE 47 E1 7A 84 3F 20 01",
       false},
      {rps::GetRedPackFortuneListResponse::default_instance(), "0A 04 08 00 12 00 10 01 1A 01 70", true},
      {rps::GetRedPackFortuneListResponse::default_instance(), "0A 04 08 00 12 00 10 01", false},
  };
  for (const auto& c : cases) wiretest::expectAccept(c);
}

TEST(RedpackWire, StringsCarryRawBytes) {
  // Not UTF-8, with a zero byte inside: the whole length is kept both ways.
  const std::string raw(
      "\xFF\xFE\x00"
      "a",
      4);
  rps::SnatchRedPackRequest snatch;
  snatch.set_user_id(1);
  snatch.set_pack_id(raw);
  EXPECT_EQ(wiretest::wireHex(snatch), "08 01 12 04 FF FE 00 61");

  rps::SnatchRedPackRequest back;
  ASSERT_TRUE(back.ParseFromString(wiretest::fromHex("08 01 12 04 FF FE 00 61")));
  EXPECT_EQ(back.pack_id(), raw);
}

TEST(RedpackWire, AmountsSurviveBitForBit) {
  for (const double amount : {0.01, 0.1 + 0.2, 99999.99, 1e-300, -0.0}) {
    rps::SendRedPackNotify notify;
    notify.set_total_money(amount);
    rps::SendRedPackNotify back;
    ASSERT_TRUE(back.ParsePartialFromString(notify.SerializePartialAsString())) << amount;
    const double received = back.total_money();
    EXPECT_EQ(std::memcmp(&amount, &received, sizeof amount), 0) << amount;
  }
}

}  // namespace
