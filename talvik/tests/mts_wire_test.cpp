// Golden bytes of the message transfer schema: which bodies the receiving side
// accepts, what the sending side writes, and what survives a parse and re-send.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MessageTransferServer.pb.h"
#include "proto/decode_body.h"
#include "wire_bytes.h"

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using wiretest::fromHex;
using wiretest::toHex;
using wiretest::wireHex;

// The query tests expect exactly this number, 15 below INT64_MAX, as the declared default. An
// unset sender never travels, so a receiver fills the marker in from its own copy of the schema.
constexpr uint64_t kAnySender = 0x7FFFFFFFFFFFFFF0;  // unset from_user_id of the history query

// Makes an empty message of the prototype's own type, owned by the caller, so one loop can run a
// table that mixes message types. New copies no fields: passing a filled message, as the write
// test does, still yields an empty one.
std::unique_ptr<Message> fresh(const Message& prototype) { return std::unique_ptr<Message>(prototype.New()); }

// Sets both members explicitly, even when the type is 0. Presence counts in this schema, so number
// 1 with type 0 is written as 08 01 10 00, and leaving the type out makes the identifier
// incomplete. The id stays owned by the message it came from.
void setGroup(vy_im_group::GroupId* id, uint64_t number, vy_im_group::GroupType type) {
  id->set_number(number);
  id->set_type(type);
}

// The reference is to a type's default instance, which protobuf keeps for the life of the process,
// so a row may hold it without owning it.
struct ParseCase {
  const char* what;
  const Message& prototype;
  const char* hex;
  bool parses;
};

// A received body is accepted only when it is well-formed and every required field is
// present at every depth; messages without required fields accept the empty body.
TEST(MtsWire, ReceivedBodyParsesOnlyWhenCompleteAtEveryDepth) {
  // Rejections come in three kinds. A required field is absent, perhaps two levels down: the count
  // answer's inner entry ends after 08 00 and lacks 10 04. A field is present but unusable: kind 4
  // is not declared, and tag 22 is field 4 with a length where a varint belongs, so both count as
  // unknown and the required field stays unset. Or the bytes break off: a token of length 5 with
  // one byte left, or an 80 that promises another byte. An empty text, 1A 00, does count as
  // present.
  const ParseCase cases[] = {
      {"subscription", vy_mts::RegisterInterestGroupIdRequest::default_instance(),
       "08 01 12 04 08 01 10 00 12 04 08 02 10 01", true},
      {"subscription, second group has no kind", vy_mts::RegisterInterestGroupIdRequest::default_instance(),
       "08 01 12 04 08 01 10 00 12 02 08 02", false},
      {"subscription, group of an undeclared kind", vy_mts::RegisterInterestGroupIdRequest::default_instance(),
       "08 01 12 04 08 02 10 04", false},
      {"subscription with an empty list", vy_mts::RegisterInterestGroupIdRequest::default_instance(), "08 01", true},
      {"group push", vy_mts::DownlinkGroupMessageRequest::default_instance(), "08 01 12 04 08 01 10 00 1A 00 20 00",
       true},
      {"group push without its time", vy_mts::DownlinkGroupMessageRequest::default_instance(),
       "08 01 12 04 08 01 10 00 1A 00", false},
      {"group push whose time comes length-delimited", vy_mts::DownlinkGroupMessageRequest::default_instance(),
       "08 01 12 04 08 01 10 00 1A 00 22 01 00", false},
      {"count answer", vy_mts::HistoryMessageCountInfoResponse::default_instance(),
       "08 01 2A 08 08 02 12 04 08 00 10 04", true},
      {"count answer, a type entry has no count", vy_mts::HistoryMessageCountInfoResponse::default_instance(),
       "08 01 2A 06 08 02 12 02 08 00", false},
      {"history page, a message has no text", vy_mts::HistoryMessageFromUserResponse::default_instance(),
       "08 01 2A 06 08 02 10 01 18 05", false},
      {"user list, a user has no port", vy_mts::MTS_DEBUG_ListUsersResponse::default_instance(), "0A 05 08 01 12 01 41",
       false},
      {"group server query without its address",
       vy_mts::MTS_DEBUG_ListGroupsBelongToGroupserverRequest::default_instance(), "10 50", false},
      {"empty system history query", vy_mts::HistorySysMessageRequest::default_instance(), "", true},
      {"empty system history answer", vy_mts::HistorySysMessageResponse::default_instance(), "", true},
      {"empty user list query", vy_mts::MTS_DEBUG_ListUsersRequest::default_instance(), "", true},
      {"empty service list", vy_mts::MTS_DEBUG_ListOtherServicesResponse::default_instance(), "", true},
      {"empty access address", vy_mts::LoginRequest_AccessAddr::default_instance(), "", true},
      {"empty login", vy_mts::LoginRequest::default_instance(), "", false},
      {"empty group history query", vy_mts::HistoryGroupMessageRequest::default_instance(), "", false},
      {"login cut inside its token", vy_mts::LoginRequest::default_instance(), "08 01 1A 05 41", false},
      {"login with a dangling varint", vy_mts::LoginRequest::default_instance(), "08 01 80", false},
  };
  for (const auto& c : cases) {
    // A new message for each row, so no required field set by an earlier row can complete a later
    // one.
    auto message = fresh(c.prototype);
    EXPECT_EQ(vyproto::DecodeBody(*message, fromHex(c.hex)), c.parses) << c.what;
  }
}

