// The room window's small views over the facade's agents: each relay repeats what the agents and
// the HTTP client say once and unchanged, in every view object at once; requests reach the
// service with the signed-in user's and the room's whole ids.
#include "dorvant/agents/room_agent.h"
#include "gearbin/common_fun.h"
#include "korvo/im_group_records.h"
#include "korvo/im_records.h"
#include "korvo/room_records.h"
#include "packed_value.h"
#include "room_view_test.h"
#include "stagery/anchor_info_view.h"
#include "stagery/audience_head_view.h"
#include "stagery/friend_set_view.h"
#include "stagery/hot_order_view.h"
#include "stagery/live_notice_me_view.h"
#include "stagery/my_info_view.h"
#include "stagery/search_view.h"
#include "stagery/tip_box_view.h"
#include "stagery/user_info_view.h"

#include <QPixmap>

#include <algorithm>
#include <set>

namespace {

using namespace room_view_test;

// A nickname another user chose: it crosses the views as it was written.
const QString kHostile = QStringLiteral("<b>Al%1ce</b> & \"co\"");

// The user ids of the cards a recorder heard.
std::set<quint64> idsOf(const SignalRecorder<SHOW_USER_INFO>& cards) {
  // A set, because the cards may come in any order. It also hides repeats, so the tests check the
  // number of cards separately.
  std::set<quint64> ids;
  for (std::size_t i = 0; i < cards.count(); ++i) ids.insert(std::get<0>(cards.at(i)).userId);
  return ids;
}

class SmallViewsTest : public RoomViewTest {
 protected:
  // Every HTTP request to `path` from the mark on: the value of `key` in each.
  std::vector<std::string> httpValues(const std::string& path, const std::string& key, std::size_t from = 0) {
    // One entry for each request; a request without the key gives an empty string, so the length
    // still tells how many requests there were.
    std::vector<std::string> values;
    const auto queries = rig_.http().queries(path);
    for (std::size_t i = from; i < queries.size(); ++i) {
      const auto found = queries[i].find(key);
      values.push_back(found == queries[i].end() ? std::string() : found->second);
    }
    return values;
  }
};

TEST_F(SmallViewsTest, EveryRelayRepeatsEachAgentSignalOnceAndUnchanged) {
  enter();
  AnchorInfoView anchorView;
  MyInfoView myView;
  LiveNoticeMeView noticeView;
  UserInfoView cards;
  UserInfoView otherCards;  // hears the answers the first view asked for
  // The recorders are attached after the room was entered and has settled, so what entering itself
  // sends stays out of the counts.
  SignalRecorder anchorInfo(&anchorView, &AnchorInfoView::sig_updateShowActAnchorInfo);
  SignalRecorder noticeAnchorInfo(&noticeView, &LiveNoticeMeView::sig_updateShowActAnchorInfo);
  SignalRecorder anchorSelfCard(&anchorView, &AnchorInfoView::sig_onGetSelfVcard);
  SignalRecorder anchorUserCard(&anchorView, &AnchorInfoView::sig_onGetUserVcard);
  SignalRecorder anchorSelfHead(&anchorView, &AnchorInfoView::sig_selfHeadPixmap);
  SignalRecorder hidden(&anchorView, &AnchorInfoView::sig_hideAnchor);
  SignalRecorder mySelfCard(&myView, &MyInfoView::sig_onGetSelfVcard);
  SignalRecorder mySelfHead(&myView, &MyInfoView::sig_selfHeadPixmap);
  SignalRecorder myRoomRecord(&myView, &MyInfoView::sig_updateShowActUserInfo);
  std::vector<std::unique_ptr<SignalRecorder<SHOW_USER_INFO>>> userCards, selfCards;
  std::vector<std::unique_ptr<SignalRecorder<QPixmap, qulonglong>>> heads;
  std::vector<std::unique_ptr<SignalRecorder<QPixmap>>> selfHeads;
  std::vector<std::unique_ptr<SignalRecorder<QMap<int, QString>>>> provinces, cities;
  std::vector<std::unique_ptr<SignalRecorder<QList<CHANLLISTCELLINFO>, qulonglong>>> channels;
  // Index 0 of each vector belongs to cards, the view that asks, and index 1 to otherCards, which
  // asks for nothing; the checks below hold both to the same result.
  for (UserInfoView* view : {&cards, &otherCards}) {
    userCards.push_back(std::make_unique<SignalRecorder<SHOW_USER_INFO>>(view, &UserInfoView::sig_onGetUserVcard));
    selfCards.push_back(std::make_unique<SignalRecorder<SHOW_USER_INFO>>(view, &UserInfoView::sig_onGetSelfVcard));
    heads.push_back(std::make_unique<SignalRecorder<QPixmap, qulonglong>>(view, &UserInfoView::sig_headPixmap));
    selfHeads.push_back(std::make_unique<SignalRecorder<QPixmap>>(view, &UserInfoView::sig_selfHeadPixmap));
    provinces.push_back(std::make_unique<SignalRecorder<QMap<int, QString>>>(view, &UserInfoView::sig_onGetProvince));
    cities.push_back(std::make_unique<SignalRecorder<QMap<int, QString>>>(view, &UserInfoView::sig_onGetCity));
    channels.push_back(std::make_unique<SignalRecorder<QList<CHANLLISTCELLINFO>, qulonglong>>(
        view, &UserInfoView::sig_onGetMyChanlList));
  }

  // The anchor goes on the microphone; the room server's push names her as she wrote it.
  anchorStarts(kAnchor, kHostile);
  ASSERT_TRUE(anchorInfo.waitFor() && noticeAnchorInfo.waitFor());
  for (const auto* relayed : {&anchorInfo, &noticeAnchorInfo}) {
    const ANCHOR_INFO anchor = std::get<0>(relayed->last()).value<ANCHOR_INFO>();
    EXPECT_EQ(anchor.anchorId, kAnchor);
    // kHostile has markup, quotes and a %1 in it, so escaping it or using it as a pattern for
    // QString::arg on the way would change it.
    EXPECT_EQ(anchor.nickName, kHostile);
  }
  // Cards, pictures, provinces, cities and channels, asked for by the first view only.
  cards.getCurUserInfo();
  cards.getUserInfo(kCarol);
  cards.getProvince();
  cards.getCity(11);
  cards.getUnionList(kCarol);
  const QPixmap picture = CommonFun::GetUserSysIcon(2);
  // The same picture goes up twice, and the user decides the signal: the own id leads to
  // sig_selfHeadPixmap, Carol's to sig_headPixmap, which also gives the id. Each must come once in
  // both views.
  cards.uploadCustomHeadIcon(rig_.userId(), picture);
  cards.uploadCustomHeadIcon(kCarol, picture);
  // The server tells the own record in the room again.
  UserOnlineNotify_s self{};
  // The fields not set here stay zero. The own id in uid makes this news about the own record,
  // which MyInfoView repeats as sig_updateShowActUserInfo.
  self.group_id = kRoom;
  self.uid = rig_.userId();
  put(self.calias, rig_.nickname());
  rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifySetUserInfo(self, 0, "200"); });
  emit room()->sig_hideAnchor();  // nothing the server says causes it

  // These waits show that enough signals came, not that there were no more; the exact counts are
  // checked after settling.
  for (std::size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(userCards[i]->waitFor(2)) << i;  // Carol's, and the anchor's the room agent asked for
    ASSERT_TRUE(selfCards[i]->waitFor()) << i;
    ASSERT_TRUE(provinces[i]->waitFor()) << i;
    ASSERT_TRUE(cities[i]->waitFor()) << i;
    ASSERT_TRUE(channels[i]->waitFor()) << i;
    ASSERT_TRUE(heads[i]->waitFor()) << i;
    ASSERT_TRUE(selfHeads[i]->waitFor()) << i;
    EXPECT_EQ(idsOf(*userCards[i]), (std::set<quint64>{kCarol, kAnchor}));
    EXPECT_EQ(std::get<0>(selfCards[i]->last()).userId, rig_.userId());
    EXPECT_EQ(std::get<1>(heads[i]->last()), kCarol);
    EXPECT_EQ(std::get<1>(channels[i]->last()), kCarol);
  }
  ASSERT_TRUE(anchorSelfCard.waitFor() && anchorUserCard.waitFor(2) && anchorSelfHead.waitFor() && hidden.waitFor() &&
              mySelfCard.waitFor() && mySelfHead.waitFor() && myRoomRecord.waitFor());
  EXPECT_EQ(std::get<0>(myRoomRecord.last()).value<SHOW_USER_INFO>().userId, rig_.userId());
  EXPECT_EQ(idsOf(anchorUserCard), (std::set<quint64>{kCarol, kAnchor}));

  // Lets late repeats arrive, so that a relay connected twice would show in the exact counts
  // below.
  rig_.settle();
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(userCards[i]->count(), 2u);
    EXPECT_EQ(selfCards[i]->count(), 1u);
    EXPECT_EQ(heads[i]->count(), 1u);
    EXPECT_EQ(selfHeads[i]->count(), 1u);
    EXPECT_EQ(provinces[i]->count(), 1u);
    EXPECT_EQ(cities[i]->count(), 1u);
    EXPECT_EQ(channels[i]->count(), 1u);
  }
  // Two here as well: the anchor view hears Carol's card although another view asked for it.
  EXPECT_EQ(anchorUserCard.count(), 2u);
  for (std::size_t count :
       {anchorInfo.count(), noticeAnchorInfo.count(), anchorSelfCard.count(), anchorSelfHead.count(), hidden.count(),
        mySelfCard.count(), mySelfHead.count(), myRoomRecord.count()})
    EXPECT_EQ(count, 1u);
}

