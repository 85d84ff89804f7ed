// Golden bytes of the room messages of channels, users, anchors, rankings, gifts,
// accounts, the microphone queue and tasks: what the room server and the client
// must agree on byte for byte, and what makes a received body unreadable.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "proto/decode_body.h"
#include "roomserver.pb.h"
#include "wire_bytes.h"

namespace {

using google::protobuf::Message;
using wiretest::fromHex;
using wiretest::toHex;
using wiretest::wireHex;

// A fresh, empty message of the room schema, by its name in the schema.
std::unique_ptr<Message> roomMessage(const std::string& name) {
  // The schema name gets its package prefix here, so "cmd_req" is looked up as
  // "roomserver.cmd_req". The generated pool knows only schemas whose generated code is linked
  // into the test binary.
  const auto* type = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName("roomserver." + name);
  // A misspelt name ends as a null pointer, which the table-driven tests turn into a failure
  // naming the message instead of handing a null descriptor to the factory.
  if (!type) return nullptr;
  // The prototype belongs to the factory and must not be deleted or changed; New() gives a
  // separate empty object of the same type, and that one is the caller's.
  return std::unique_ptr<Message>(google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
}

// Field numbers of a message's unknown-field set, in the order they were read.
std::vector<int> unknownNumbers(const Message& message) {
  // Unknown fields hold what the parser could not store in a declared field: an undeclared number,
  // a wire type that does not fit, or a value outside a closed enumeration. A number appears once
  // for each occurrence, so it may repeat.
  const auto& unknown = message.GetReflection()->GetUnknownFields(message);
  std::vector<int> numbers;
  for (int i = 0; i < unknown.field_count(); ++i) numbers.push_back(unknown.field(i).number());
  return numbers;
}

// The hex text is used twice: it is compared with the wireHex output as a string, so spacing and
// upper case count, and it is parsed as input on the way back.
struct BuiltCase {
  const char* what;
  std::function<std::unique_ptr<Message>()> build;
  const char* hex;
};

// Moves a concrete message to the heap behind the base class. The lambdas build different types,
// and this common return type lets them all fit the one std::function in BuiltCase.
template <typename T>
std::unique_ptr<Message> own(T message) {
  return std::make_unique<T>(std::move(message));
}

// Each message is built with setters, compared with its golden bytes, then parsed back from those
// bytes. A key is the field number times 8 plus the wire type (0 varint, 1 eight bytes, 2
// length-delimited, 5 four bytes), so 08 is field 1 as a varint and 12 is field 2 with a length.
// Changing a number or a type in the schema changes these keys and breaks peers that use the old
// ones.
TEST(RoomWire, FieldsGoOutInNumberOrderWithTheirKeys) {
  const BuiltCase cases[] = {
      {"field 3 declared before field 2 is still written after it",
       [] {
         // The setters run in the order 1, 3, 2 on purpose: neither the order of calls nor that of
         // declaration may reach the wire. The text "a" becomes 12 01 61, which is key, length and
         // byte.
         roomserver::channel_master_info m;
         m.set__channel_id(1);
         m.set__short_id(2);
         m.set__channel_set_msg("a");
         return own(m);
       },
       "08 01 12 01 61 18 02"},
      {"field 21 of the anchor card takes a two-byte key",
       [] {
         // The key is 21 * 8 = 168, which does not fit in the seven bits of one varint byte. 168
         // is 1 * 128 + 40, so it goes out as 28 with the continuation bit, A8, followed by 01.
         roomserver::anchor_info m;
         m.set__user_id(1);
         m.set__vyid(7);
         return own(m);
       },
       "08 01 A8 01 07"},
      {"fields 16 to 19 of the user card take two-byte keys, field 15 one",
       [] {
         // Field 15 has the last one-byte key, 15 * 8 = 120 = 78. Field 16 gives 128, the first
         // value that needs a second byte, hence 80 01.
         roomserver::user_info m;
         m.set__uid(5);
         m.set__channel_id(9);
         m.set__government_level(1);
         m.set__vyid(2);
         m.set__car_type_id(3);
         m.set__login_type(roomserver::guest_login);
         return own(m);
       },
       "08 05 78 09 80 01 01 88 01 02 90 01 03 98 01 01"},
      {"flower fields declared 2, 1, ..., 13, 9 go out 1, 2, ..., 9, 13",
       [] {
         // Field 9 has key 48 and field 13 has key 68, so the time 9 is written before the flower
         // type 4 although the schema declares them the other way round.
         roomserver::amusement_task_flower m;
         m.set__channel_id(2);
         m.set__uid(1);
         m.set__user_noble(roomserver::Lord_lvl);
         m.set__operator_uid(3);
         m.set__flower_count(5);
         m.set__flower_type(4);
         m.set__time(9);
         return own(m);
       },
       "08 01 10 02 18 03 40 05 48 09 60 01 68 04"},
      {"the heart request carries fields 1, 2, 3 and 11 only, a zero heart type included",
       [] {
         // The setter marks the field as present, and presence alone decides whether it is
         // written. Field 11 therefore goes out as 58 00; without the call those two bytes would
         // be absent.
         roomserver::amusement_task_heart m;
         m.set__channel_id(2);
         m.set__uid(1);
         m.set__operator_uid(3);
         m.set__heart_type(0);
         return own(m);
       },
       "08 01 10 02 18 03 58 00"},
      {"a negative microphone mode is a ten-byte varint; a bool takes two bytes",
       [] {
         // -1 travels as a 64-bit two's complement number. Split into groups of seven bits, 64
         // bits need ten bytes: nine times FF and a final 01 for the top bit.
         roomserver::mic_state_info m;
         m.set__channel_id(1);
         m.set__current_mic_mode(-1);
         m.set__current_link_mic_mode(true);
         return own(m);
       },
       "08 01 10 FF FF FF FF FF FF FF FF FF 01 18 01"},
      {"a gift price is a little-endian double",
       [] {
         // Key 21 is 4 * 8 + 1, field 4 with eight fixed bytes. The double 12.5 is
         // 4029000000000000 in hex, and the low byte goes first, so 29 40 stands at the end.
         roomserver::global_gift_info m;
         m.set__id(1);
         m.set__vymoney(12.5);
         return own(m);
       },
       "08 01 21 00 00 00 00 00 00 29 40"},
      {"a balance of 0.0 that is set is still written",
       [] {
         // Presence is kept apart from the value, so a balance of zero differs from no balance at
         // all. Key 09 is field 1 with eight fixed bytes, all zero here.
         roomserver::account_info m;
         m.set__remain(0.0);
         m.set__currency(1);
         return own(m);
       },
       "09 00 00 00 00 00 00 00 00 10 01"},
      {"the visit time is four little-endian bytes whatever its value",
       [] {
         // Key 2D is 5 * 8 + 5, field 5 with four fixed bytes. 1000 is 03E8 in hex and is written
         // low byte first as E8 03 00 00; a varint would take two bytes.
         roomserver::user_visit_record m;
         m.set__uid(1);
         m.set__channel_id(2);
         m.set__visit_time(1000);
         return own(m);
       },
       "08 01 10 02 2D E8 03 00 00"},
      {"a visit time of 0 set explicitly still takes five bytes",
       [] {
         // The flag is set to false explicitly and so costs two bytes, 18 00. The time keeps its
         // key and four bytes, because a fixed-width field does not shrink for small values.
         roomserver::user_visit_record m;
         m.set__uid(1);
         m.set__channel_id(2);
         m.set__visit_time(0);
         m.set__live_b(false);
         return own(m);
       },
       "08 01 10 02 18 00 2D 00 00 00 00"},
      {"gift ids go out one key per element",
       [] {
         // Both elements repeat key 18. The packed form would be 1A 02 03 07, one key and a
         // length, which a reader without support for packed fields could not take.
         roomserver::global_gift_info_request m;
         m.set__uid(1);
         m.set__channel_id(2);
         m.add__gift_id(3);
         m.add__gift_id(7);
         return own(m);
       },
       "08 01 10 02 18 03 18 07"},
      {"the free-voice start request writes its action even at 0",
       [] {
         roomserver::request_free_audio m;
         m.set__user_id(5);
         m.set__channel_id(9);
         m.set__action(0);
         return own(m);
       },
       "08 05 10 09 18 00"},
      {"going on the microphone in queue mode",
       [] {
         roomserver::control_mic m;
         m.set__uid(1);
         m.set__channel_id(2);
         m.set__type(roomserver::queue_mic_mode);
         m.set__action(2);
         m.set__serial_num(5);
         return own(m);
       },
       "08 01 10 02 18 03 20 02 28 05"},
      {"leaving a room writes empty names, zero numbers and close_default",
       [] {
         // An empty string that is set is written as its key and a length of zero, 12 00 and 32
         // 00. Dropping these setters as needless would shorten the message and change its bytes.
         roomserver::user_close m;
         m.set__operator_uid(7);
         m.set__operator_nick_name("");
         m.set__operator_vyid(0);
         m.set__channel_id(9);
         m.set__by_operator_uid(7);
         m.set__by_operator_nick_name("");
         m.set__by_operator_vyid(0);
         m.set__close_type_(roomserver::close_default);
         return own(m);
       },
       "08 07 12 00 18 00 20 09 28 07 32 00 38 00 40 00"},
      {"a generic query with only the user is two bytes",
       [] {
         roomserver::cmd_req m;
         m.set__uid(5);
         return own(m);
       },
       "08 05"},
      {"each union channel is one length-delimited field 2, in list order",
       [] {
         // Each element is serialised on its own and preceded by its length: the first holds only
         // a channel and takes two bytes, the second also has level 6 and takes four. The pointer
         // returned by the add call belongs to the list.
         roomserver::union_channel_list m;
         m.set__uid(1);
         m.add__union_channel_list()->set__channel_id(2);
         auto* second = m.add__union_channel_list();
         second->set__channel_id(3);
         second->set__channel_manage_level(roomserver::manage_level_ow);
         return own(m);
       },
       "08 01 12 02 08 02 12 04 08 03 18 06"},
      {"broadcast levels go out unpacked",
       [] {
         roomserver::channel_broadcast m;
         m.set__channel_id(1);
         m.add__channel_manage_level(roomserver::manage_level_vip);
         m.add__channel_manage_level(roomserver::manage_level_ma);
         return own(m);
       },
       "08 01 18 01 18 04"},
      {"both message-list ids go before any voice-list id",
       [] {
         // The voice id is added first, yet the message ids have field number 2 and the voice ids
         // number 3. Order of insertion counts only within one list, so 2 stays before 3.
         roomserver::user_hacker_user_list m;
         m.set__uid(1);
         m.add__hacker_voice_u(4);
         m.add__hacker_msg_u(2);
         m.add__hacker_msg_u(3);
         return own(m);
       },
       "08 01 10 02 10 03 18 04"},
  };
  for (const auto& c : cases) {
    const auto built = c.build();
    EXPECT_EQ(wireHex(*built), c.hex) << c.what;
    // Descriptor name() leaves out the package, which is what roomMessage expects, since it adds
    // the prefix itself.
    const auto back = roomMessage(built->GetDescriptor()->name());
    // ParseFromString also fails when a required field is missing, so every case has to set all
    // the required fields of its message.
    ASSERT_TRUE(back->ParseFromString(fromHex(c.hex))) << c.what;
    EXPECT_EQ(back->SerializeAsString(), built->SerializeAsString()) << c.what;
    // Unknown fields are written back too, so equal bytes alone would not show that the values
    // reached declared fields. An empty set does.
    EXPECT_TRUE(back->GetReflection()->GetUnknownFields(*back).empty()) << c.what;
  }
}

// Code that walks a message by descriptor index sees the fields in schema order, while
// serialisation sorts by number. Both orders are pinned here, so a schema tidied into number order
// fails even though its bytes stay the same.
TEST(RoomWire, DeclarationOrderIsTheDescriptorOrderNotTheWireOrder) {
  struct OrderCase {
    const char* message;
    std::vector<int> declared;
    const char* shuffledHex;
    const char* wireHexOut;
  };
  // Each shuffled body lists its fields in descending number order. For the first, 18 02, 12 01 61
  // and 08 01 are read as fields 3, 2 and 1 and written again as 1, 2 and 3.
  const OrderCase cases[] = {
      {"channel_master_info", {1, 3, 2}, "18 02 12 01 61 08 01", "08 01 12 01 61 18 02"},
      {"amusement_task_flower",
       {2, 1, 4, 5, 10, 11, 12, 3, 6, 7, 8, 13, 9},
       "68 04 48 09 18 03 10 02 08 01",
       "08 01 10 02 18 03 48 09 68 04"},
      {"amusement_task_heart",
       {2, 1, 4, 5, 9, 10, 3, 6, 7, 11, 8},
       "58 00 40 07 10 02 08 01",
       "08 01 10 02 40 07 58 00"},
  };
  for (const auto& c : cases) {
    const auto message = roomMessage(c.message);
    ASSERT_TRUE(message) << c.message;
    std::vector<int> declared;
    // The index passed to field(i) is the position in the schema, not the field number; for
    // channel_master_info index 1 yields number 3.
    for (int i = 0; i < message->GetDescriptor()->field_count(); ++i)
      declared.push_back(message->GetDescriptor()->field(i)->number());
    EXPECT_EQ(declared, c.declared) << c.message;
    ASSERT_TRUE(message->ParseFromString(fromHex(c.shuffledHex))) << c.message;
    EXPECT_EQ(wireHex(*message), c.wireHexOut) << c.message;
  }
}

// Every body is well formed at the wire level, so where parsing is refused the cause is a required
// field that is absent, at the top or inside a nested element.
TEST(RoomWire, MissingRequiredFieldMakesTheBodyUnreadable) {
  struct ParseCase {
    const char* message;
    const char* hex;
    bool parses;
    const char* what;
  };
  // The pair 12 00 is a list element of length zero: it exists, so its own required fields are
  // checked and fail. With no element there is nothing to check and the list passes. In the
  // account reply, 12 0B is a balance of eleven bytes with amount and currency, while 12 09 has
  // room for the amount alone, so the whole reply is refused.
  const ParseCase cases[] = {
      {"online_user_count", "10 03", false, "no channel"},
      {"online_user_count", "08 01", true, "channel alone"},
      {"change_supporting_team", "08 01 10 02 28 03", false, "no intimacy value"},
      {"change_supporting_team", "08 01 10 02 28 03 30 04", true, "the four required, no name"},
      {"supporting_team_list", "08 01 12 00", false, "a member without user"},
      {"supporting_team_list", "08 01", true, "an empty team"},
      {"online_user_info", "08 01 12 02 08 05 12 00", false, "second user without uid"},
      {"queue_mic_user_list", "08 01 12 00", false, "a queue entry without uid"},
      {"queue_mic_user_list", "08 01", true, "an empty queue"},
      {"channel_base_info", "08 01 2A 01 61", false, "notice without channel"},
      {"channel_base_info", "08 01 10 02", true, "no notice text"},
      {"kick_user_notify", "08 01 38 02", false, "no operator"},
      {"hacker_user_list", "08 01 12 04 08 05 20 01", false, "an entry without the barred user"},
      {"hacker_user_list", "08 01 12 04 08 05 28 06", true, "a complete entry"},
      {"level_control_list", "0A 00", false, "an element without its document"},
      {"level_control_list", "", true, "no element at all"},
      {"global_gift_conf", "0A 00", true, "an empty document is present"},
      {"global_gift_conf", "", false, "no document"},
      {"global_gift_conf_response", "08 01 22 00", false, "an effect without id"},
      {"usr_account_query_resp", "08 01 12 0B 09 00 00 00 00 00 00 F0 3F 10 01 12 09 09 00 00 00 00 00 00 F0 3F", false,
       "second balance without currency"},
      {"usr_account_query_resp", "08 01", true, "no balance"},
      {"free_audio_response", "10 01 18 05", false, "no result"},
      {"free_audio_response", "08 00 10 01", true, "no free-voice user"},
      {"control_mic_resp", "10 01 18 02 20 03", false, "no process flag"},
      {"mic_control_menu_resp", "10 01 18 02", false, "no process flag"},
      {"live_notify_me_count", "08 01 10 02", false, "no count"},
      {"user_visit_record_list", "08 01 12 02 08 01", false, "a record without channel"},
      {"amusement_task_flower", "10 02", false, "channel but no user"},
      {"amusement_task_heart", "08 01", true, "the user alone"},
      {"gift_exchange_req", "10 01", false, "no order id"},
      {"user_close", "20 09", false, "no operator"},
      {"user_close", "08 07", true, "the operator alone"},
  };
  for (const auto& c : cases) {
    const auto message = roomMessage(c.message);
    ASSERT_TRUE(message) << c.message;
    EXPECT_EQ(vyproto::DecodeBody(*message, fromHex(c.hex)), c.parses) << c.message << ": " << c.what;
    // The partial parse accepts missing required fields and so confirms that the bytes themselves
    // are readable. It clears the message first, so nothing left by DecodeBody is doubled in the
    // lists.
    ASSERT_TRUE(message->ParsePartialFromString(fromHex(c.hex))) << c.message;
    EXPECT_EQ(message->IsInitialized(), c.parses) << c.message << ": " << c.what;
    // The partial content must come out unchanged, which also means that the bodies in the table
    // have to list their fields in number order.
    EXPECT_EQ(wireHex(*message), toHex(fromHex(c.hex))) << c.message << ": an incomplete body is still written";
  }
}

// In proto2 an unset enumeration reads as the first value declared, whatever its number. The
// platform type shows the difference: 0 is no declared value of it, as the next test checks, yet
// the unset field reads platform_web. Reordering the values of such an enumeration would change
// what old bodies mean.
TEST(RoomWire, UnsetEnumerationsReadTheirFirstValueAndAreNotWritten) {
  roomserver::user_info user;
  ASSERT_TRUE(user.ParseFromString(fromHex("08 05")));
  // The second round repeats the checks on a cleared message. The platform was set to platform_pc
  // just before Clear(), so reading platform_web again proves that the default was restored.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(user._platform_type(), roomserver::platform_web);
    EXPECT_FALSE(user.has__platform_type());
    EXPECT_EQ(user._gender(), roomserver::woman_type);
    EXPECT_EQ(user._noble_level(), roomserver::null_lvl);
    EXPECT_EQ(user._channel_manage_level(), roomserver::manage_level_null);
    EXPECT_EQ(user._anchor_type(), roomserver::anchor_null);
    EXPECT_EQ(user._login_type(), roomserver::normal_login);
    // Clear() has removed the user id by the second round, so it is set again. The bytes must
    // still be 08 05, because reading a default does not make a field present.
    user.set__uid(5);
    EXPECT_EQ(wireHex(user), "08 05");
    user.set__platform_type(roomserver::platform_pc);
    user.Clear();
  }

  roomserver::channel_meetting meeting;
  ASSERT_TRUE(meeting.ParseFromString(fromHex("08 01 10 02")));
  EXPECT_EQ(meeting._cmd(), roomserver::platform_web);
  EXPECT_FALSE(meeting.has__cmd());
}

// A newer peer may send values this schema lacks. They must not make the body unreadable or pass
// for a declared value, and a message that is forwarded must still contain them.
TEST(RoomWire, UndeclaredValuesAndFieldsAreKeptAndWrittenBack) {
  struct UnknownCase {
    const char* message;
    const char* hex;
    const char* field;  // the declared field that the value does not set, if any
    int unknownNumber;
  };
  // The rows cover different reasons for a value to stay unknown. In control_mic, 18 09 is a
  // number that the enumeration does not declare. In gift_info, 1D is field 3 with a four-byte
  // wire type (3 * 8 + 5), which does not fit the declared field. The rows with a null field name
  // use a number the message does not have at all.
  const UnknownCase cases[] = {
      {"control_mic", "08 01 18 09", "_type", 3},
      {"control_mic_resp", "08 01 10 02 20 09", "_type", 4},
      {"user_close", "08 01 40 07", "_close_type_", 8},
      {"anchor_info", "08 01 20 07", "_anchor_type", 4},
      {"user_info", "08 01 28 07", "_gender", 5},
      {"user_info", "08 01 30 00", "_platform_type", 6},
      {"expend_top_user", "08 01 28 09", "_noble_level", 5},
      {"union_channel", "08 01 18 09", "_channel_manage_level", 3},
      {"sys_deduction_request", "0A 01 61 10 01 40 05", "_costnum", 8},
      {"gift_info", "08 01 1D 00 00 80 3F", "_costnum", 3},
      {"online_user_count", "08 01 48 01", nullptr, 9},
      {"amusement_task_resp", "08 01 20 05", nullptr, 4},
      {"channel_base_info", "08 01 10 02 18 03", nullptr, 3},
  };
  for (const auto& c : cases) {
    const auto message = roomMessage(c.message);
    ASSERT_TRUE(message) << c.message;
    ASSERT_TRUE(message->ParseFromString(fromHex(c.hex))) << c.message << " " << c.hex;
    if (c.field) {
      const auto* field = message->GetDescriptor()->FindFieldByName(c.field);
      ASSERT_TRUE(field) << c.field;
      EXPECT_FALSE(message->GetReflection()->HasField(*message, field)) << c.message << " " << c.hex;
    }
    EXPECT_EQ(unknownNumbers(*message), std::vector<int>{c.unknownNumber}) << c.message << " " << c.hex;
    // Unknown fields are written after the known ones, so the unknown value must stand last in
    // each body for the bytes to match.
    EXPECT_EQ(wireHex(*message), c.hex) << c.message;
    // Clearing has to drop the unknown fields as well, or a reused message object would send the
    // leftovers of the previous body.
    message->Clear();
    EXPECT_EQ(wireHex(*message), "") << c.message;
  }

  // The plain-number anchor types take any value.
  roomserver::mic_anchor_info anchor;
  // These are the same bytes as in the anchor_info row above. There 7 is outside the enumeration
  // and stays unknown; here the field is a plain number and stores it.
  ASSERT_TRUE(anchor.ParseFromString(fromHex("08 01 20 07")));
  EXPECT_EQ(anchor._anchor_type(), 7u);
  EXPECT_TRUE(unknownNumbers(anchor).empty());
}

// A packed list is one length-delimited field: 32 02 05 07 is field 6 with two bytes, the values 5
// and 7. The parser takes either form whatever the schema declares, but the writer follows the
// schema, so marking a field packed would change the output for every peer.
TEST(RoomWire, RepeatedScalarsAreReadPackedOrNotAndWrittenUnpacked) {
  struct RepeatedCase {
    const char* message;
    const char* unpackedHex;
    const char* packedHex;
  };
  const RepeatedCase cases[] = {
      {"cmd_req", "08 01 30 05 30 07", "08 01 32 02 05 07"},
      {"global_gift_info_request", "08 01 18 03 18 07", "08 01 1A 02 03 07"},
      {"global_gift_info", "08 01 48 01 48 02 50 03 50 04", "08 01 4A 02 01 02 52 02 03 04"},
      {"user_collection_channel", "08 01 10 02 10 03", "08 01 12 02 02 03"},
      {"user_hacker_user_list", "08 01 10 02 18 04 18 05", "08 01 12 01 02 1A 02 04 05"},
      {"level_control_vest_responce", "08 01 28 01 28 02", "08 01 2A 02 01 02"},
      {"level_control_anchor_responce", "08 01 20 01 20 02", "08 01 22 02 01 02"},
      {"channel_meetting", "08 01 10 02 20 01 20 02", "08 01 10 02 22 02 01 02"},
      {"mic_state_info", "08 01 60 01 60 02", "08 01 62 02 01 02"},
      {"free_audio_response", "08 00 10 01 18 05 18 06", "08 00 10 01 1A 02 05 06"},
      {"channel_broadcast", "08 01 18 01 18 04", "08 01 1A 02 01 04"},
  };
  for (const auto& c : cases) {
    const auto message = roomMessage(c.message);
    ASSERT_TRUE(message) << c.message;
    ASSERT_TRUE(message->ParseFromString(fromHex(c.packedHex))) << c.message;
    EXPECT_EQ(wireHex(*message), c.unpackedHex) << c.message;
    // The same object is used again. ParseFromString clears it first, so the list holds the two
    // new elements and not four.
    ASSERT_TRUE(message->ParseFromString(fromHex(c.unpackedHex))) << c.message;
    EXPECT_EQ(wireHex(*message), c.unpackedHex) << c.message;
  }
}

TEST(RoomWire, UndeclaredBroadcastLevelIsNeverAddedToTheList) {
  roomserver::channel_broadcast separate;
  // Hex 63 is 99, which is no declared level. Only the 1 enters the list, and the 99 is kept as an
  // unknown field 3 and written after it.
  ASSERT_TRUE(separate.ParseFromString(fromHex("08 01 18 01 18 63")));
  ASSERT_EQ(separate._channel_manage_level_size(), 1);
  EXPECT_EQ(separate._channel_manage_level(0), roomserver::manage_level_vip);
  EXPECT_EQ(unknownNumbers(separate), std::vector<int>{3});
  EXPECT_EQ(wireHex(separate), "08 01 18 01 18 63");

  roomserver::channel_broadcast packed;
  // The packed list has three values, 1, 9 and 4, of which 9 is undeclared. The 4 moves up to
  // index 1, so an index in the list need not match the position in the body.
  ASSERT_TRUE(packed.ParseFromString(fromHex("08 01 1A 03 01 09 04")));
  ASSERT_EQ(packed._channel_manage_level_size(), 2);
  EXPECT_EQ(packed._channel_manage_level(0), roomserver::manage_level_vip);
  EXPECT_EQ(packed._channel_manage_level(1), roomserver::manage_level_ma);
}

// These pairs have the same numbers and wire types under different names, and a body carries no
// message name. A field changed in one of the two must be changed in the other for them to stay
// interchangeable.
TEST(RoomWire, MessagesOfOneShapeReadEachOthersBytes) {
  struct ShapeCase {
    const char* first;
    const char* second;
    const char* hex;
  };
  const ShapeCase cases[] = {
      {"user_list_control_menu", "mic_control_menu", "08 05 10 09 18 05 20 05"},
      {"channel_list_control_menu", "manage_user_control_menu", "08 05 10 09 18 05 20 05"},
      {"amusement_task_flower_resp", "amusement_task_resp", "08 01 10 02 18 03 28 04 30 01"},
  };
  for (const auto& c : cases) {
    const auto first = roomMessage(c.first);
    const auto second = roomMessage(c.second);
    ASSERT_TRUE(first && second) << c.first;
    ASSERT_TRUE(first->ParseFromString(fromHex(c.hex))) << c.first;
    ASSERT_TRUE(second->ParseFromString(first->SerializeAsString())) << c.second;
    // If the second message lacked a field, its bytes would survive as unknown and the comparison
    // below would still pass, so this check is what proves the shapes equal.
    EXPECT_TRUE(second->GetReflection()->GetUnknownFields(*second).empty()) << c.second;
    EXPECT_EQ(wireHex(*second), c.hex) << c.second;
  }
}

TEST(RoomWire, TextIsCarriedAsBytesWithoutAUtf8Check) {
  roomserver::channel_base_info notice;
  // Field 5 carries three bytes, and FF can never occur in UTF-8. The text must arrive as it was
  // sent, so converting between code pages is left to whoever reads the field.
  ASSERT_TRUE(notice.ParseFromString(fromHex("08 01 10 02 2A 03 C4 E3 FF")));
  EXPECT_EQ(notice._channel_noitce(), std::string("\xC4\xE3\xFF"));
  EXPECT_EQ(wireHex(notice), "08 01 10 02 2A 03 C4 E3 FF");
}

}  // namespace