// Both byte strings are hex; they differ just where re-sending moves unknown fields behind the
// known ones.
struct ResendCase {
  const char* what;
  const Message& prototype;
  const char* received;
  const char* resent;
};

// Fields this schema does not know (or a known number with a foreign wire type) ride
// along unchanged, after the known fields and in the order they arrived.
TEST(MtsWire, UnknownFieldsAreKeptAndWrittenAfterKnownOnes) {
  // A0 01 is the tag of field 20 and 98 01 that of field 19; they go back out as 20 then 19, so
  // unknown fields are not sorted by number. Inside the group identifier, 18 09 moves behind 10 00
  // but stays within the same six bytes, because each nested message keeps its own unknown fields.
  const ResendCase cases[] = {
      {"field-less query", vy_mts::MTS_DEBUG_ListUsersRequest::default_instance(), "08 05 12 01 41", "08 05 12 01 41"},
      {"unknown before known", vy_mts::LoginRequest::default_instance(), "78 07 08 01", "08 01 78 07"},
      {"several unknown, arrival order kept", vy_mts::DownlinkMessageRequest::default_instance(),
       "A0 01 02 08 01 98 01 03 10 02 18 03 22 00", "08 01 10 02 18 03 22 00 A0 01 02 98 01 03"},
      // Field 1 arrives length-delimited: it stays unset, so field 2 is written first.
      {"known number, foreign wire type", vy_mts::HistorySysMessageRequest::default_instance(), "0A 01 41 10 05",
       "10 05 0A 01 41"},
      {"unknown inside the group identifier", vy_mts::UplinkGroupMessageRequest::default_instance(),
       "08 01 12 06 18 09 08 01 10 00 1A 01 41", "08 01 12 06 08 01 10 00 18 09 1A 01 41"},
  };
  for (const auto& c : cases) {
    auto message = fresh(c.prototype);
    // The strict parse needs all required fields, so the rows carry them besides the unknown ones.
    // A failure here ends the test, as there would be nothing meaningful to re-send.
    ASSERT_TRUE(message->ParseFromString(fromHex(c.received))) << c.what;
    EXPECT_EQ(wireHex(*message), c.resent) << c.what;
  }
}

// The builder is a plain function pointer, so the lambdas must capture nothing and must return
// exactly a pointer to the base Message, hence the explicit conversion in each.
struct WriteCase {
  const char* what;
  std::unique_ptr<Message> (*build)();
  const char* hex;
};