TEST_F(SmallViewsTest, CardRequestsCarryTheirIdsWholeAndHeadUploadsTheirPictureNumber) {
  UserInfoView cards;
  EXPECT_EQ(cards.getCurUserId(), rig_.userId());

  // A custom picture has no number and goes up with icon -1; a system picture goes up with its
  // number, 3 here.
  cards.uploadCustomHeadIcon(rig_.userId(), CommonFun::GetUserSysIcon(1));
  cards.uploadSystemHeadIcon(rig_.userId(), 3);
  ASSERT_TRUE(waitUntil([&] { return rig_.http().forms("/live/user/uploadHPhoto").size() == 2; }));
  // A multiset, as the two uploads may arrive in either order and an identical pair must still
  // count as two.
  std::multiset<std::pair<std::string, std::string>> uploads;  // user and picture number of each
  for (const auto& form : rig_.http().forms("/live/user/uploadHPhoto"))
    uploads.insert(
        {form.count("userid") ? form.find("userid")->second : "", form.count("icon") ? form.find("icon")->second : ""});
  const std::string me = std::to_string(rig_.userId());
  EXPECT_EQ(uploads, (std::multiset<std::pair<std::string, std::string>>{{me, "-1"}, {me, "3"}}));

  cards.exitChannel(kRoom);  // leaves the union through the HTTP API
  ASSERT_TRUE(waitUntil([&] { return !httpValues("/live/channel/exitChannel", "channelid").empty(); }));
  // kRoom is 3 * 2^32 + 20001 = 12884921889; cut to 32 bits it would arrive as 20001.
  EXPECT_EQ(httpValues("/live/channel/exitChannel", "channelid").at(0), std::to_string(kRoom));

  cards.exitUnion(kRoom);  // through the room server
  // Entering starts with a request for the black list, so the id can be checked there before any
  // answer is played. The twin is what 32 bits would leave of kRoom; using both ids in one test
  // shows that neither turns into the other.
  cards.enterChannel(kRoomTwin);
  ASSERT_TRUE(rig_.waitForRequest("UserQuitUnion") && rig_.waitForRequest("GetChannelBlackList"));
  // The records are packed and EXPECT_EQ binds its arguments to references, so the fields are
  // passed through vytest::Value.
  EXPECT_EQ(vytest::Value(rig_.requests<UserQuitUnionRequest_s>("UserQuitUnion").at(0).channel_id), kRoom);
  EXPECT_EQ(vytest::Value(rig_.requests<GetChannelBlackListRequest_s>("GetChannelBlackList").at(0).channel_id),
            kRoomTwin);
}

