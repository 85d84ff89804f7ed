// The going-live switch over the facade's agents: the state asked for last decides, when the
// service confirms, whether the anchor is followed (and the user's interest in her group of type
// 3 registered) or dropped; the subscriber count follows only this room's anchor.
#include "stagery/live_notice_me_view.h"
#include "korvo/im_group_records.h"
#include "korvo/room_records.h"
#include "packed_value.h"
#include "poolrix/shared_view_sig_sender.h"
#include "room_view_test.h"

#include <mutex>

namespace {

using namespace room_view_test;

// One group out of an interest request, stored next to the name of the method that carried it, so
// a test can tell registering from unregistering once the call is over.
struct GroupRequest {
  std::string method;
  quint64 user;
  quint64 group;
  uint32_t type;
};

class LiveNoticeMeViewTest : public RoomViewTest {
 protected:
  LiveNoticeMeViewTest() {
    // The groups trail the interest request: read them during the call.
    rig_.korvo().set_during_call([this](const std::string& method, const void* record) {
      if (method != "RegisterInterestGroupId" && method != "UnRegisterInterestGroupId") return;
      // The record comes as an untyped pointer, and the method name checked above is what makes
      // this cast valid. Any other method has to return before this point.
      const auto* request = static_cast<const InterestGroupIdRequest_s*>(record);
      // The groups form an array at the end of the record whose length is given by group_count, so
      // reading starts at the field's offset and runs for exactly that many entries.
      const auto groups = vytest::Values<GroupId_s>(
          reinterpret_cast<const char*>(request) + offsetof(InterestGroupIdRequest_s, groupid_list),
          vytest::Value(request->group_count));
      // Held while appending because groups() copies the same vector under this mutex.
      std::lock_guard<std::mutex> lock(mutex_);
      for (const GroupId_s& group : groups)
        groups_.push_back(
            {method, vytest::Value(request->user_id), vytest::Value(group.number), vytest::Value(group.type)});
    });
    // The hook is already set here, so interest requests sent while entering or when the anchor
    // starts would be recorded too. The exact counts in the tests, 3 and 1, rely on these two
    // steps sending none.
    enter();
    anchorStarts(kAnchor, QStringLiteral("Alice"));
  }

  // Returns a copy taken under the lock, so callers can index it without holding the mutex.
  std::vector<GroupRequest> groups() {
    std::lock_guard<std::mutex> lock(mutex_);
    return groups_;
  }

  QList<qint64> followed() {
    QList<qint64> anchors;
    room()->getNoticeAnchorList(anchors);
    return anchors;
  }

  // The service confirms the last going-live request for `anchor`.
  void confirmed(quint64 anchor = kAnchor, std::size_t requests = 1) {
    // The number is the total since the test began, not since the last call: a third confirmation
    // passes 3. Waiting comes first because lastCseq below must find the newest request and not an
    // earlier one.
    ASSERT_TRUE(rig_.waitForRequest("SetLiveNotifyMe", requests));
    cmd_resp answer{};
    answer.uid = rig_.userId();
    answer.channel_id = kRoom;
    answer.ancher_uid = anchor;
    const int cseq = rig_.lastCseq("SetLiveNotifyMe");
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnSetLiveNotifyMe(answer, cseq, 0, "200"); });
    // Tests read the groups and the followed list straight after this helper, also to see that
    // nothing happened, so the answer must be worked through before it returns.
    rig_.settle();
  }

  void countIs(quint64 channel, quint64 anchor, quint64 count) {
    SubscribeLiveCountNotify_s push{};
    // The group is this room in every push, so a push that must be ignored differs only in its
    // channel or its anchor.
    push.group_id = kRoom;
    push.ancher_uid = anchor;
    push.channel_id = channel;
    push.count = count;
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifySubscribeLiveCount(push, 0, "200"); });
    rig_.settle();
  }

  std::mutex mutex_;
  std::vector<GroupRequest> groups_;
};

