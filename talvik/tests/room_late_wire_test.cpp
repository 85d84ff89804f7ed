// Golden bytes of the room messages for entry, freezes, notices, configuration, link mic
// and live state: the wire order of fields declared out of number order, the required
// check on receipt, undeclared enumeration values and field numbers, and bodies that
// carry nothing at all.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/unknown_field_set.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "proto/decode_body.h"
#include "roomserver.pb.h"
#include "wire_bytes.h"

namespace {

using google::protobuf::Message;
using wiretest::fromHex;
using wiretest::wireHex;

// Builds an empty message of the prototype's type and fills it with a full parse, which includes
// the required check. The failure report is non-fatal, so a refused body still returns a message
// and the caller's comparisons run on whatever was read.
std::unique_ptr<Message> parsedAs(const Message& prototype, const std::string& hex) {
  std::unique_ptr<Message> message(prototype.New());
  EXPECT_TRUE(message->ParseFromString(fromHex(hex))) << prototype.GetTypeName() << ": " << hex;
  return message;
}

// One message built through its setters and the exact bytes it must serialize to. The builder is a
// std::function so that plain functions and instances of the linkNotice template fit in one table.
struct BuiltCase {
  const char* what;
  std::function<std::unique_ptr<Message>()> build;
  const char* hex;
};

std::unique_ptr<Message> frozenUser() {
  auto m = std::make_unique<roomserver::frozen_user>();
  m->set__uid(1);
  m->set__operator_uid(2);
  // 300 takes two varint bytes: its low seven bits, 0x2C, with the continuation bit give AC, and
  // 300 >> 7 gives 02. The tag is 28, field 5 as a varint, so it follows the text of field 3 (tag
  // 1A).
  m->set__duration(300);
  m->set__reason("ab");
  return m;
}

std::unique_ptr<Message> frozenChannel() {
  auto m = std::make_unique<roomserver::frozen_channel>();
  m->set__channelid(1);
  m->set__operator_uid(2);
  m->set__duration(300);
  m->set__reason("ab");
  return m;
}

std::unique_ptr<Message> userSignVip() {
  auto m = std::make_unique<roomserver::user_sign_vip>();
  m->set__uid(7);
  m->set__vip_level(2);
  // Experience is field 6 (30 64), so it goes out last although it is set before the times in
  // fields 3 and 4.
  m->set__vip_experience(100);
  m->set__start_time(10);
  m->set__end_time(20);
  m->set__vip_type(roomserver::vip_year);
  return m;
}

// The two link notices share their layout: field 4 is declared after 5 and 6.
template <typename Notice>
std::unique_ptr<Message> linkNotice() {
  auto m = std::make_unique<Notice>();
  m->set__channelid(1);
  m->set__anchorid(2);
  m->set__userid(3);
  m->set__user_vyid(5);
  m->set__user_calias("n");
  // This is field 4 (22 01 68): set last here, yet written ahead of the id in field 5 and the text
  // in field 6.
  m->set__user_header_id("h");
  return m;
}

// Checks both directions for each row: the built message must give the golden bytes, and those
// bytes must read back into a message that serializes the same. The order of the setter calls has
// no effect on the output.
TEST(RoomLateWire, FieldsDeclaredOutOfNumberOrderGoOutInNumberOrder) {
  const BuiltCase cases[] = {
      {"frozen_user", frozenUser, "08 01 10 02 1A 02 61 62 28 AC 02"},
      {"frozen_channel", frozenChannel, "08 01 10 02 1A 02 61 62 28 AC 02"},
      {"user_sign_vip", userSignVip, "08 07 10 02 18 0A 20 14 28 04 30 64"},
      {"mp_link_user_notify", linkNotice<roomserver::mp_link_user_notify>, "08 01 10 02 18 03 22 01 68 28 05 32 01 6E"},
      {"mp_link_anchor_notify", linkNotice<roomserver::mp_link_anchor_notify>,
       "08 01 10 02 18 03 22 01 68 28 05 32 01 6E"},
  };
  for (const auto& c : cases) {
    const auto built = c.build();
    EXPECT_EQ(wireHex(*built), c.hex) << c.what;
    const auto back = parsedAs(*built, c.hex);
    EXPECT_EQ(wireHex(*back), wireHex(*built)) << c.what;
  }
}

TEST(RoomLateWire, FieldsAreAcceptedInAnyOrder) {
  // Declaration order (1, 2, 5, 3) and reversed order read as the number-ordered bytes do.
  const char* orders[] = {"08 01 10 02 28 AC 02 1A 02 61 62", "1A 02 61 62 28 AC 02 10 02 08 01"};
  for (const char* hex : orders) {
    EXPECT_EQ(wireHex(*parsedAs(roomserver::frozen_user::default_instance(), hex)), wireHex(*frozenUser())) << hex;
  }
}

// One body and whether a full decode accepts it. The prototype can be a reference because
// default_instance() returns an object with static lifetime.
struct RequiredCase {
  const char* what;
  const Message& prototype;
  const char* hex;
  bool parses;
};

TEST(RoomLateWire, MissingRequiredFieldFailsTheWholeMessage) {
  // Required means present, not non-empty: 0A 00 is a present text of length zero and passes. An
  // undeclared title such as 28 08 is set aside as an unknown field, so the title counts as
  // missing. The check also descends into submessages that are present: 0A 02 10 03 holds a heart
  // with only its field 2, and one incomplete list entry refuses the whole body. An absent
  // optional submessage or an empty list needs nothing.
  const RequiredCase cases[] = {
      {"entry answer without channel, errno set", roomserver::enter_info_resp::default_instance(), "08 01 20 05",
       false},
      {"entry answer complete", roomserver::enter_info_resp::default_instance(), "08 01 10 02 20 05", true},
      {"channel freeze without operator", roomserver::frozen_channel::default_instance(), "08 01 28 05", false},
      {"set noble without title", roomserver::set_noble::default_instance(), "08 01 20 09", false},
      {"set noble with king", roomserver::set_noble::default_instance(), "08 01 20 09 28 07", true},
      {"set noble with undeclared title 8", roomserver::set_noble::default_instance(), "08 01 20 09 28 08", false},
      {"renew noble with undeclared title 9", roomserver::renew_noble::default_instance(), "08 01 20 09 28 09", false},
      {"heart push without heart", roomserver::click_heart_notify::default_instance(), "10 05", false},
      {"heart push whose heart lacks its user", roomserver::click_heart_notify::default_instance(), "0A 02 10 03",
       false},
      {"heart push complete", roomserver::click_heart_notify::default_instance(), "0A 02 08 03", true},
      {"heart answer without task", roomserver::click_heart_response::default_instance(), "08 01", true},
      {"heart answer whose task lacks its user", roomserver::click_heart_response::default_instance(),
       "08 01 4A 02 10 03", false},
      {"mic push whose queue user lacks its id", roomserver::notify_control_mic::default_instance(),
       "08 01 3A 02 08 05 3A 02 10 01", false},
      {"mic push with an empty queue", roomserver::notify_control_mic::default_instance(), "08 01", true},
      {"VIP list whose second entry lacks its user", roomserver::vip_top_user_list::default_instance(),
       "08 01 12 02 08 01 12 02 10 01", false},
      {"car configuration with empty text", roomserver::global_car_config::default_instance(), "0A 00", true},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Message> message(c.prototype.New());
    EXPECT_EQ(vyproto::DecodeBody(*message, fromHex(c.hex)), c.parses) << c.what;
    // A failure is the required check, never unreadable bytes.
    EXPECT_TRUE(message->ParsePartialFromString(fromHex(c.hex))) << c.what;
  }
}

struct UndeclaredEnumCase {
  const Message& prototype;
  const char* field;
  const char* hex;
  int reads;              // the first value the enumeration declares
  uint64_t kept;          // the number kept among the unknown fields
  const char* rewritten;  // unknown fields go out after the known ones
};

// In each row one enumeration field carries a number its type does not declare. In enter_info, 18
// 00 puts 0 in _cmd: the field stays unset and reads platform_web, the 0 is kept under number 3,
// and rewriting moves 18 00 behind 20 00.
TEST(RoomLateWire, UndeclaredEnumValueLeavesOptionalFieldUnsetAndIsKept) {
  const UndeclaredEnumCase cases[] = {
      {roomserver::user_close_resp::default_instance(), "_close_type_", "08 01 20 07", roomserver::close_default, 7,
       "08 01 20 07"},
      {roomserver::enter_info::default_instance(), "_cmd", "08 01 10 02 18 00 20 00", roomserver::platform_web, 0,
       "08 01 10 02 20 00 18 00"},
      {roomserver::notify_control_mic::default_instance(), "_type", "08 01 28 09 30 01", roomserver::video_mode, 9,
       "08 01 30 01 28 09"},
      {roomserver::user_sign_vip::default_instance(), "_vip_type", "08 01 28 00 30 05", roomserver::vip_month, 0,
       "08 01 30 05 28 00"},
      {roomserver::set_user_base_info::default_instance(), "_gerder", "08 01 18 02", roomserver::woman_type, 2,
       "08 01 18 02"},
      {roomserver::vip_top_user::default_instance(), "_noble_level", "08 01 20 09 28 03", roomserver::null_lvl, 9,
       "08 01 28 03 20 09"},
  };
  for (const auto& c : cases) {
    const auto message = parsedAs(c.prototype, c.hex);
    const auto* field = message->GetDescriptor()->FindFieldByName(c.field);
    // A name the schema does not have yields null, which the reflection calls below cannot take.
    // The ASSERT ends the whole test, not just this row.
    ASSERT_NE(field, nullptr) << c.field;
    const auto* reflection = message->GetReflection();
    EXPECT_FALSE(reflection->HasField(*message, field)) << c.field;
    EXPECT_EQ(reflection->GetEnumValue(*message, field), c.reads) << c.field;
    const auto& unknown = reflection->GetUnknownFields(*message);
    ASSERT_EQ(unknown.field_count(), 1) << c.field;
    EXPECT_EQ(unknown.field(0).number(), field->number()) << c.field;
    EXPECT_EQ(unknown.field(0).varint(), c.kept) << c.field;
    EXPECT_EQ(wireHex(*message), c.rewritten) << c.field;
  }
}

TEST(RoomLateWire, UndeclaredFieldNumberIsKeptAndWrittenAfterKnownFields) {
  // Number 5 is the undeclared one here and 9 is a known field: 28 05 arrives before 48 01 and
  // goes out after it.
  const auto result = parsedAs(roomserver::mp_link_result_notify::default_instance(), "08 01 28 05 48 01");
  EXPECT_EQ(result->GetReflection()->GetUnknownFields(*result).field_count(), 1);
  EXPECT_EQ(wireHex(*result), "08 01 48 01 28 05");
}

// A packed run has tag 12 (field 2, length-delimited), a single value tag 10 (field 2, varint).
// The parser takes either form for a repeated number and appends, so the run 05 06 07 and the
// later run 08, split by field 3, join into one list in arrival order.
TEST(RoomLateWire, RepeatedIdsAreReadPackedOrNotAndWrittenUnpacked) {
  roomserver::channel_limit_user_list limits;
  ASSERT_TRUE(limits.ParseFromString(fromHex("08 01 12 03 05 06 07 18 09 12 01 08")));
  EXPECT_EQ(std::vector<uint64_t>(limits._limit_msg_u().begin(), limits._limit_msg_u().end()),
            (std::vector<uint64_t>{5, 6, 7, 8}));
  EXPECT_EQ(limits._limit_voice_u_size(), 1);
  EXPECT_EQ(wireHex(limits), "08 01 10 05 10 06 10 07 10 08 18 09");

  roomserver::live_anchor_resp live;
  ASSERT_TRUE(live.ParseFromString(fromHex("08 01")));
  EXPECT_EQ(live._anchor_id_list_size(), 0) << "no anchor is live";
}

// Index of the first message of this half of the room schema in its file.
int firstLateMessage(const google::protobuf::FileDescriptor& file) {
  for (int i = 0; i < file.message_type_count(); ++i) {
    if (file.message_type(i)->name() == "user_close_resp") return i;
  }
  return file.message_type_count();
}

// Walks the top-level messages from user_close_resp to the end of the schema file, gives each an
// empty body and collects the names that count as initialized. Comparing sets fails in both
// directions: when a listed message gains a required field, and when an unlisted one has none.
TEST(RoomLateWire, OnlyMessagesWithoutRequiredFieldsParseFromAnEmptyBody) {
  const std::set<std::string> expected = {"set_channel_notify_config",
                                          "bind_channel_shortId",
                                          "unbind_channel_shortId",
                                          "shortId_notify",
                                          "mp_start_live_req",
                                          "mp_start_live_resp",
                                          "mp_start_live_notify",
                                          "mp_stop_live_req",
                                          "mp_stop_live_resp",
                                          "mp_stop_live_notify",
                                          "mp_link_user_req",
                                          "mp_link_user_resp",
                                          "mp_link_user_notify",
                                          "mp_link_anchor_req",
                                          "mp_link_anchor_resp",
                                          "mp_link_anchor_notify",
                                          "mp_reject_link_req",
                                          "mp_reject_link_resp",
                                          "mp_accept_link_req",
                                          "mp_accept_link_resp",
                                          "mp_link_result_notify",
                                          "mp_cancel_link_req",
                                          "mp_cancel_link_resp",
                                          "mp_cancel_link_notify",
                                          "mp_live_state_req",
                                          "mp_live_state_info_resp",
                                          "mp_live_statistics_info_req",
                                          "mp_live_statistics_info_resp",
                                          "anchor_heartbeat"};
  const auto& file = *roomserver::user_close_resp::descriptor()->file();
  std::set<std::string> parsed;
  for (int i = firstLateMessage(file); i < file.message_type_count(); ++i) {
    // The factory owns the prototype, so only the object made by New() goes into the unique_ptr.
    const auto& prototype = *google::protobuf::MessageFactory::generated_factory()->GetPrototype(file.message_type(i));
    std::unique_ptr<Message> message(prototype.New());
    // The same check as a full parse, without a log line per refused message.
    ASSERT_TRUE(message->ParsePartialFromString(""));
    // With nothing read, a message is initialized only if it declares no required field itself;
    // required fields inside absent submessages do not count.
    if (message->IsInitialized()) parsed.insert(prototype.GetDescriptor()->name());
  }
  EXPECT_EQ(parsed, expected);

  roomserver::mp_live_state_info_resp state;
  ASSERT_TRUE(state.ParseFromString(""));
  EXPECT_FALSE(state._islink());
  EXPECT_EQ(state._linkid(), 0u);
  EXPECT_TRUE(state.ParseFromString(fromHex("18 02"))) << "any non-zero varint is true";
  EXPECT_TRUE(state._islink());
  // 08 announces a varint in field 1, but the body ends before its first byte, so decoding fails
  // while reading and not at the required check.
  EXPECT_FALSE(vyproto::DecodeBody(state, fromHex("08"))) << "a cut varint is not a message";
}

}  // namespace
