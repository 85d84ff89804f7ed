// The friend agent on a recording signalling client and a hub of its own, both on the test's
// thread: requests and answers run at once, results are recorded as they leave.
#include "dorvant/agents/buddy_agent.h"
#include "dorvant/hubs/buddy_sig_sender.h"
#include "korvo_common_holder.h"
#include "packed_value.h"
#include "qt_test_support.h"
#include "recording_korvo.h"

#include <gtest/gtest.h>

#include <QThread>

#include <functional>
#include <mutex>
#include <tuple>
#include <vector>

namespace {

// This is 2^32 + 5, so a cut to 32 bits would turn it into 5 and fail the checks that compare a
// sent user_id with it.
constexpr quint64 kMe = 4294967301ull;  // beyond 32 bits on purpose
// The black list's id is below the default branch's, so a walk in ascending branch id meets the
// black list first. Several expectations on which entry of a doubled friend comes first rest on
// that.
constexpr quint64 kDefault = 20;
constexpr quint64 kBlack = 10;

// The state starts as unknown so that a test can tell an entry the agent filled from one it left
// alone. The other fields keep their defaults.
Vy_FriendBaseInfoData entry(quint64 userId) {
  Vy_FriendBaseInfoData e;
  e.userId = userId;
  e.onlineState = kUnknownOnlineState;
  return e;
}

// The ids a request record carries after its packed header.
QList<quint64> IdsOf(const void* ids, uint32_t count) {
  // The ids are copied out here because the fixture keeps them after the call that carried the
  // record has returned.
  const std::vector<quint64> copy = vytest::Values<quint64>(ids, count);
  return QList<quint64>(copy.begin(), copy.end());
}

// Friends are appended in the order given and repeats are kept, so a test can lay out exact rows.
BranchDetailInfo branch(quint64 id, const QString& name, QList<quint64> friends) {
  BranchDetailInfo b;
  b.branchId = id;
  b.branchName = name;
  for (quint64 f : friends) b.friends.append(entry(f));
  return b;
}

// Each test plays the server: it emits a request signal on agent_, reads the sequence number
// korvo_ recorded for it, and emits the answer on hub_ with that number. The agent holds the
// holder and the hub it was built with, so both are declared before it.
class BuddyAgentTest : public ::testing::Test {
 protected:
  BuddyAgentTest() {
    testApp();
    // The hook keeps the id lists of the two requests that carry one, under the method's name. A
    // later call of the same method replaces the list. It is set in the constructor body, when
    // ids_ and idsLock_, declared after agent_, already exist.
    korvo_.set_during_call([this](const std::string& method, const void* record) {
      std::lock_guard<std::mutex> lock(idsLock_);
      if (method == "GetFriendBasicInfo") {
        const auto* r = static_cast<const GetFriendBasicInfoRequest_s*>(record);
        ids_[method] = IdsOf(r->friend_id, r->friend_count);
      } else if (method == "GetUserOnlineState") {
        const auto* r = static_cast<const GetUserOnlineStateRequest_s*>(record);
        ids_[method] = IdsOf(r->user_id, r->user_count);
      }
    });
  }
  // The agent goes first, in the destructor body, while the hub, the holder and the recording
  // client it was built on are still alive. Members are destroyed only after this body.
  ~BuddyAgentTest() override { delete agent_; }

  // The sequence number of the last call of method, 0 when there was none.
  int lastCseq(const std::string& method) {
    // The search runs from the newest call back, so repeated requests give the latest number. Read
    // it after the emit that causes the request; read earlier, it names an older one.
    return korvo_.Read([&](const std::vector<RecordedRequest>& calls) {
      for (auto call = calls.rbegin(); call != calls.rend(); ++call)
        if (call->method == method) return call->cseq;
      return 0;
    });
  }
  // Gives the fixed part of the newest record of that method; the ids behind it come from lastIds.
  // Without such a call the result is a value-initialised Record, so a missing request shows up as
  // a failed comparison with zero fields.
  template <typename Record>
  Record lastRecord(const std::string& method) {
    return korvo_.Read([&](const std::vector<RecordedRequest>& calls) {
      for (auto call = calls.rbegin(); call != calls.rend(); ++call)
        if (call->method == method) return call->As<Record>();
      return Record{};
    });
  }
  // Only GetFriendBasicInfo and GetUserOnlineState are recorded by the hook. For another method,
  // or before the first call, operator[] inserts and returns an empty list.
  QList<quint64> lastIds(const std::string& method) {
    std::lock_guard<std::mutex> lock(idsLock_);
    return ids_[method];
  }

  // Loads the default branch (20) with 1, 2 and the black list (10) with 3, and answers the
  // base information and the states.
  void load() {
    emit agent_->getBranchListAndDetailInfoRequest(Vy_GetBranchListRequest{kMe, 0});
    Vy_GetBranchListResponse list;
    list.userId = kMe;
    list.branchIds = {kDefault, kBlack};
    list.branches[kDefault] = branch(kDefault, BuddyAgent::kDefaultBranchName, {1, 2});
    list.branches[kBlack] = branch(kBlack, QString::fromUtf8("黑名单"), {3});
    // The three answers must come in this order. Each one makes the agent send the next request at
    // once, so the number lastCseq reads on the next line exists only after this line has run. The
    // last two answers are empty, which leaves the entries with the unknown state.
    emit hub_.sig_getBranchListResponse(lastCseq("GetBranchList"), list);
    emit hub_.sig_getFriendBaseInfoListResponse(lastCseq("GetFriendBasicInfo"), Vy_GetFriendBaseInfoListResponse());
    emit hub_.sig_getUserOnlineStateResponse(lastCseq("GetUserOnlineState"), Vy_GetUserOnlineStateResponse());
  }

