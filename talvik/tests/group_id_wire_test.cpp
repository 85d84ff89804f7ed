// Golden bytes of the group identifier: present fields are written even at their
// default, and an undeclared kind is kept as an unknown field.

#include <gtest/gtest.h>

#include "GroupId.def.pb.h"
#include "proto/decode_body.h"
#include "wire_bytes.h"

namespace {

using wiretest::fromHex;
using wiretest::wireHex;

// One identifier with its exact bytes; hex serves both ways, as the expected output of serializing
// and as the input that must parse back to number and type.
struct GroupIdCase {
  uint64_t number;
  vy_im_group::GroupType type;
  const char* hex;
};

TEST(GroupIdWire, PresentFieldsAreWrittenEvenAtDefault) {
  // The largest number takes ten varint bytes: nine FF carry 63 bits and the final 01 the last
  // one. FF FF FF FF 07 is 28 bits and 3 more, 0x7FFFFFFF.
  const GroupIdCase cases[] = {
      {1, vy_im_group::GENERIC_GROUP_TYPE, "08 01 10 00"},
      {UINT64_MAX, vy_im_group::COMPERE_GROUP_TYPE, "08 FF FF FF FF FF FF FF FF FF 01 10 01"},
      {0, vy_im_group::FREE_GROUP_TYPE, "08 00 10 FF FF FF FF 07"},
  };
  for (const auto& c : cases) {
    vy_im_group::GroupId id;
    id.set_number(c.number);
    id.set_type(c.type);
    EXPECT_EQ(wireHex(id), c.hex) << c.number;
    vy_im_group::GroupId back;
    ASSERT_TRUE(back.ParseFromString(fromHex(c.hex)));
    EXPECT_EQ(back.number(), c.number);
    EXPECT_EQ(back.type(), c.type);
  }
}

TEST(GroupIdWire, UndeclaredKindIsUnknownAndFailsTheRequiredCheck) {
  vy_im_group::GroupId id;
  EXPECT_FALSE(vyproto::DecodeBody(id, fromHex("08 07 10 04")));
  // The partial parse skips the required-field check, so the bytes DecodeBody refused can be
  // inspected: kind 4 sits among the unknown fields and is written out again.
  ASSERT_TRUE(id.ParsePartialFromString(fromHex("08 07 10 04")));
  EXPECT_FALSE(id.has_type());
  EXPECT_EQ(id.GetReflection()->GetUnknownFields(id).field_count(), 1);
  EXPECT_EQ(wireHex(id), "08 07 10 04");
}

TEST(GroupIdWire, MissingFieldsFailToParse) {
  vy_im_group::GroupId id;
  EXPECT_FALSE(vyproto::DecodeBody(id, ""));
  EXPECT_FALSE(vyproto::DecodeBody(id, fromHex("08 01")));
  id.set_number(5);
  EXPECT_EQ(wireHex(id), "08 05") << "an incomplete identifier is still written";
}

}  // namespace
