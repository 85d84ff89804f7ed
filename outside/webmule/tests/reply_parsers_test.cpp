/*
 * Runs the parsers on JSON written out in the tests, with no server or signals involved. The tests
 * settle which answers count as failed and how odd values are read: identifiers at the edge of 64
 * bits, numbers too large for their field, repeated keys and missing result codes.
 */
#include "reply_parsers.h"

#include <gtest/gtest.h>

namespace {

// The failing objects each spoil one thing in a good answer. A missing result code and a port
// written as text are both accepted; 65536 is one past the last valid port.
TEST(ReplyParsers, ServerAddressNeedsAHostAndAValidPort) {
  const struct {
    const char* body;
    bool valid;
  } cases[] = {
      {R"({"resultcode":200,"ip":"1.2.3.4","port":9000})", true},
      {R"({"ip":"1.2.3.4","port":"9000"})", true},
      {R"({"resultcode":500,"ip":"1.2.3.4","port":9000})", false},
      {R"({"resultcode":200,"ip":"","port":9000})", false},
      {R"({"resultcode":200,"ip":"1.2.3.4","port":0})", false},
      {R"({"resultcode":200,"ip":"1.2.3.4","port":65536})", false},
      {R"({"resultcode":200,"ip":"1.2.3.4"})", false},
      {R"([1,2])", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplyParsers::serverAddress(c.body).has_value(), c.valid) << c.body;
}

TEST(ReplyParsers, IdentifiersKeepAllSixtyFourBits) {
  // The id is 2^64 - 1, the largest there is. A double would round it to 2^64, which is why it is
  // sent as text.
  const auto rows = ReplyParsers::channelRows(R"({"list":[{"channelid":"18446744073709551615","name":" a "}]})");
  ASSERT_TRUE(rows && rows->size() == 1);
  EXPECT_EQ(rows->at(0).channelId, 18446744073709551615ull);
  EXPECT_EQ(rows->at(0).channelName, "a");
  EXPECT_FALSE(ReplyParsers::channelRows(R"({"resultcode":200})"));
}

// A number that does not fit becomes 0 instead of being cut down: 4294967297 is 2^32 + 1 and would
// be 1 if its upper bits were dropped. The second entry holds the int limits, which must survive.
TEST(ReplyParsers, NumbersOutsideTheirFieldsReadAsZeroOrAsTheirText) {
  const auto rows = ReplyParsers::channelRows(
      R"({"list":[{"channelid":1e300,"shortid":4294967297,"online":-1e300,"icon":1e19,"remark":1e19},)"
      R"({"channelid":18446744073709551616,"shortid":-2147483648,"online":2147483647}]})");
  ASSERT_TRUE(rows && rows->size() == 2);
  EXPECT_EQ(rows->at(0).channelId, 0u);
  EXPECT_EQ(rows->at(0).shortId, 0);
  EXPECT_EQ(rows->at(0).onlineCount, 0);
  EXPECT_EQ(rows->at(0).iconId, 0);
  // The remark is a text field, so the same 1e19 that is too large for the icon is kept here,
  // written out as text.
  EXPECT_EQ(rows->at(0).remark, "1e+19");
  EXPECT_EQ(rows->at(1).channelId, 0u);
  EXPECT_EQ(rows->at(1).shortId, -2147483648);
  EXPECT_EQ(rows->at(1).onlineCount, 2147483647);
  EXPECT_FALSE(ReplyParsers::serverAddress(R"({"ip":"1.2.3.4","port":1e300})"));
  // This port is 2^64 + 10000; wrapped to 64 bits it would look like the valid port 10000.
  EXPECT_FALSE(ReplyParsers::serverAddress(R"({"ip":"1.2.3.4","port":18446744073709561616})"));
}

// A key given twice counts with its last value, whatever the first one held, and the first one
// does not leak (Qt's own reader leaks a first object or array).
TEST(ReplyParsers, AKeyGivenTwiceCountsWithItsLastValue) {
  const auto address = ReplyParsers::serverAddress(R"({"ip":{"a":{}},"port":[1,[2]],"ip":"1.2.3.4","port":9000})");
  ASSERT_TRUE(address);
  EXPECT_EQ(address->host, "1.2.3.4");
  EXPECT_EQ(address->port, 9000);
  // The second list replaces the first and is not added to it, which leaves one row.
  const auto rows = ReplyParsers::channelRows(R"({"list":[{"channelid":"5"}],"list":[{"channelid":"7"}]})");
  ASSERT_TRUE(rows && rows->size() == 1);
  EXPECT_EQ(rows->at(0).channelId, 7u);
}

TEST(ReplyParsers, UpdateIsOfferedOnlyWithADownloadAddress) {
  // The result can be read without a check because an object without a result code counts as a
  // success.
  EXPECT_FALSE(ReplyParsers::updateInfo(R"({"needUpdate":1})", "1")->bNeedUpdate);
  EXPECT_TRUE(ReplyParsers::updateInfo(R"({"needUpdate":1,"downloadUrl":"http://h/a.zip"})", "1")->bNeedUpdate);
  EXPECT_FALSE(ReplyParsers::updateInfo("not json", "1"));
}

// A show is started only when the service says so: an answer without a result code says nothing.
TEST(ReplyParsers, AStartIsTakenOnlyWithResultCode200) {
  const struct {
    const char* body;
    bool taken;
  } cases[] = {
      {R"({"resultcode":200})", true},
      {R"({"resultcode":"200"})", true},
      {R"({"resultcode":403})", false},
      {R"({"resultcode":null})", false},
      {R"({})", false},
      {R"([200])", false},
      {"not json", false},
  };
  // The empty object is the case that sets taken apart from successObject, which accepts it.
  for (const auto& c : cases) EXPECT_EQ(ReplyParsers::taken(c.body), c.taken) << c.body;
}

}  // namespace
