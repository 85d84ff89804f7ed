#include "reply_parsers.h"

#include <gtest/gtest.h>

namespace {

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
  const auto rows = ReplyParsers::channelRows(R"({"list":[{"channelid":"18446744073709551615","name":" a "}]})");
  ASSERT_TRUE(rows && rows->size() == 1);
  EXPECT_EQ(rows->at(0).channelId, 18446744073709551615ull);
  EXPECT_EQ(rows->at(0).channelName, "a");
  EXPECT_FALSE(ReplyParsers::channelRows(R"({"resultcode":200})"));
}

TEST(ReplyParsers, UpdateIsOfferedOnlyWithADownloadAddress) {
  EXPECT_FALSE(ReplyParsers::updateInfo(R"({"needUpdate":1})", "1")->bNeedUpdate);
  EXPECT_TRUE(ReplyParsers::updateInfo(R"({"needUpdate":1,"downloadUrl":"http://h/a.zip"})", "1")->bNeedUpdate);
  EXPECT_FALSE(ReplyParsers::updateInfo("not json", "1"));
}

}  // namespace