// Requests go out in field-number order whatever order they were filled in; present
// fields are written even at their default; repeated fields one tag per element.
TEST(MtsWire, RequestsAreWrittenInFieldNumberOrder) {
  const WriteCase cases[] = {
      {"one-to-one message filled back to front",
       [] {
         // Filled from field 7 down to field 1. The zero type, empty address and zero port still
         // appear as 28 00, 32 00 and 38 00, since setting a field makes it present whatever its
         // value.
         auto m = std::make_unique<vy_mts::UplinkMessageRequest>();
         m->set_mts_port(0);
         m->set_mts_ip("");
         m->set_message_type(0);
         m->set_message("hi");
         m->set_is_online(1);
         m->set_to_user_id(2);
         m->set_from_user_id(1);
         return std::unique_ptr<Message>(std::move(m));
       },
       "08 01 10 02 18 01 22 02 68 69 28 00 32 00 38 00"},
      {"history page: messages between flag and time",
       [] {
         auto m = std::make_unique<vy_mts::HistoryMessageFromUserResponse>();
         m->set_index(1);
         m->set_current_time(2);
         // The new element belongs to the page and is filled in place. Its own fields are sorted
         // too: sender 3, receiver 1, stamp 5 and the empty text give the eight bytes 08 03 10 01
         // 18 05 22 00.
         auto* stored = m->add_messages();
         stored->set_message("");
         stored->set_message_pts(5);
         stored->set_to_user_id(1);
         stored->set_from_user_id(3);
         m->set_is_equeal_message_types(true);
         m->add_message_types(0);
         m->set_to_user_id(1);
         return std::unique_ptr<Message>(std::move(m));
       },
       "08 01 18 00 20 01 2A 08 08 03 10 01 18 05 22 00 30 02 48 01"},
      {"login with an empty access address",
       [] {
         auto m = std::make_unique<vy_mts::LoginRequest>();
         // Asking for the mutable sub-message is enough to make it present, which yields the
         // closing 22 00. Without this call field 4 would not be written at all.
         m->mutable_access_addr();
         m->set_token("t");
         m->set_dev_type(6);
         m->set_user_id(1);
         return std::unique_ptr<Message>(std::move(m));
       },
       "08 01 10 06 1A 01 74 22 00"},
      {"room subscription, groups in the order added",
       [] {
         auto m = std::make_unique<vy_mts::RegisterInterestGroupIdRequest>();
         m->set_user_id(7);
         setGroup(m->add_groupid_list(), 5, vy_im_group::COMPERE_GROUP_TYPE);
         // The largest number needs a ten-byte varint, nine FF and a 01. With its tag and the two
         // type bytes the group is 13 bytes long, hence the length 0D.
         setGroup(m->add_groupid_list(), UINT64_MAX, vy_im_group::COMPERE_GROUP_TYPE);
         return std::unique_ptr<Message>(std::move(m));
       },
       "08 07 12 04 08 05 10 01 12 0D 08 FF FF FF FF FF FF FF FF FF 01 10 01"},
      {"history query, the seven types unpacked",
       [] {
         auto m = std::make_unique<vy_mts::HistoryMessageFromUserRequest>();
         m->set_message_count(13);
         // Each type gets its own 28 tag, from 28 00 to 28 06; packed, the same list would be 2A
         // 07 followed by the seven values.
         for (uint32_t type = 0; type <= 6; ++type) m->add_message_types(type);
         m->set_is_equeal_message_types(true);
         m->set_from_user_id(2);
         m->set_to_user_id(1);
         return std::unique_ptr<Message>(std::move(m));
       },
       "08 01 10 02 28 00 28 01 28 02 28 03 28 04 28 05 28 06 30 01 38 0D"},
      {"incomplete request still goes out",
       [] {
         auto m = std::make_unique<vy_mts::UplinkGroupMessageRequest>();
         m->set_message("x");
         // Leaves the group's type and the request's sender unset. The bytes then hold just the
         // number and the text, with no placeholder for what is missing.
         m->mutable_group_id()->set_number(5);
         return std::unique_ptr<Message>(std::move(m));
       },
       "12 02 08 05 1A 01 78"},
  };
  for (const auto& c : cases) {
    const auto built = c.build();
    EXPECT_EQ(wireHex(*built), c.hex) << c.what;
    auto back = fresh(*built);
    // The partial parse skips the check for required fields; the strict one would refuse the
    // incomplete request in the last row.
    ASSERT_TRUE(back->ParsePartialFromString(fromHex(c.hex))) << c.what;
    EXPECT_EQ(wireHex(*back), c.hex) << c.what << " does not survive a round trip";
  }
}

