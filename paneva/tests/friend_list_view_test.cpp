// The friend list view over the facade's agents: requests reach the signalling client with the
// signed-in user first, the load's three answers reach every view in order, the server's history
// is asked once per sign-in, and notices and failures are relayed once.
#include "paneva/friend_list_view.h"

#include "commands/command_table.h"
#include "dorvant/agents/buddy_agent.h"
#include "dorvant/vy_client.h"
#include "hall_view_test.h"
#include "packed_value.h"

#include <functional>
#include <mutex>

namespace {

using namespace hall_test;

// Fixture for the tests below. On top of the base rig it keeps the sender ids of each
// HistoryMessageCountInfo request, which the rig's stored request records alone would not give
// once the call has returned.
class FriendListViewTest : public HallViewTest {
 protected:
  // The hook runs inside each client call while the caller's buffer is still valid. It captures
  // this, so it writes into the fixture's own fields.
  FriendListViewTest() {
    // The history request's friend list trails its record: read it during the call.
    rig_.korvo().set_during_call([this](const std::string& method, const void* record) {
      // The hook sees the calls of every method by name, and the cast below is right for this one
      // record type only.
      if (method != "HistoryMessageCountInfo") return;
      const auto* request = static_cast<const HistoryMessageCountInfoRequest_s*>(record);
      // The hook may run on another thread than the test body, so the append takes the same lock
      // as historyAsked().
      std::lock_guard<std::mutex> lock(historyMutex_);
      // The ids start at the offset of from_user_ids, and from_user_count says how many to read. A
      // count of 0 reads nothing and still appends an empty vector, so a request without friends
      // stays distinct from no request.
      historyAsked_.push_back(vytest::Values<quint64>(
          reinterpret_cast<const char*>(request) + offsetof(HistoryMessageCountInfoRequest_s, from_user_ids),
          vytest::Value(request->from_user_count)));
    });
  }
  // Returns a copy made under the lock, so a test can index and compare it while later calls still
  // append.
  std::vector<std::vector<quint64>> historyAsked() {
    std::lock_guard<std::mutex> lock(historyMutex_);
    return historyAsked_;
  }