TEST_F(SmallViewsTest, TwoRankViewsEachRepeatBothRankingsWhoeverAsked) {
  rig_.http().channels().setAnchorRanks({{1, kAnchor, 8801, kHostile.toStdString(), "a.png", 9, 0, 500, kRoom}});
  rig_.http().channels().setRichRanks({{1, kCarol, 8803, "Carol", "c.png", 6, 7, 900, 0}});
  HotOrderView first;
  HotOrderView second;
  SignalRecorder firstAnchors(&first, &HotOrderView::sig_onGetAnchorRank);
  SignalRecorder secondAnchors(&second, &HotOrderView::sig_onGetAnchorRank);
  SignalRecorder firstRich(&first, &HotOrderView::sig_onGetRichRank);
  SignalRecorder secondRich(&second, &HotOrderView::sig_onGetRichRank);
  // Each view asks for one ranking, yet both must hear both: an answer goes out to every rank
  // view, not just back to the asker.
  first.getAnchorRank();
  second.getRichRank();
  ASSERT_TRUE(firstAnchors.waitFor() && secondAnchors.waitFor() && firstRich.waitFor() && secondRich.waitFor());
  rig_.settle();
  for (const auto* anchors : {&firstAnchors, &secondAnchors}) {
    ASSERT_EQ(anchors->count(), 1u);
    const QList<AnchorRank> rows = std::get<0>(anchors->last());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].anchorId, kAnchor);
    EXPECT_EQ(rows[0].nickName, kHostile);
    EXPECT_EQ(rows[0].channelId, kRoom);
  }
  for (const auto* rich : {&firstRich, &secondRich}) {
    ASSERT_EQ(rich->count(), 1u);
    EXPECT_EQ(std::get<0>(rich->last()).at(0).userId, kCarol);
  }
}