// Values are held as 64-bit numbers so that one table serves both 32-bit and 64-bit fields.
struct RepeatedCase {
  const Message& prototype;
  const char* received;
  const char* field;
  std::vector<uint64_t> values;
  const char* resent;
};

// Reads a repeated field by name through reflection, because the rows use different message types.
// The name must exist in the message and belong to a repeated uint32 or uint64 field; there is no
// check for a null descriptor.
std::vector<uint64_t> repeatedValues(const Message& message, const char* fieldName) {
  const FieldDescriptor* field = message.GetDescriptor()->FindFieldByName(fieldName);
  const auto* reflection = message.GetReflection();
  std::vector<uint64_t> values;
  // The getter has to match the field's declared type, since protobuf treats a mismatch as a fatal
  // usage error; 32-bit values are widened on the way into the list.
  for (int i = 0; i < reflection->FieldSize(message, field); ++i)
    values.push_back(field->cpp_type() == FieldDescriptor::CPPTYPE_UINT64
                         ? reflection->GetRepeatedUInt64(message, field, i)
                         : reflection->GetRepeatedUInt32(message, field, i));
  return values;
}

// Peers may pack repeated numbers; the client reads both forms, even mixed, and always
// answers with one tag per element.
TEST(MtsWire, RepeatedNumbersAreAcceptedPackedAndWrittenUnpacked) {
  // In the mixed row, 28 00, then 2A 02 01 02, then 28 03 join into 0, 1, 2, 3 in arrival order.
  // In the last row 89 27 is 9 + 39 * 128 = 5001, so two values fill the four packed bytes and are
  // re-sent as two tagged ones.
  const RepeatedCase cases[] = {
      {vy_mts::HistoryMessageCountInfoRequest::default_instance(),
       "08 01 2A 07 00 01 02 03 04 05 06",
       "message_types",
       {0, 1, 2, 3, 4, 5, 6},
       "08 01 28 00 28 01 28 02 28 03 28 04 28 05 28 06"},
      {vy_mts::HistoryMessageCountInfoRequest::default_instance(),
       "08 01 28 00 2A 02 01 02 28 03",
       "message_types",
       {0, 1, 2, 3},
       "08 01 28 00 28 01 28 02 28 03"},
      {vy_mts::HistoryMessageCountInfoRequest::default_instance(),
       "08 01 12 0B 05 FF FF FF FF FF FF FF FF FF 01",
       "from_user_ids",
       {5, UINT64_MAX},
       "08 01 10 05 10 FF FF FF FF FF FF FF FF FF 01"},
      {vy_mts::HistoryMessageFromUserResponse::default_instance(),
       "08 01 1A 04 89 27 8A 27",
       "message_types",
       {5001, 5002},
       "08 01 18 89 27 18 8A 27"},
  };
  for (const auto& c : cases) {
    auto message = fresh(c.prototype);
    ASSERT_TRUE(message->ParseFromString(fromHex(c.received))) << c.received;
    // Values and bytes are checked separately: the first shows that no element was lost or
    // reordered, the second that the packed form is not echoed back.
    EXPECT_EQ(repeatedValues(*message, c.field), c.values) << c.received;
    EXPECT_EQ(wireHex(*message), c.resent) << c.received;
  }
}