TEST_F(LiveNoticeMeViewTest, TwoSubscriptionsFollowTheAnchorTwiceAndOneCancelDropsBoth) {
  LiveNoticeMeView view;
  view.setLiveNoticeMe(1);
  confirmed();
  const SetLiveNotifyMeRequest_s asked = rig_.requests<SetLiveNotifyMeRequest_s>("SetLiveNotifyMe").at(0);
  EXPECT_EQ(vytest::Value(asked.channel_id), kRoom);
  EXPECT_EQ(vytest::Value(asked.ancher_uid), kAnchor);
  EXPECT_EQ(vytest::Value(asked.check_opt), 1u);
  view.setLiveNoticeMe(1);
  confirmed(kAnchor, 2);
  // The list holds one entry for each confirmed subscription and does not merge equal ones. Two
  // confirmations give two entries, and the single cancel below removes both.
  EXPECT_EQ(followed(), (QList<qint64>{qint64(kAnchor), qint64(kAnchor)}));

  view.setLiveNoticeMe(0);
  confirmed(kAnchor, 3);
  EXPECT_EQ(followed(), QList<qint64>());

  const std::vector<GroupRequest> sent = groups();
  ASSERT_EQ(sent.size(), 3u);
  // Entries 0 and 1 come from the two subscriptions and entry 2 from the cancel, so one
  // unregistration answers two registrations.
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].method, i < 2 ? "RegisterInterestGroupId" : "UnRegisterInterestGroupId");
    EXPECT_EQ(sent[i].user, rig_.userId());
    EXPECT_EQ(sent[i].group, kAnchor);
    EXPECT_EQ(sent[i].type, 3u);
  }
}

TEST_F(LiveNoticeMeViewTest, TheStateAtTheConfirmationDecidesNotTheRequest) {
  LiveNoticeMeView view;
  view.setLiveNoticeMe(1);
  emit SharedViewSigSender::instance()->sig_setNoticeMeState(0);  // the hall's notice popup stops it
  rig_.settle();
  confirmed();
  // The request asked for 1, but the state is 0 when the answer arrives, so an unregistration goes
  // out even though nothing was followed before.
  ASSERT_EQ(groups().size(), 1u);
  EXPECT_EQ(groups().at(0).method, "UnRegisterInterestGroupId");
  EXPECT_EQ(followed(), QList<qint64>());

  // A state that is neither changes nothing; nor does a failed answer.
  view.setLiveNoticeMe(2);
  // Setting 2 still sends a request, which is why this waits for the second one, but its
  // confirmation adds no group request.
  confirmed(kAnchor, 2);
  view.setLiveNoticeMe(1);
  ASSERT_TRUE(rig_.waitForRequest("SetLiveNotifyMe", 3));
  const int cseq = rig_.lastCseq("SetLiveNotifyMe");
  // The state is 1 here, the value that led to following in the first test, so the unchanged
  // counts below are due to this answer and not to the state.
  rig_.play([&](IKorvoCallBackNotify& server) { server.OnSetLiveNotifyMe(cmd_resp{}, cseq, -1, "500"); });
  rig_.settle();
  EXPECT_EQ(groups().size(), 1u);
  EXPECT_EQ(followed(), QList<qint64>());
}

TEST_F(LiveNoticeMeViewTest, OnlyThisRoomsAnchorsCountIsTakenAndANegativeOneStaysNegative) {
  LiveNoticeMeView view;
  SignalRecorder counts(&view, &LiveNoticeMeView::sig_updateAnchorLiveMeCount);
  countIs(kRoomTwin, kAnchor, 5);  // another channel, the same low 32 bits
  countIs(kRoom, kAnchorTwin, 6);  // another anchor
  EXPECT_EQ(counts.count(), 0u);
  countIs(kRoom, kAnchor, 7);
  // The field is unsigned, so -3 travels as 2^64 - 3, which is 18446744073709551613, and has to be
  // read back as a signed number.
  countIs(kRoom, kAnchor, static_cast<quint64>(static_cast<qint64>(-3)));
  ASSERT_TRUE(counts.waitFor(2));
  EXPECT_EQ(std::get<0>(counts.at(0)), 7);
  EXPECT_EQ(std::get<0>(counts.at(1)), -3);
  ANCHOR_INFO anchor;
  // The count is also kept in the room's anchor record, where the later push has replaced the 7.
  room()->getCurrentAnchorInfo(anchor);
  EXPECT_EQ(anchor.liveNotifyTotal, -3);
}

}  // namespace