TEST_F(SmallViewsTest, LevelTipsAskForTheOwnUsersAndTheAnchorsData) {
  enter();
  anchorStarts(kAnchor, QStringLiteral("Alice"));
  // The room agent asks for the anchor's card itself, and the sign-in for the own one: the tips'
  // requests are told apart by counting each user's.
  const auto asked = [&](quint64 user) {
    // Ids are compared as whole decimal texts, so a request for the anchor's twin, 10001, would
    // not be counted as the anchor's.
    const auto all = httpValues("/live/user/info", "userid");
    return std::count(all.begin(), all.end(), std::to_string(user));
  };
  // Both starting points must be fixed before the tips ask. The agent's request for the anchor
  // makes 1, and settling lets a late request for the own user through before that user's are
  // counted.
  ASSERT_TRUE(waitUntil([&] { return asked(kAnchor) == 1; }));
  rig_.settle();
  const auto ownBefore = asked(rig_.userId());
  TipBoxView tips;
  tips.getActuserLevelRequest();
  tips.getAnchorLevleRequest();
  // One more for each: the anchor goes from 1 to 2, the own user from ownBefore to ownBefore + 1.
  ASSERT_TRUE(waitUntil([&] { return asked(kAnchor) == 2 && asked(rig_.userId()) == ownBefore + 1; }));
}