  std::mutex historyMutex_;
  // One entry per history request in call order, each holding its sender ids in the order they
  // were sent. Guarded by historyMutex_.
  std::vector<std::vector<quint64>> historyAsked_;
};

// Table-driven: each row calls one view method and checks the record it produced. Nothing is
// answered here, so the test covers the outgoing fields and not the replies.
TEST_F(FriendListViewTest, EveryRequestCarriesTheSignedInUserFirstAndTheViewsFields) {
  FriendListView view;
  const quint64 me = rig_.userId();
  Vy_FriendBaseInfoData other;
  other.userId = kBob;
  // The method name serves as the key for counting and finding the request and as the trace label
  // on failure.
  struct Case {
    const char* method;
    std::function<void()> ask;
    std::function<void(const RecordedRequest&)> check;
  };
  // The lambdas capture the view, the user id and the other friend by reference, so the rows must
  // run while this test's locals are alive.
  const Case cases[] = {
      {"GetBranchList", [&] { view.getBranchListAndDetailInfo(); },
       [&](const RecordedRequest& r) {
         EXPECT_EQ(vytest::Value(r.As<GetBranchListRequest_s>().user_id), me);
         EXPECT_EQ(vytest::Value(r.As<GetBranchListRequest_s>().version_id), 0u);
       }},
      {"AddBranch", [&] { view.addBranch(QStringLiteral("同学")); },
       [&](const RecordedRequest& r) {
         EXPECT_EQ(vytest::Value(r.As<AddBranchRequest_s>().user_id), me);
         EXPECT_EQ(QString::fromUtf8(r.As<AddBranchRequest_s>().branch_name), QStringLiteral("同学"));
       }},
      {"DeleteBranch", [&] { view.deleteBranch(kGroupA); },
       [&](const RecordedRequest& r) {
         EXPECT_EQ(vytest::Value(r.As<DeleteBranchRequest_s>().user_id), me);
         EXPECT_EQ(vytest::Value(r.As<DeleteBranchRequest_s>().branch_id), kGroupA);
       }},
      {"UpdateBranchName", [&] { view.updateBranchName(kGroupA, "Work"); },
       [&](const RecordedRequest& r) {
         EXPECT_EQ(vytest::Value(r.As<UpdateBranchNameRequest_s>().user_id), me);
         EXPECT_EQ(vytest::Value(r.As<UpdateBranchNameRequest_s>().branch_id), kGroupA);
         EXPECT_STREQ(r.As<UpdateBranchNameRequest_s>().branch_name, "Work");
       }},
      {"UpdateFriendBranch", [&] { view.changeBranch(7, 42); },  // friend 42 into branch 7
       [&](const RecordedRequest& r) {
         // The view takes the branch before the friend, while the record names each field. The
         // unequal values 7 and 42 make a swap of the two show up.
         EXPECT_EQ(vytest::Value(r.As<UpdateFriendBranchRequest_s>().user_id), me);
         EXPECT_EQ(vytest::Value(r.As<UpdateFriendBranchRequest_s>().friend_id), 42u);
         EXPECT_EQ(vytest::Value(r.As<UpdateFriendBranchRequest_s>().branch_id), 7u);
       }},
      {"AddFriendConfirm", [&] { view.addFriendConfirm(kBob, 1, "ok"); },
       [&](const RecordedRequest& r) {
         EXPECT_EQ(vytest::Value(r.As<AddFriendConfirmRequest_s>().user_id), me);
         EXPECT_EQ(vytest::Value(r.As<AddFriendConfirmRequest_s>().friend_id), kBob);
         EXPECT_EQ(vytest::Value(r.As<AddFriendConfirmRequest_s>().result_code), 1u);
         EXPECT_STREQ(r.As<AddFriendConfirmRequest_s>().result_msg, "ok");
       }},
      {"DeleteFriend", [&] { view.deleteFriend(kBobTwin); },
       [&](const RecordedRequest& r) {
         EXPECT_EQ(vytest::Value(r.As<DeleteFriendRequest_s>().user_id), me);
         // The twin shares Bob's low 32 bits, so an id cut to 32 bits on its way into the record
         // would fail to match here.
         EXPECT_EQ(vytest::Value(r.As<DeleteFriendRequest_s>().friend_id), kBobTwin);
       }},
      {"UpdateFriendRemark", [&] { view.updateFriendRemark(kBob, QStringLiteral("老同学")); },
       [&](const RecordedRequest& r) {
         EXPECT_EQ(vytest::Value(r.As<UpdateFriendRemarkRequest_s>().user_id), me);
         EXPECT_EQ(vytest::Value(r.As<UpdateFriendRemarkRequest_s>().friend_id), kBob);
         EXPECT_EQ(QString::fromUtf8(r.As<UpdateFriendRemarkRequest_s>().remark), QStringLiteral("老同学"));
       }},
      {"AddFriendVerify", [&] { view.sendFriendVerification(other, 4, 3, "blue"); },
       [&](const RecordedRequest& r) {
         EXPECT_EQ(vytest::Value(r.As<FriendVerificationRequest_s>().user_id), me);
         EXPECT_EQ(vytest::Value(r.As<FriendVerificationRequest_s>().friend_id), kBob);
         EXPECT_EQ(vytest::Value(r.As<FriendVerificationRequest_s>().type), 4u);
         EXPECT_EQ(vytest::Value(r.As<FriendVerificationRequest_s>().question_type), 3u);
         EXPECT_STREQ(r.As<FriendVerificationRequest_s>().verify_msg, "blue");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // Counting first makes the wait below insist on a new request: with 0 earlier calls it waits
    // for 1, with 1 it waits for 2.
    const size_t before = rig_.count(c.method);
    c.ask();
    ASSERT_TRUE(rig_.waitForRequest(c.method, before + 1));
    rig_.korvo().Read([&](const std::vector<RecordedRequest>& calls) {
      // Walks from the newest call back, because other methods may have been recorded since. The
      // return leaves the lambda after the first match, so older calls of the same method are not
      // checked.
      for (auto call = calls.rbegin(); call != calls.rend(); ++call)
        if (call->method == c.method) return c.check(*call);
    });
  }
}

// Two views share the same agents. Either may start a load, and both must see the same signals in
// the same order, while the history request goes out with the first list alone.
TEST_F(FriendListViewTest, TheLoadReachesEveryViewInOrderAndTheHistoryIsAskedOncePerSignIn) {
  FriendListView page;
  FriendListView dialog;
  // Index 0 records what page hears and index 1 what dialog hears.
  std::vector<std::string> order[2];
  FriendListView* views[] = {&page, &dialog};
  for (int i = 0; i < 2; ++i) {
    // The slots capture the vector this reference is bound to, so they stay valid after the loop
    // iteration ends.
    std::vector<std::string>& seen = order[i];
    QObject::connect(views[i], &FriendListView::sig_getBranchListResponse,
                     [&seen](const Vy_GetBranchListResponse&) { seen.push_back("branches"); });
    QObject::connect(views[i], &FriendListView::sig_getFriendBaseInfoListResponse,
                     [&seen](const Vy_GetBranchListResponse&) { seen.push_back("details"); });
    QObject::connect(views[i], &FriendListView::sig_getBranchListAndDetailInfo,
                     [&seen](const Vy_GetBranchListResponse&) { seen.push_back("states"); });
  }
  // The recorder listens on dialog although page starts the first load, so the wait succeeds only
  // if the answer reaches a view that did not ask.
  SignalRecorder<Vy_GetBranchListResponse> loaded(&dialog, &FriendListView::sig_getBranchListAndDetailInfo);

  // Bob in two branches, his twin (same low 32 bits) in one.
  page.getBranchListAndDetailInfo();
  // The first argument gives the branches with ids and remarks, the second the nicknames. Bob has
  // a remark in branch 1 and none in branch 2, which tells his two entries apart.
  answerLoad({{1, "Friends", {{kBob, "remark"}, {kBobTwin, ""}}}, {2, "Work", {{kBob, ""}}}},
             {{kBob, "Bob"}, {kBobTwin, "Twin"}});
  ASSERT_TRUE(loaded.waitFor());
  const Vy_GetBranchListResponse list = std::get<0>(loaded.last());
  // The expected pair, Bob with his remark and then the twin, is what was sent under branch id 1,
  // not the content of "Work".
  EXPECT_EQ(list.branches[1].friends[0].nickName, "Bob");
  EXPECT_EQ(list.branches[1].friends[0].remark, "remark");
  // Nicknames are matched on the full 64-bit id. A match on the low half could give the twin Bob's
  // name.
  EXPECT_EQ(list.branches[1].friends[1].nickName, "Twin");
  EXPECT_EQ(list.branches[1].friends[1].mtsIp, "10.0.0.9");

  // Two reloads, one of them an empty list: no history asked again.
  dialog.getBranchListAndDetailInfo();
  answerLoad({{1, "Friends", {{kBob, ""}}}}, {{kBob, "Bob"}}, 2);
  ASSERT_TRUE(loaded.waitFor(2));
  page.getBranchListAndDetailInfo();
  // The third request counts page's first load, dialog's reload and this one. Waiting for it
  // ensures the empty answer has a request to belong to.
  ASSERT_TRUE(rig_.waitForRequest("GetBranchList", 3));
  answerBranchList({});
  // Nothing further is expected after the empty list, so there is no signal to wait for. Settling
  // gives a surplus signal or history request time to show itself before the checks.
  rig_.settle();

  // Two full loads give three entries each, and the empty list gives "branches" alone because
  // there are no friends to fetch details or states for: 3 + 3 + 1 = 7.
  const std::vector<std::string> twoAndAHalfLoads = {"branches", "details", "states",  "branches",
                                                     "details",  "states",  "branches"};
  EXPECT_EQ(order[0], twoAndAHalfLoads);
  EXPECT_EQ(order[1], twoAndAHalfLoads);
  ASSERT_EQ(historyAsked().size(), 1u);
  // Bob appears twice because he is in two branches: the ids follow the branch list entry by
  // entry, without removing duplicates.
  EXPECT_EQ(historyAsked()[0], (std::vector<quint64>{kBob, kBobTwin, kBob}));
  // The friends are the senders and the signed-in user is the receiver.
  EXPECT_EQ(vytest::Value(rig_.requests<HistoryMessageCountInfoRequest_s>("HistoryMessageCountInfo")[0].to_user_id),
            rig_.userId());
}

// Having no friends must not suppress the request made for the sign-in, even though the later
// steps of the load have nothing to fetch.
TEST_F(FriendListViewTest, AnEmptyFirstListStillAsksTheHistoryWithNoFriends) {
  FriendListView view;
  SignalRecorder<Vy_GetBranchListResponse> branches(&view, &FriendListView::sig_getBranchListResponse);
  view.getBranchListAndDetailInfo();
  ASSERT_TRUE(rig_.waitForRequest("GetBranchList"));
  answerBranchList({});
  ASSERT_TRUE(branches.waitFor());
  ASSERT_TRUE(rig_.waitForRequest("HistoryMessageCountInfo"));
  // Checks for one recorded request with zero ids. If the hook had recorded no request, at(0)
  // would throw.
  EXPECT_EQ(historyAsked().at(0), std::vector<quint64>{});
}

// A notice carries two ids, and the friendship ends when friend_id is the signed-in user and
// user_id is the friend who removed him.
TEST_F(FriendListViewTest, OnlyANoticeThatRemovesTheUserEndsAFriendshipAndOnlyOnceForAllViews) {
  FriendListView page;
  FriendListView dialog;
  SignalRecorder<Vy_GetBranchListResponse> loaded(&page, &FriendListView::sig_getBranchListAndDetailInfo);
  page.getBranchListAndDetailInfo();
  answerLoad({{1, "Friends", {{kBob, ""}, {kBobTwin, ""}}}, {2, "Work", {{kBob, ""}}}},
             {{kBob, "Bob"}, {kBobTwin, "Twin"}});
  ASSERT_TRUE(loaded.waitFor());
  SignalRecorder<quint64> pageHeard(&page, &FriendListView::sig_deleteFrientNotify);
  SignalRecorder<quint64> dialogHeard(&dialog, &FriendListView::sig_deleteFrientNotify);
  BuddyAgent* buddies = VyClient::instance()->getBuddyAgent();
  // Asks the agent's own list rather than a view, so the test sees whether the friend is really
  // gone. The flag starts false and the filled-in details are ignored.
  const auto isFriend = [&](quint64 id) {
    Vy_FriendBaseInfoData info;
    bool found = false;
    buddies->getFriendBaseInfo(id, info, found);
    return found;
  };

  DeleteFriendNotify_s otherPair{};
  // Both ids are in the user's list, so a check that merely looked for a known friend would
  // wrongly accept this notice.
  otherPair.user_id = kBob;
  otherPair.friend_id = kBobTwin;
  rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_DeleteFrientNotify(bytes(otherPair)); });
  rig_.settle();
  // The sum is zero only if neither view heard anything, and the settle before it gives a wrong
  // signal time to arrive.
  EXPECT_EQ(pageHeard.count() + dialogHeard.count(), 0u);
  EXPECT_TRUE(isFriend(kBob));

  DeleteFriendNotify_s removesMe{};
  removesMe.user_id = kBob;
  removesMe.friend_id = rig_.userId();
  rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_DeleteFrientNotify(bytes(removesMe)); });
  rig_.settle();
  ASSERT_EQ(pageHeard.count(), 1u);
  // With two views on one agent, handling the notice once per view would give counts of 2 here.
  ASSERT_EQ(dialogHeard.count(), 1u);
  EXPECT_EQ(std::get<0>(pageHeard.last()), kBob);
  EXPECT_FALSE(isFriend(kBob));  // out of both branches
  // Removal compares the whole id: the twin with the same low 32 bits stays.
  EXPECT_TRUE(isFriend(kBobTwin));
}