  RecordingKorvo korvo_;
  KorvoCommonHolder holder_{korvo_};
  BuddySigSender hub_;
  BuddyAgent* agent_ = new BuddyAgent(holder_, hub_, QThread::currentThread());
  std::mutex idsLock_;
  std::map<std::string, QList<quint64>> ids_;
};

// Takes the chain step by step: branch list, base information, states, then the complete list.
// User 2 stands in both branches but gets one record in each answer, which shows which of his
// entries is filled.
TEST_F(BuddyAgentTest, TheLoadChainMergesDetailsAndStatesAndPushesUpdateFriendsAndCaches) {
  SignalRecorder listed(agent_, &BuddyAgent::sig_getBranchListResponse);
  SignalRecorder detailed(agent_, &BuddyAgent::sig_getFriendBaseInfoListResponse);
  SignalRecorder complete(agent_, &BuddyAgent::sig_getBranchListAndDetailInfo);

  emit agent_->getBranchListAndDetailInfoRequest(Vy_GetBranchListRequest{kMe, 0});
  EXPECT_EQ(lastRecord<GetBranchListRequest_s>("GetBranchList").user_id, kMe);
  Vy_GetBranchListResponse list;
  list.userId = kMe;
  list.branchIds = {kDefault, kBlack, kDefault};  // a repeated id asks its friends twice
  list.branches[kDefault] = branch(kDefault, BuddyAgent::kDefaultBranchName, {1, 2});
  list.branches[kBlack] = branch(kBlack, QString::fromUtf8("黑名单"), {2});
  list.branches[kBlack].friends[0].remark = "bob";  // the user's own name for him
  emit hub_.sig_getBranchListResponse(lastCseq("GetBranchList"), list);
  // The base information is asked in the order of branchIds, repeats included: branch 20 gives 1,
  // 2, branch 10 gives 2, and branch 20 again gives 1, 2. The state request further down walks the
  // stored branches instead, so each branch counts once there.
  EXPECT_EQ(lastIds("GetFriendBasicInfo"), (QList<quint64>{1, 2, 2, 1, 2}));
  EXPECT_EQ(lastRecord<GetFriendBasicInfoRequest_s>("GetFriendBasicInfo").user_id, kMe);

  Vy_GetFriendBaseInfoListResponse details;
  Vy_FriendBaseInfoData one = entry(1);
  one.nickName = "Ann";
  one.avatar = "http://img/a";
  one.level = 9;
  Vy_FriendBaseInfoData two = entry(2);
  two.avatar = "HTTP://img/b";
  // User 99 is in no branch, and his record must not create an entry: the state request that
  // follows asks for 2, 1, 2 only.
  details.friends = {one, two, entry(99)};
  emit hub_.sig_getFriendBaseInfoListResponse(lastCseq("GetFriendBasicInfo"), details);
  // Ascending branch ids: the black list (10) comes first.
  EXPECT_EQ(lastIds("GetUserOnlineState"), (QList<quint64>{2, 1, 2}));

  Vy_GetUserOnlineStateResponse states;
  Vy_UserOnlineStateInfo s1;
  s1.userId = 1;
  s1.onlineState = Online;
  s1.mtsIp = "10.0.0.1";
  s1.mtsPort = 7000;
  s1.hasCamera = 1;
  Vy_UserOnlineStateInfo s2;
  s2.userId = 2;
  s2.onlineState = Busy;
  states.states = {s1, s2};
  emit hub_.sig_getUserOnlineStateResponse(lastCseq("GetUserOnlineState"), states);

  ASSERT_TRUE(complete.waitFor());
  ASSERT_EQ(listed.count(), 1u);
  ASSERT_EQ(detailed.count(), 1u);
  const Vy_GetBranchListResponse done = std::get<0>(complete.last());
  const Vy_FriendBaseInfoData kept1 = done.branches[kDefault].friends[0];
  EXPECT_EQ(kept1.nickName, "Ann");
  // The lower-case http address gains "/1.png", while user 2's address with an upper-case HTTP is
  // expected unchanged below.
  EXPECT_EQ(kept1.avatar, "http://img/a/1.png");
  EXPECT_EQ(kept1.level, 9);
  EXPECT_EQ(kept1.onlineState, Online);
  EXPECT_EQ(kept1.mtsIp, "10.0.0.1");
  EXPECT_EQ(kept1.mtsPort, 7000);
  EXPECT_EQ(kept1.hasCamera, 1);
  // User 2's first entry (the black list) takes the state; the answer had one entry for him.
  EXPECT_EQ(done.branches[kBlack].friends[0].onlineState, Busy);
  EXPECT_EQ(done.branches[kBlack].friends[0].avatar, "HTTP://img/b");
  EXPECT_EQ(done.branches[kBlack].friends[0].remark, "bob");  // base information carries no remark
  // The single state record for user 2 went to his black-list entry, so his second entry, in the
  // default branch, keeps the unknown state.
  EXPECT_EQ(done.branches[kDefault].friends[1].onlineState, kUnknownOnlineState);

  // A room user's state is cached; a push then updates friend entries and the cache.
  SignalRecorder shown(agent_, &BuddyAgent::sig_showUserOnlineStateInfo);
  emit agent_->getShowUserOnlineStateInfo(2);
  Vy_GetUserOnlineStateResponse room;
  room.states = {s2};
  emit hub_.sig_getUserOnlineStateResponse(lastCseq("GetUserOnlineState"), room);
  ASSERT_TRUE(shown.waitFor());
  Vy_FriendStateInfo push;
  push.userId = 2;
  push.onlineState = Away;
  push.terminalType = 6;
  push.mtsIp = "10.0.0.2";
  push.mtsPort = 7001;
  SignalRecorder pushed(agent_, &BuddyAgent::sig_friendStateNotify);
  emit hub_.sig_friendStateNotify(push);
  ASSERT_TRUE(pushed.waitFor());
  // The count is taken before the second look-up and compared after it, which proves that the
  // answer came from the cache. The recorder counts from its creation, so waiting for 2 means one
  // more signal after the first.
  const size_t asked = korvo_.Count("GetUserOnlineState");
  emit agent_->getShowUserOnlineStateInfo(2);  // cached: answered at once, nothing sent
  ASSERT_TRUE(shown.waitFor(2));
  EXPECT_EQ(korvo_.Count("GetUserOnlineState"), asked);
  // The cached state was Busy when it was stored; Away and the new address show that the push
  // reached the cache. The look-up by id below then shows the same for the friend entry.
  EXPECT_EQ(std::get<0>(shown.last()).onlineState, Away);
  EXPECT_EQ(std::get<0>(shown.last()).mtsIp, "10.0.0.2");
  Vy_FriendBaseInfoData info;
  bool found = false;
  agent_->getFriendBaseInfo(2, info, found);
  ASSERT_TRUE(found);
  EXPECT_EQ(info.onlineState, Away);
  EXPECT_EQ(info.terminalType, 6);
}

// Every field of an entry, to compare two entries whole.
auto Fields(const Vy_FriendBaseInfoData& e) {
  return std::make_tuple(e.userId, e.nickName, e.avatarId, e.avatar, e.sign, e.level, e.remark, e.onlineState, e.mtsIp,
                         e.mtsPort, e.hasCamera, e.terminalType);
}

// The agent answers a friend by id from an index kept beside its branch list. After each change
// of the list, every friend's look-up must give his first entry in the list (ascending branch
// id, then list order), and a removed friend none. Ids beyond 32 bits, two of them sharing their
// low 32 bits with a third friend, 5.
TEST_F(BuddyAgentTest, FriendLookUpsAgreeWithTheBranchListAfterEveryChange) {
  constexpr quint64 kHigh = (1ull << 32) + 5;
  constexpr quint64 kTwin = (2ull << 32) + 5;
  constexpr quint64 kFive = 5;
  constexpr quint64 kAnchor = 40;  // stays in the default branch: the list is read through him
  constexpr quint64 kWork = 30;    // a branch after the default one
  constexpr quint64 kWorker = (1ull << 40) + 1;
  constexpr quint64 kAdded = (1ull << 40) + 7;
  // The last two probes, 6 and (3 << 32) + 5, are never in the list. The second shares its low 32
  // bits with three ids that are, so it must still not be found.
  const QList<quint64> probes = {kHigh, kTwin, kFive, kAnchor, kWorker, kAdded, 6, (3ull << 32) + 5};

  auto named = [](quint64 userId, const char* nickName) {
    Vy_FriendBaseInfoData e = entry(userId);
    e.nickName = nickName;
    return e;
  };
  auto answerDetails = [this](QList<Vy_FriendBaseInfoData> friends) {
    Vy_GetFriendBaseInfoListResponse details;
    details.friends = friends;
    emit hub_.sig_getFriendBaseInfoListResponse(lastCseq("GetFriendBasicInfo"), details);
  };
  // An add notice with code 1 makes the agent put the friend into the default branch and ask for
  // his base information. The caller decides whether that request gets an answer.
  auto allow = [this](quint64 friendId) {
    Vy_AddFriendNotify notify;
    notify.userId = kMe;
    notify.friendId = friendId;
    notify.code = 1;
    emit hub_.sig_addFriendNotify(notify);
  };
  // Allowing a friend the default branch holds adds nothing; its empty merge shows the list.
  auto keptList = [&] {
    SignalRecorder merged(agent_, &BuddyAgent::sig_getFriendBaseInfoListResponse);
    allow(kAnchor);
    answerDetails({});
    EXPECT_TRUE(merged.waitFor());
    return merged.count() == 0 ? Vy_GetBranchListResponse() : std::get<0>(merged.last());
  };
  // Sends only the branch list and leaves the base-information request it causes open, so a step
  // can choose the details and their order. The branch ids are given out of order on purpose; the
  // walk is still 10, 20, 30.
  auto loadList = [&](QList<quint64> black, QList<quint64> mine, QList<quint64> work) {
    emit agent_->getBranchListAndDetailInfoRequest(Vy_GetBranchListRequest{kMe, 0});
    Vy_GetBranchListResponse list;
    list.userId = kMe;
    list.branchIds = {kDefault, kWork, kBlack};
    list.branches[kBlack] = branch(kBlack, QString::fromUtf8("黑名单"), black);
    list.branches[kDefault] = branch(kDefault, BuddyAgent::kDefaultBranchName, mine);
    list.branches[kWork] = branch(kWork, "work", work);
    emit hub_.sig_getBranchListResponse(lastCseq("GetBranchList"), list);
  };
  // Answers the newest request of the named method through whichever hub signal is passed in.
  // Despite the name, a code other than 0 makes it a refusal, as in the step that uses 500.
  auto succeed = [this](const char* method, void (BuddySigSender::*answer)(int, Vy_ChatResult), int code = 0) {
    Vy_ChatResult result;
    result.code = code;
    emit(hub_.*answer)(lastCseq(method), result);
  };

  // One change and the list expected after it. Steps build on each other: each starts from what
  // the one before left, so adding, removing or reordering one changes the expected rows of those
  // that follow.
  struct Step {
    const char* what;
    std::function<void()> act;
    QList<quint64> walk;    // the ids of the kept entries after the step, in walk order
    QStringList nickNames;  // theirs, in the same order
  };
  const QStringList afterLoad = {"high A", "twin", "anchor", "high B", "five", "worker"};
  // The two empty names are kWorker and kTwin as added to the default branch: their steps never
  // answer the details request. The named "twin" is the black list's entry and the last "worker"
  // the work branch's.
  const QStringList afterAdds = {"high A", "twin", "anchor", "high B", "five", "added", "", "", "worker"};
  const QStringList afterDeletes = {"twin", "anchor", "high B", "added", "", "", "worker"};
  const Step steps[] = {
      {"load, details and states answered in another order",
       [&] {
         // The walk after this is kHigh, kTwin from branch 10, kAnchor, kHigh, kFive from branch
         // 20 and kWorker from branch 30. kHigh therefore has two entries, which the later delete
         // needs.
         loadList({kHigh, kTwin}, {kAnchor, kHigh, kFive}, {kWorker});
         // The k-th record of a user fills his k-th entry: kHigh's black-list entry gets "high A".
         answerDetails({named(kFive, "five"), named(kWorker, "worker"), named(kHigh, "high A"), named(kTwin, "twin"),
                        named(kAnchor, "anchor"), named(kHigh, "high B")});
         Vy_UserOnlineStateInfo twin;
         twin.userId = kTwin;
         twin.onlineState = Busy;
         Vy_UserOnlineStateInfo high = twin;
         high.userId = kHigh;
         high.onlineState = Online;
         Vy_GetUserOnlineStateResponse states;
         // kHigh has two entries, so he gets two records, one for each; a single record would
         // leave his second entry unknown.
         states.states = {twin, high, high};
         emit hub_.sig_getUserOnlineStateResponse(lastCseq("GetUserOnlineState"), states);
       },
       {kHigh, kTwin, kAnchor, kHigh, kFive, kWorker},
       afterLoad},
      {"add a new friend",
       [&] {
         // The new friend is appended at the end of the default branch, behind kFive and before
         // the work branch. His name arrives only with the details answered on the next line.
         allow(kAdded);
         answerDetails({named(kAdded, "added")});
       },
       {kHigh, kTwin, kAnchor, kHigh, kFive, kAdded, kWorker},
       {"high A", "twin", "anchor", "high B", "five", "added", "worker"}},
      {"add one whose only entry is in a later branch: the new entry comes first",
       [&] { allow(kWorker); },
       {kHigh, kTwin, kAnchor, kHigh, kFive, kAdded, kWorker, kWorker},
       {"high A", "twin", "anchor", "high B", "five", "added", "", "worker"}},
      {"add one the black list holds",
       [&] { allow(kTwin); },
       {kHigh, kTwin, kAnchor, kHigh, kFive, kAdded, kWorker, kTwin, kWorker},
       afterAdds},
      {"delete the first of two entries: the rows behind move up",
       [&] {
         // Only the black-list entry "high A" goes. The look-up for kHigh must now lead to "high
         // B" in the default branch, and kTwin moves from row 1 to row 0 of the black list, so an
         // index holding row numbers has to be corrected.
         emit agent_->deleteFriendRequest(Vy_DeleteFrientRequest{kMe, kHigh});
         succeed("DeleteFriend", &BuddySigSender::sig_deleteFrientResponse);
       },
       {kTwin, kAnchor, kHigh, kFive, kAdded, kWorker, kTwin, kWorker},
       afterAdds.mid(1)},
      {"a refused delete changes nothing",
       [&] {
         emit agent_->deleteFriendRequest(Vy_DeleteFrientRequest{kMe, kFive});
         succeed("DeleteFriend", &BuddySigSender::sig_deleteFrientResponse, 500);
       },
       {kTwin, kAnchor, kHigh, kFive, kAdded, kWorker, kTwin, kWorker},
       afterAdds.mid(1)},
      {"delete in the middle of a branch",
       [&] {
         // kFive was in row 2 of the default branch, so the entries for kAdded, kWorker and kTwin
         // behind him each move up by one. For kAdded and kWorker these are their first entries,
         // so their look-ups depend on the new rows.
         emit agent_->deleteFriendRequest(Vy_DeleteFrientRequest{kMe, kFive});
         succeed("DeleteFriend", &BuddySigSender::sig_deleteFrientResponse);
       },
       {kTwin, kAnchor, kHigh, kAdded, kWorker, kTwin, kWorker},
       afterDeletes},
      {"move to another branch: the next load brings the server's list",
       [&] {
         // A successful move leaves the kept rows as they are: kTwin stays in branches 10 and 20.
         // He appears in the work branch only when the reload step delivers a list that has him
         // there.
         emit agent_->changeBranchRequest(Vy_ChangeBranchRequest{kMe, kTwin, kWork});
         succeed("UpdateFriendBranch", &BuddySigSender::sig_changeBranchResponse);
       },
       {kTwin, kAnchor, kHigh, kAdded, kWorker, kTwin, kWorker},
       afterDeletes},
      {"remark",
       [&] {
         // Neither the walk nor the nicknames show a remark. What guards it is the comparison of
         // all fields below, where the look-up and the list must carry the same one.
         emit agent_->updateFriendRemarkRequest(Vy_UpdateFriendRemarkRequest{kMe, kAdded, "old friend"});
         succeed("UpdateFriendRemark", &BuddySigSender::sig_updateFriendRemarkResponse);
       },
       {kTwin, kAnchor, kHigh, kAdded, kWorker, kTwin, kWorker},
       afterDeletes},
      {"state push: the first entry in each branch",
       [&] {
         // kTwin has an entry in the black list and another in the default branch. The look-up
         // answers with the black-list one, and its state and address must match the list after
         // the push.
         Vy_FriendStateInfo push;
         push.userId = kTwin;
         push.onlineState = Away;
         push.mtsIp = "10.0.0.9";
         emit hub_.sig_friendStateNotify(push);
       },
       {kTwin, kAnchor, kHigh, kAdded, kWorker, kTwin, kWorker},
       afterDeletes},
      {"reload",
       [&] {
         // A new load replaces the list whole: kHigh, kWorker and kAdded must no longer be found,
         // and kFive, deleted earlier, is found again. The names are empty because this load's
         // details are never answered.
         loadList({}, {kAnchor, kFive}, {kTwin});
       },
       {kAnchor, kFive, kTwin},
       {"", "", ""}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    const Vy_GetBranchListResponse list = keptList();
    QList<quint64> walk;
    QStringList nickNames;
    // Iterating the branches goes by ascending id, whatever order branchIds had, and this is the
    // order that decides which entry is a friend's first.
    for (const BranchDetailInfo& b : list.branches) {
      for (const Vy_FriendBaseInfoData& e : b.friends) {
        walk.append(e.userId);
        nickNames.append(e.nickName);
      }
    }
    EXPECT_EQ(walk, step.walk);
    EXPECT_EQ(nickNames, step.nickNames);
    for (const quint64 id : probes) {
      SCOPED_TRACE(id);
      // The expected answer is found by a plain walk over the copied list, independent of the
      // agent's index. The pointer stays valid because list lives to the end of the step.
      const Vy_FriendBaseInfoData* first = nullptr;
      for (const BranchDetailInfo& b : list.branches)
        for (const Vy_FriendBaseInfoData& e : b.friends)
          if (first == nullptr && e.userId == id) first = &e;
      Vy_FriendBaseInfoData info = entry(77);
      // found starts as the opposite of the expected value, so the call has to write it in both
      // cases. For an absent id, info must still equal entry(77), an id outside the probes, which
      // shows it was left untouched.
      bool found = first == nullptr;
      agent_->getFriendBaseInfo(id, info, found);
      ASSERT_EQ(found, first != nullptr);
      EXPECT_EQ(Fields(info), Fields(first != nullptr ? *first : entry(77)));
    }
  }
}

TEST_F(BuddyAgentTest, LookUpsFollowBranchOrder) {
  load();
  EXPECT_EQ(agent_->getBranchId(QString::fromUtf8("黑名单")), kBlack);
  // An unknown branch name falls back to the default branch's id, so a caller can't tell from the
  // result that the name was missing.
  EXPECT_EQ(agent_->getBranchId("nope"), kDefault);
  Vy_FriendBaseInfoData info = entry(77);
  bool found = true;
  agent_->getFriendBaseInfo(9, info, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(info.userId, 77u);  // left as it was
  // This direct call removes the entry at once; no request and no server answer is involved,
  // unlike deleteFriendRequest.
  agent_->deleteFriend(3);
  agent_->getFriendBaseInfo(3, info, found);
  EXPECT_FALSE(found);
  agent_->getFriendBaseInfo(1, info, found);
  EXPECT_TRUE(found);
}

// Each verify setting of the other user ends in its own tip; only an accepted add keeps him.
TEST_F(BuddyAgentTest, AddFriendAnswersEndInTheirTips) {
  struct Case {
    quint16 verifyType;
    GetFriendBaseInfoType kind;  // of the base-information request that follows; kNoTip: none
    bool kept;
  };
  // Types 0 and 5 surround the four handled values: they give no tip and cause no base-information
  // request.
  const Case cases[] = {{3, kAllowedFriend, true},   {2, kRejectedFriend, false}, {1, kVerifyIdentity, false},
                        {4, kAnswerQuestion, false}, {0, kNoTip, false},          {5, kNoTip, false}};
  load();
  SignalRecorder allowed(agent_, &BuddyAgent::sig_allowTip);
  SignalRecorder rejected(agent_, &BuddyAgent::sig_rejectTip);
  SignalRecorder verify(agent_, &BuddyAgent::sig_veryIdentityTip);
  SignalRecorder question(agent_, &BuddyAgent::sig_answerQuestionTip);
  // Raised before use, so the cases run with users 101 to 106, each new to the list. The accepted
  // case comes first and is user 101, which the check on the allow tip relies on.
  quint64 friendId = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verifyType);
    ++friendId;
    emit agent_->addFriendRequest(Vy_AddFriendRequest{kMe, friendId});
    EXPECT_EQ(lastRecord<AddFriendRequest_s>("AddFriend").friend_id, friendId);
    const size_t before = korvo_.Count("GetFriendBasicInfo");
    Vy_AddFriendResponse answer;
    answer.verifyType = c.verifyType;
    answer.questionType = 2;
    emit hub_.sig_addFriendResponse(lastCseq("AddFriend"), answer);
    if (c.kind == kNoTip) {
      // Without a new request there is nothing to answer, and lastCseq would still name the
      // previous case's request, hence the continue.
      EXPECT_EQ(korvo_.Count("GetFriendBasicInfo"), before);
      continue;
    }
    EXPECT_EQ(lastIds("GetFriendBasicInfo"), QList<quint64>{friendId});
    Vy_GetFriendBaseInfoListResponse details;
    details.friends = {entry(friendId)};
    emit hub_.sig_getFriendBaseInfoListResponse(lastCseq("GetFriendBasicInfo"), details);
    Vy_FriendBaseInfoData info;
    bool found = false;
    agent_->getFriendBaseInfo(friendId, info, found);
    EXPECT_EQ(found, c.kept);
  }
  ASSERT_TRUE(allowed.waitFor());
  ASSERT_TRUE(rejected.waitFor());
  ASSERT_TRUE(verify.waitFor());
  ASSERT_TRUE(question.waitFor());
  // Lets signals still queued arrive before counting, so that a surplus tip is caught too. Four of
  // the six cases end in a tip.
  QCoreApplication::processEvents();
  EXPECT_EQ(allowed.count() + rejected.count() + verify.count() + question.count(), 4u);
  EXPECT_EQ(std::get<0>(allowed.last()).userId, 101u);
  EXPECT_EQ(std::get<1>(question.last()), 2);
}

// Covers the three ways a friendship gets settled: someone asks the user, the user confirms, and
// the user answers someone else's question.
TEST_F(BuddyAgentTest, VerificationFlowsBothWays) {
  load();
  SignalRecorder asked(agent_, &BuddyAgent::sig_replyVeryIdentityTip);
  Vy_FriendVerificationNotify notify;
  notify.userId = 8;
  notify.friendId = kMe;
  notify.type = 1;
  notify.verifyMsg = "hi, it's me";
  // User 8 is the one asking, and kMe is the friend he wants. The tip is held back until his base
  // information has been answered, and then carries his message along.
  emit hub_.sig_friendVerificationRequestNotify(notify);
  notify.type = 2;  // dropped
  emit hub_.sig_friendVerificationRequestNotify(notify);
  Vy_GetFriendBaseInfoListResponse details;
  details.friends = {entry(8)};
  emit hub_.sig_getFriendBaseInfoListResponse(lastCseq("GetFriendBasicInfo"), details);
  ASSERT_TRUE(asked.waitFor());
  EXPECT_EQ(std::get<1>(asked.last()), "hi, it's me");

  // Confirming: the friend is added only once the server took the confirmation.
  SignalRecorder confirmed(agent_, &BuddyAgent::sig_addFriendConfirmResponse);
  SignalRecorder confirmTip(agent_, &BuddyAgent::sig_confirmAllowTip);
  Vy_AddFriendConfirmRequest confirm{kMe, 8, 1, "welcome"};
  emit agent_->addFriendConfirmRequest(confirm);
  EXPECT_STREQ(lastRecord<AddFriendConfirmRequest_s>("AddFriendConfirm").result_msg, "welcome");
  Vy_ChatResult failed;
  failed.code = 500;
  // A refused confirmation still reaches the view with its code 500, but user 8 must not be in the
  // list. The second attempt succeeds, and its base-information answer brings the tip.
  emit hub_.sig_addFriendConfirmResponse(lastCseq("AddFriendConfirm"), failed);
  Vy_FriendBaseInfoData info;
  bool found = false;
  agent_->getFriendBaseInfo(8, info, found);
  EXPECT_FALSE(found);
  emit agent_->addFriendConfirmRequest(confirm);
  emit hub_.sig_addFriendConfirmResponse(lastCseq("AddFriendConfirm"), Vy_ChatResult());
  emit hub_.sig_getFriendBaseInfoListResponse(lastCseq("GetFriendBasicInfo"), details);
  ASSERT_TRUE(confirmTip.waitFor());
  ASSERT_TRUE(confirmed.waitFor(2));
  EXPECT_EQ(std::get<0>(confirmed.at(0)).code, 500);
  agent_->getFriendBaseInfo(8, info, found);
  EXPECT_TRUE(found);

  // Answering a question: wrong, then right (added once, even when asked twice).
  SignalRecorder wrong(agent_, &BuddyAgent::sig_answerWrong);
  SignalRecorder rightTip(agent_, &BuddyAgent::sig_answerRightAllowTip);
  Vy_FriendVerificationRequest answer;
  answer.userId = kMe;
  answer.friendInfo = entry(9);
  answer.verifyType = 4;
  answer.verifyMsg = "blue";
  // A verdict of 0 gives the wrong-answer signal and adds nobody. The first 1 adds user 9, and the
  // second finds him in the default branch already, so the count at the end has to be 1.
  for (quint16 isAllow : {0, 1, 1}) {
    emit agent_->sendFriendVerificationRequest(answer);
    EXPECT_EQ(lastRecord<FriendVerificationRequest_s>("AddFriendVerify").friend_id, 9u);
    Vy_FriendVerificationResponse verdict;
    verdict.userId = kMe;
    verdict.isAllow = isAllow;
    emit hub_.sig_friendVerificationRequestResponse(lastCseq("AddFriendVerify"), verdict);
  }
  details.friends = {entry(9)};
  emit hub_.sig_getFriendBaseInfoListResponse(lastCseq("GetFriendBasicInfo"), details);
  ASSERT_TRUE(wrong.waitFor());
  ASSERT_TRUE(rightTip.waitFor());
  int entries = 0;
  // Created after load() so that the load's own complete list isn't taken for this one. The state
  // answer on the next line makes the agent publish its list, where the entries of user 9 are
  // counted.
  SignalRecorder complete(agent_, &BuddyAgent::sig_getBranchListAndDetailInfo);
  emit hub_.sig_getUserOnlineStateResponse(lastCseq("GetUserOnlineState"), Vy_GetUserOnlineStateResponse());
  ASSERT_TRUE(complete.waitFor());
  for (const auto& f : std::get<0>(complete.last()).branches[kDefault].friends) entries += f.userId == 9 ? 1 : 0;
  EXPECT_EQ(entries, 1);
}

// Deleting, renaming, settings and the own state change the kept data on success only, and the
// views get every code.
TEST_F(BuddyAgentTest, KeptDataChangesOnSuccessOnly) {
  load();
  SignalRecorder deleted(agent_, &BuddyAgent::sig_deleteFrientResponse);
  SignalRecorder state(agent_, &BuddyAgent::sig_updateOnlineStateResponse);
  Vy_ChatResult failed;
  failed.code = 404;
  failed.msg = "unknow error";
  Vy_FriendBaseInfoData info;
  bool found = false;

  // The same delete is sent twice, first refused and then accepted, so the entry's presence
  // depends on the code alone. Each response carries its request along, which is how the view
  // learns which friend it was about.
  emit agent_->deleteFriendRequest(Vy_DeleteFrientRequest{kMe, 1});
  emit hub_.sig_deleteFrientResponse(lastCseq("DeleteFriend"), failed);
  agent_->getFriendBaseInfo(1, info, found);
  EXPECT_TRUE(found);
  emit agent_->deleteFriendRequest(Vy_DeleteFrientRequest{kMe, 1});
  emit hub_.sig_deleteFrientResponse(lastCseq("DeleteFriend"), Vy_ChatResult());
  agent_->getFriendBaseInfo(1, info, found);
  EXPECT_FALSE(found);
  ASSERT_TRUE(deleted.waitFor(2));
  EXPECT_EQ(std::get<0>(deleted.at(0)).code, 404);
  EXPECT_EQ(std::get<1>(deleted.at(0)).friendId, 1u);

  Vy_UpdateOnlineStateRequest mine;
  mine.userId = 2;  // a friend entry stands in for the user's own entry
  mine.onlineState = Busy;
  mine.terminalType = 6;
  emit agent_->updateOnlineStateRequest(mine);
  EXPECT_EQ(lastRecord<ChangeOnlineStateRequest_s>("ChangeOnlineState").online_state, Busy);
  emit hub_.sig_updateOnlineStateResponse(lastCseq("ChangeOnlineState"), failed);
  agent_->getFriendBaseInfo(2, info, found);
  // load() answered the states with nothing, so the unknown state here means the refused change to
  // Busy wasn't kept.
  EXPECT_EQ(info.onlineState, kUnknownOnlineState);
  emit agent_->updateOnlineStateRequest(mine);
  emit hub_.sig_updateOnlineStateResponse(lastCseq("ChangeOnlineState"), Vy_ChatResult());
  agent_->getFriendBaseInfo(2, info, found);
  EXPECT_EQ(info.onlineState, Busy);
  ASSERT_TRUE(state.waitFor(2));
  EXPECT_EQ(std::get<0>(state.at(0)).code, 404);
}

// No list is loaded: passing a result to the views together with its request doesn't depend on the
// kept data.
TEST_F(BuddyAgentTest, ResultsReachTheViewsWithTheirRequestsOrAMarkWhenNoneWaits) {
  SignalRecorder remark(agent_, &BuddyAgent::sig_updateFriendRemarkResponse);
  SignalRecorder settings(agent_, &BuddyAgent::sig_setFriendSettingResponse);
  SignalRecorder rename(agent_, &BuddyAgent::sig_updateBranchNameResponse);
  SignalRecorder added(agent_, &BuddyAgent::sig_addBranchResponse);
  emit agent_->updateFriendRemarkRequest(Vy_UpdateFriendRemarkRequest{kMe, 1, QString::fromUtf8("老同学")});
  EXPECT_EQ(QString::fromUtf8(lastRecord<UpdateFriendRemarkRequest_s>("UpdateFriendRemark").remark),
            QString::fromUtf8("老同学"));
  emit hub_.sig_updateFriendRemarkResponse(lastCseq("UpdateFriendRemark"), Vy_ChatResult());
  // This number and the ones below belong to no waiting request. The remark, setting and rename
  // results still go to the views, marked with kSpareNoPendingRequest or a text; only the added
  // branch is swallowed, so added ends with a single signal.
  emit hub_.sig_updateFriendRemarkResponse(987654, Vy_ChatResult());
  emit hub_.sig_setFriendSettingResponse(987655, Vy_ChatResult());
  emit hub_.sig_updateBranchNameResponse(987656, Vy_ChatResult());
  emit hub_.sig_addBranchResponse(987657, Vy_AddBranchResponse());  // nothing
  emit agent_->addBranchRequest(Vy_AddBranchRequest{kMe, "work"});
  // The request built above names only the user and the branch; the sent record must still carry 1
  // as its sort value.
  EXPECT_EQ(lastRecord<AddBranchRequest_s>("AddBranch").branch_sort, 1);
  emit hub_.sig_addBranchResponse(lastCseq("AddBranch"), Vy_AddBranchResponse{kMe, 30, "work"});
  ASSERT_TRUE(remark.waitFor(2));
  ASSERT_TRUE(added.waitFor());
  ASSERT_TRUE(settings.waitFor());
  ASSERT_TRUE(rename.waitFor());
  EXPECT_EQ(std::get<1>(remark.at(0)).remark, QString::fromUtf8("老同学"));
  EXPECT_EQ(std::get<0>(remark.at(1)).spareCode, kSpareNoPendingRequest);
  // The remark's text ends differently from the one shared by settings and rename, so the two
  // can't be merged into one constant without changing what views receive.
  EXPECT_EQ(std::get<0>(remark.at(1)).spareMsg, QString::fromUtf8("类型转换失败"));
  EXPECT_EQ(std::get<0>(settings.last()).spareMsg, QString::fromUtf8("类型转换错误"));
  EXPECT_EQ(std::get<0>(rename.last()).spareMsg, QString::fromUtf8("类型转换错误"));
  EXPECT_EQ(added.count(), 1u);
  EXPECT_EQ(std::get<1>(added.last()).branchName, "work");
}

// Texts that do not fit their fields are refused whole; nothing is cut or sent.
TEST_F(BuddyAgentTest, TextsLongerThanTheirFieldsAreRefused) {
  SignalRecorder remark(agent_, &BuddyAgent::sig_updateFriendRemarkResponse);
  SignalRecorder confirm(agent_, &BuddyAgent::sig_addFriendConfirmResponse);
  SignalRecorder failed(agent_, &BuddyAgent::sig_requestFailed);
  // 63 bytes is the longest remark shown to pass. The next one has just 22 characters but 66 bytes
  // in UTF-8, so counting characters instead of bytes would let it through.
  const QString fits63 = QString(63, 'r');
  const QString cjk22 = QString::fromUtf8("好").repeated(22);  // 66 bytes
  emit agent_->updateFriendRemarkRequest(Vy_UpdateFriendRemarkRequest{kMe, 1, fits63});
  EXPECT_EQ(korvo_.Count("UpdateFriendRemark"), 1u);
  emit agent_->updateFriendRemarkRequest(Vy_UpdateFriendRemarkRequest{kMe, 1, cjk22});
  // The confirmation's message is refused at 128 bytes, while the branch name and the verification
  // message are refused at 64.
  emit agent_->addFriendConfirmRequest(Vy_AddFriendConfirmRequest{kMe, 2, 1, QString(128, 'm')});
  emit agent_->addBranchRequest(Vy_AddBranchRequest{kMe, QString(64, 'b')});
  Vy_FriendVerificationRequest verify;
  verify.verifyMsg = QString(64, 'v');
  emit agent_->sendFriendVerificationRequest(verify);
  EXPECT_EQ(korvo_.Count("UpdateFriendRemark"), 1u);
  EXPECT_EQ(korvo_.Count("AddFriendConfirm"), 0u);
  EXPECT_EQ(korvo_.Count("AddBranch"), 0u);
  EXPECT_EQ(korvo_.Count("AddFriendVerify"), 0u);
  ASSERT_TRUE(remark.waitFor());
  ASSERT_TRUE(confirm.waitFor());
  // A refused remark or confirmation comes back on its own response signal. The new branch and the
  // verification come back on sig_requestFailed, in the order they were requested, with the
  // request inside a QVariant.
  ASSERT_TRUE(failed.waitFor(2));
  for (const Vy_ChatResult& r : {std::get<0>(remark.last()), std::get<0>(confirm.last()), std::get<0>(failed.at(0)),
                                 std::get<0>(failed.at(1))}) {
    EXPECT_EQ(r.code, kRequestRefused);
    EXPECT_EQ(r.spareCode, kSpareTextTooLong);
  }
  // The view gets the whole text back, not a shortened one.
  EXPECT_EQ(std::get<1>(remark.last()).remark, cjk22);
  EXPECT_TRUE(std::get<1>(failed.at(0)).canConvert<Vy_AddBranchRequest>());
}

// A request the signalling client timed out or could not send is answered once, with its code.
TEST_F(BuddyAgentTest, TimeOutsAndSendFailuresAnswerTheWaitingRequest) {
  SignalRecorder rename(agent_, &BuddyAgent::sig_updateBranchNameResponse);
  SignalRecorder failed(agent_, &BuddyAgent::sig_requestFailed);
  emit agent_->updateBranchNameRequest(Vy_UpdateBranchNameRequest{kMe, kDefault, "friends", 2});
  // Kept in a variable because the same number is used again after the request has been answered.
  const int renameCseq = lastCseq("UpdateBranchName");
  emit agent_->addFriendRequest(Vy_AddFriendRequest{kMe, 5});
  // The time-out uses up the waiting rename, so the repeat below finds nothing and stays silent.
  // The late answer is passed on as a result without a request, which makes two rename signals:
  // the time-out first, then the marked one.
  emit hub_.sig_requestFailed(0, renameCseq, kRequestTimedOut);
  emit hub_.sig_requestFailed(0, lastCseq("AddFriend"), kRequestNotSent);
  emit hub_.sig_requestFailed(0, renameCseq, kRequestTimedOut);         // answered already
  emit hub_.sig_updateBranchNameResponse(renameCseq, Vy_ChatResult());  // a late answer
  ASSERT_TRUE(rename.waitFor(2));
  ASSERT_TRUE(failed.waitFor());
  EXPECT_EQ(std::get<0>(rename.at(0)).code, kRequestTimedOut);
  EXPECT_EQ(std::get<1>(rename.at(0)).branchName, "friends");
  EXPECT_EQ(std::get<0>(rename.at(1)).spareCode, kSpareNoPendingRequest);
  EXPECT_EQ(std::get<0>(failed.last()).code, kRequestNotSent);
  EXPECT_EQ(std::get<1>(failed.last()).value<Vy_AddFriendRequest>().friendId, 5u);
  // Gives a third rename signal or a second failure the chance to arrive before the exact counts
  // are checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(rename.count(), 2u);
  EXPECT_EQ(failed.count(), 1u);
}

TEST_F(BuddyAgentTest, StateCachesAnswerNewUsersInReverseAndKeepCachedOnes) {
  SignalRecorder group(agent_, &BuddyAgent::sig_groupUserOnlineStateInfo);
  emit agent_->getGroupUserOnlineStateInfo(7);
  EXPECT_EQ(lastIds("GetUserOnlineState"), QList<quint64>{7});
  Vy_UserOnlineStateInfo a;
  a.userId = 7;
  a.onlineState = Online;
  Vy_UserOnlineStateInfo b = a;
  b.userId = 8;
  Vy_GetUserOnlineStateResponse answer;
  // Only user 7 was asked for, but 8 is new as well and is cached and reported too. New users are
  // reported from the back of the answer: 8 first, then 7.
  answer.states = {a, b};
  emit hub_.sig_getUserOnlineStateResponse(lastCseq("GetUserOnlineState"), answer);
  emit agent_->getGroupUserOnlineStateInfo(7);
  const int cseq = lastCseq("GetUserOnlineState");
  a.onlineState = Busy;
  answer.states = {a};
  emit agent_->getGroupUserOnlineStateInfo(9);
  // The answer to the question about 9 brings 7 as Busy. He is cached as Online already, so the
  // record is ignored and no signal follows; the three signals are 8, 7 and the cached 7.
  emit hub_.sig_getUserOnlineStateResponse(lastCseq("GetUserOnlineState"), answer);  // 7 again: kept
  ASSERT_TRUE(group.waitFor(3));
  EXPECT_EQ(std::get<0>(group.at(0)).userId, 8u);
  EXPECT_EQ(std::get<0>(group.at(1)).userId, 7u);
  EXPECT_EQ(std::get<0>(group.at(2)).onlineState, Online);
  // User 9 wasn't cached, so asking for him must have sent a request with a new number.
  EXPECT_NE(cseq, lastCseq("GetUserOnlineState"));
  QCoreApplication::processEvents();
  EXPECT_EQ(group.count(), 3u);
}

}  // namespace