TEST_F(SmallViewsTest, SearchResultsAndFriendSettingsReachTheServiceWithTheOwnId) {
  SearchView search;
  // The search view is given only the other side's id; the own one in user_id is added on the way.
  search.addFriend(kCarol);
  search.joinGroup(kRoomTwin);
  ASSERT_TRUE(rig_.waitForRequest("AddFriend") && rig_.waitForRequest("JoinGroup"));
  const AddFriendRequest_s add = rig_.requests<AddFriendRequest_s>("AddFriend").at(0);
  EXPECT_EQ(vytest::Value(add.user_id), rig_.userId());
  EXPECT_EQ(vytest::Value(add.friend_id), kCarol);
  const JoinGroupRequest_s join = rig_.requests<JoinGroupRequest_s>("JoinGroup").at(0);
  EXPECT_EQ(vytest::Value(join.user_id), rig_.userId());
  EXPECT_EQ(vytest::Value(join.group_id), kRoomTwin);
  EXPECT_FALSE(search.existFriend(kCarol));  // in no friend group

  // Every settings view hears every answer; the one asked for carries the own id.
  FriendSetView asking;
  FriendSetView listening;
  SignalRecorder asked(&asking, &FriendSetView::sig_getFriendSettingResponse);
  SignalRecorder heard(&listening, &FriendSetView::sig_getFriendSettingResponse);
  EXPECT_EQ(asking.getCurUserId(), rig_.userId());
  asking.getFriendSet();
  ASSERT_TRUE(rig_.waitForRequest("GetFriendVerifyInfo"));
  EXPECT_EQ(vytest::Value(rig_.requests<GetFriendVerifyInfoRequest_s>("GetFriendVerifyInfo").at(0).user_id),
            rig_.userId());
  FriendSetting_s setting{};
  setting.verify_type = 4;
  setting.question_type = 2;
  put(setting.answer, kHostile);
  // The answer carries the sequence number of the request it belongs to. That number exists only
  // once the request was sent, hence the wait above.
  const int cseq = rig_.lastCseq("GetFriendVerifyInfo");
  rig_.play([&](IKorvoCallBackNotify& server) {
    // This answer is handed over as the raw bytes of the record, not as a typed reference like the
    // notices, so the compiler does not check that the record type fits.
    server.RecvMsg_GetFriendSettingResponse(reinterpret_cast<const char*>(&setting), cseq);
  });
  ASSERT_TRUE(asked.waitFor() && heard.waitFor());
  rig_.settle();
  EXPECT_EQ(asked.count(), 1u);
  EXPECT_EQ(heard.count(), 1u);
  EXPECT_EQ(std::get<0>(heard.last()).verifyType, 4);
  EXPECT_EQ(std::get<0>(heard.last()).answer, kHostile);

  // Saving works from the view that asked for nothing. Here the caller puts the own id into the
  // request itself.
  listening.saveFrinedSet(Vy_SetFriendSettingRequest{rig_.userId(), 3, 1, QStringLiteral("blue")});
  ASSERT_TRUE(rig_.waitForRequest("SetFriendOption"));
  const SetFriendOptionRequest_s saved = rig_.requests<SetFriendOptionRequest_s>("SetFriendOption").at(0);
  EXPECT_EQ(vytest::Value(saved.user_id), rig_.userId());
  EXPECT_EQ(vytest::Value(saved.verify_type), 3);
  // The field is a character array, so it is compared by its text up to the terminating zero.
  EXPECT_STREQ(saved.answer, "blue");

  AudienceHeadView head;
  // User and room are both 64-bit numbers, so swapping them would still compile; the three checks
  // below tie each argument to its field.
  head.setChannelWriteLimit(rig_.userId(), kRoom, 2);
  ASSERT_TRUE(rig_.waitForRequest("SetChannelWriteLimit"));
  const SetChannelWriteLimitRequest_s limit =
      rig_.requests<SetChannelWriteLimitRequest_s>("SetChannelWriteLimit").at(0);
  EXPECT_EQ(vytest::Value(limit.uid), rig_.userId());
  EXPECT_EQ(vytest::Value(limit.channelid), kRoom);
  EXPECT_EQ(vytest::Value(limit.operator_opt), 2u);
}

}  // namespace

namespace {

// Before the facade's agents exist (no rig): the views ask nothing and name no user.
TEST(SmallViewsWithoutAgents, NameNoUserAndTakeEveryoneForAFriend) {
  UserInfoView cards;
  FriendSetView settings;
  SearchView search;
  // Without an agent the id is all ones, 18446744073709551615, and not 0, so a caller cannot test
  // for 0 to learn that no user is known.
  EXPECT_EQ(cards.getCurUserId(), ~quint64(0));
  EXPECT_EQ(settings.getCurUserId(), ~quint64(0));
  // The opposite of the answer with agents, where Carol is in no friend group and existFriend says
  // false: with no agent to ask, she counts as a friend.
  EXPECT_TRUE(search.existFriend(room_view_test::kCarol));
  // There is no result to check from here on: the calls pass if they return, as using an absent
  // agent would bring the test down.
  cards.getUserInfo(room_view_test::kCarol);
  cards.uploadSystemHeadIcon(room_view_test::kCarol, 2);
  cards.exitUnion(room_view_test::kRoom);
  settings.getFriendSet();
  search.addFriend(room_view_test::kCarol);
  search.joinGroup(room_view_test::kRoom);
}

}  // namespace