// Covers two independent paths at once: a pushed refusal that needs a lookup before it can be
// shown, and a request that times out.
TEST_F(FriendListViewTest, TipsAndFailuresReachEachViewOnce) {
  FriendListView view;
  SignalRecorder<Vy_FriendBaseInfoData> rejected(&view, &FriendListView::sig_rejectTip);
  SignalRecorder<Vy_ChatResult, QVariant> failed(&view, &FriendListView::sig_requestFailed);

  AddFriendNotify_s notice{};
  notice.user_id = rig_.userId();
  notice.friend_id = kBob;
  notice.code = 2;  // he refused
  rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_AddFriendNotify(bytes(notice)); });
  // The notice is filled with ids and a code but no name, so the tip waits for this base
  // information, which supplies the nickname checked below.
  answerBaseInfos({{kBob, "Bob"}});

  view.addBranch("Work");
  // The timeout is reported with the command and the sequence number of the recorded request,
  // which ties the failure to this addBranch call.
  answerNext("AddBranch", [](IKorvoCallBackNotify& server, int cseq) { server.OnTimeOut(vycmd::kAddBranch, cseq); });

  ASSERT_TRUE(rejected.waitFor());
  ASSERT_TRUE(failed.waitFor());
  rig_.settle();
  EXPECT_EQ(rejected.count(), 1u);
  EXPECT_EQ(std::get<0>(rejected.last()).userId, kBob);
  EXPECT_EQ(std::get<0>(rejected.last()).nickName, "Bob");
  EXPECT_EQ(failed.count(), 1u);
  EXPECT_EQ(std::get<0>(failed.last()).code, kRequestTimedOut);
  // The failed request travels back inside the QVariant, so a receiver can tell which branch name
  // was not added.
  EXPECT_EQ(std::get<1>(failed.last()).value<Vy_AddBranchRequest>().branchName, "Work");
}

}  // namespace
