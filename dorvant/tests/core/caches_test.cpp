/*
 * Checks how requests are kept under their numbers until an answer claims them. The two pending
 * caches hold variants: take removes an entry, value only reads it, and a miss leaves the caller's
 * variant as it was. The registry keeps a request's kind by number and turns it into a log text.
 * All three are process-wide instances, so what a test leaves in them stays for later ones.
 */
#include "pending_request_cache.h"
#include "room_request_registry.h"
#include "shared_types.h"

#include <gtest/gtest.h>

namespace {

QVariant sendRequest(const QString& content) {
  Vy_SendMsgRequest request;
  request.content = content;
  return QVariant::fromValue(request);
}

TEST(PendingRequestCache, TakeHandsOutARequestOnceAndLeavesMissesUntouched) {
  registerSharedTypes();
  PendingRequestCache* cache = PendingRequestCache::instance();
  EXPECT_EQ(cache, PendingRequestCache::instance());

  QVariant missing;
  cache->take(1, &missing);
  EXPECT_FALSE(missing.isValid());

  cache->insert(-5, sendRequest("old"));
  cache->insert(-5, sendRequest("new"));  // a reused number keeps the newer request
  QVariant first;
  cache->take(-5, &first);
  ASSERT_TRUE(first.canConvert<Vy_SendMsgRequest>());
  EXPECT_EQ(first.value<Vy_SendMsgRequest>().content, "new");
  // The variant starts valid, so a miss that cleared it would show: 7 must still be there after
  // the entry was taken above.
  QVariant second = QVariant::fromValue(7);
  cache->take(-5, &second);
  EXPECT_EQ(second, QVariant::fromValue(7));
}

TEST(GroupPendingRequestCache, ValueKeepsTheEntryForItsOwner) {
  registerSharedTypes();
  GroupPendingRequestCache* cache = GroupPendingRequestCache::instance();
  GroupTextMessage text;
  text.groupId = 18446744073709551615ull;
  cache->insert(3, QVariant::fromValue(text));

  QVariant peeked;
  cache->value(3, &peeked);
  EXPECT_FALSE(peeked.canConvert<Vy_SendMsgRequest>());  // another listener's record: left alone
  ASSERT_TRUE(peeked.canConvert<GroupTextMessage>());
  QVariant taken;
  cache->take(3, &taken);
  EXPECT_EQ(taken.value<GroupTextMessage>().groupId, 18446744073709551615ull);
  QVariant after;
  cache->value(3, &after);
  EXPECT_FALSE(after.isValid());
}

TEST(RoomRequestRegistry, DescribesNamedKindsAndTakesOnce) {
  RoomRequestRegistry* registry = RoomRequestRegistry::instance();
  // The largest 32-bit unsigned number; handled as signed, it would be described as -1.
  registry->registerRequest(e_ControlMicQueue, 4294967295u);
  EXPECT_EQ(registry->describe(4294967295u), "cseq: 4294967295, errorEnum: e_ControlMicQueue");
  EXPECT_EQ(registry->describe(4294967295u), "cseq: 4294967295, errorEnum: e_ControlMicQueue");  // still there

  // These kinds have no name to show, so describing them gives an empty text although the request
  // was registered.
  for (const int unnamed : {e_Login, e_QueryAccountBalance, e_SendRedPacket}) {
    registry->registerRequest(unnamed, 10);
    EXPECT_TRUE(registry->describe(10).isEmpty()) << unnamed;
  }
  registry->registerRequest(e_EnterChannel, 10);  // the later kind wins
  EXPECT_EQ(registry->describe(10), "cseq: 10, errorEnum: e_EnterChannel");
  registry->registerRequest(e_GetOnlineRebotInfo, 0);  // 0 is stored like any number
  EXPECT_EQ(registry->describe(0), "cseq: 0, errorEnum: e_GetOnlineRebotInfo");

  // Four registrations under 10 replaced one another, so the first take removes one entry and the
  // second finds none.
  EXPECT_EQ(registry->take(10), 1);
  EXPECT_EQ(registry->take(10), 0);
  EXPECT_EQ(registry->take(77), 0);
  EXPECT_TRUE(registry->describe(10).isEmpty());
  EXPECT_EQ(RoomRequestRegistry::kindName(e_ControlMicQueue_5), "e_ControlMicQueue_5");
  EXPECT_EQ(RoomRequestRegistry::kindName(e_GetLiveAnchorList), "e_GetLiveAnchorList");
  EXPECT_TRUE(RoomRequestRegistry::kindName(71).isEmpty());
}

}  // namespace