// Texts are bytes: nothing is checked, cut at a zero byte or re-encoded either way.
TEST(MtsWire, TextsPassAsRawBytes) {
  // The text column is hex as well, so bytes that are not printable, or are zero, can be written
  // down. In the full body only the length after 1A and the bytes that follow it change from row
  // to row.
  const struct {
    const char* what;
    const char* text;
    const char* hex;
  } cases[] = {
      {"invalid UTF-8", "FF FE", "08 01 12 04 08 01 10 00 1A 02 FF FE 20 00"},
      {"broken continuation byte", "C3 28", "08 01 12 04 08 01 10 00 1A 02 C3 28 20 00"},
      {"GBK text", "C4 E3 BA C3", "08 01 12 04 08 01 10 00 1A 04 C4 E3 BA C3 20 00"},
      {"zero bytes inside", "00 41 00", "08 01 12 04 08 01 10 00 1A 03 00 41 00 20 00"},
  };
  for (const auto& c : cases) {
    vy_mts::DownlinkGroupMessageRequest push;
    push.set_from_user_id(1);
    setGroup(push.mutable_group_id(), 1, vy_im_group::GENERIC_GROUP_TYPE);
    // The decoded string carries its own length, so 00 41 00 goes in as three bytes and is written
    // with length 03.
    push.set_message(fromHex(c.text));
    push.set_message_pts(0);
    EXPECT_EQ(wireHex(push), c.hex) << c.what;

    vy_mts::DownlinkGroupMessageRequest received;
    ASSERT_TRUE(received.ParseFromString(fromHex(c.hex))) << c.what;
    EXPECT_EQ(toHex(received.message()), c.text) << c.what;
  }
}

// The sender of the history query has a declared default: unset it reads as that
// marker and is not written; set to anything, 0 included, it is written.
TEST(MtsWire, HistorySenderDefaultsToAnySenderAndIsWrittenOnlyWhenSet) {
  // Each fill function touches just the sender; presence and value are listed apart because an
  // unset sender still reads as a number.
  const struct {
    const char* what;
    void (*fill)(vy_mts::HistoryMessageFromUserRequest&);
    const char* hex;
    bool present;
    uint64_t sender;
  } cases[] = {
      {"never set", [](vy_mts::HistoryMessageFromUserRequest&) {}, "08 01", false, kAnySender},
      {"set to 0", [](vy_mts::HistoryMessageFromUserRequest& m) { m.set_from_user_id(0); }, "08 01 10 00", true, 0},
      {"set, then cleared",
       [](vy_mts::HistoryMessageFromUserRequest& m) {
         m.set_from_user_id(5);
         // Clearing the field drops its presence as well as its value, so the getter returns the
         // declared default again, not 0 or the earlier 5.
         m.clear_from_user_id();
       },
       "08 01", false, kAnySender},
      {"set, then the whole message cleared",
       [](vy_mts::HistoryMessageFromUserRequest& m) {
         m.set_from_user_id(5);
         m.Clear();
       },
       "08 01", false, kAnySender},
  };
  for (const auto& c : cases) {
    vy_mts::HistoryMessageFromUserRequest request;
    c.fill(request);
    // Has to come after the fill step: the row that clears the whole message would otherwise wipe
    // this field too, and the expected 08 01 would be missing.
    request.set_to_user_id(1);
    EXPECT_EQ(request.has_from_user_id(), c.present) << c.what;
    EXPECT_EQ(request.from_user_id(), c.sender) << c.what;
    EXPECT_EQ(wireHex(request), c.hex) << c.what;

    // Parsing starts from a cleared message: a sender held before does not leak in.
    vy_mts::HistoryMessageFromUserRequest received;
    // A parse that merged into the old content would leave 99 in place for the rows whose bytes
    // are just 08 01.
    received.set_from_user_id(99);
    ASSERT_TRUE(received.ParseFromString(fromHex(c.hex))) << c.what;
    EXPECT_EQ(received.has_from_user_id(), c.present) << c.what;
    // For those rows the marker is not in the bytes; it comes from the schema's default once
    // parsing has cleared the 99.
    EXPECT_EQ(received.from_user_id(), c.sender) << c.what;
  }
}

}  // namespace
