// The managers, the car park, the contribution ranking, the supporting teams and the VIP box over
// the facade's agents on the recording client, shown by the test room window.
#include "dorvant/agents/user_info_agent.h"
#include "poolrix/shared_view_sig_sender.h"
#include "room_lists_rig.h"
#include "stagery/admin_list_view.h"
#include "stagery/car_park_list_view.h"
#include "stagery/contribution_list_view.h"
#include "stagery/support_team_list_view.h"
#include "stagery/vip_box_list_view.h"

#include <QStandardItem>

namespace {

using namespace room_lists;

constexpr quint64 kTwoTo63 = quint64(1) << 63;

class RankingLists : public RoomLists {
 protected:
  RankingLists() { enter(); }

  // --- Managers -------------------------------------------------------------------------------

  void managerAnswer(const std::vector<Manager>& managers, quint64 room = kRoom) {
    const size_t before = rig_.count("GetChannelManager");
    window_->managers()->getChannelManagerRequest();
    ASSERT_TRUE(rig_.waitForRequest("GetChannelManager", before + 1));
    play_.managerList(managers, room);
    settle();
  }
  // The managers' records as the window's items hold them, in the window's order.
  QList<SHOW_USER_INFO> managerRecords() {
    QList<SHOW_USER_INFO> records;
    for (int row = 0; row < window_->managerModel().rowCount(); ++row)
      records << window_->managerModel().item(row)->data(Qt::UserRole + 2).value<SHOW_USER_INFO>();
    return records;
  }
  void managerPush(quint64 id, uint32_t level, const char* nick, bool notice) {
    play_.managerPush(id, level, nick, notice);
    settle();
  }

  // --- Rankings ---------------------------------------------------------------------------------

  void topAnswer(const std::vector<Spender>& spenders) {
    play_.topAnswer(spenders);
    settle();
  }
  void topPush(const Spender& s) {
    play_.topPush(s);
    settle();
  }
  QStringList contributions() {
    QStringList shown;
    for (const ExpendTopUser& entry : window_->contributionList)
      shown << QStringLiteral("%1:%2").arg(entry._calias).arg(entry._expend_kb_sum);
    return shown;
  }

  void ownedBy(quint64 owner) { play_.ownedBy(owner); }
  void teamAnswer(quint64 anchor, const std::vector<Supporter>& supporters) {
    play_.teamAnswer(anchor, supporters);
    settle();
  }
  void teamPush(quint64 anchor, const Supporter& s) {
    play_.teamPush(anchor, s);
    settle();
  }
  void vipAnswer(const std::vector<Noble>& nobles, quint64 room = kRoom) {
    play_.vipAnswer(nobles, room);
    settle();
  }
  void noblePush(const Noble& n) {
    play_.noblePush(n);
    settle();
  }
  QStringList vipBox() {
    QStringList shown;
    for (const SHOW_USER_INFO& entry : window_->vipList)
      shown << QStringLiteral("%1:%2").arg(entry.nickName).arg(entry.nobleLevel);
    return shown;
  }
};

// --- Managers ---------------------------------------------------------------------------------

TEST_F(RankingLists, ManagerEntriesReadTheirExtraInformationAndAreKeyedByLevelThenNickname) {
  const quint64 a = kBeyond + 1, b = kBeyond + 2, c = kBeyond + 3, d = kBeyond + 4, e = kBeyond + 5, f = kBeyond + 6;
  managerAnswer({{a, "  Ann ", 4, 2, R"({"viplevel":"5"})"},
                 {b, "Ben", 3, 2, R"({"viplevel":5,"noblelevel":"3","anchortype":"2"})"},
                 {c, "Cid", 3, 2, R"({"viplevel":null})"},
                 {d, "Cid", 3, 2, R"({})"},
                 {e, "Eve", 5, 2, "not an object"},
                 {f, "Fay", 2, 0, R"({"viplevel":"7"})"}});  // R: no manager
  EXPECT_EQ(window_->managerUpdates, 1);
  const QList<SHOW_USER_INFO> records = managerRecords();
  QStringList shown;
  for (const SHOW_USER_INFO& m : records)
    shown << QStringLiteral("%1 vip%2 noble%3 anchor%4")
                 .arg(m.nickName)
                 .arg(m.vipLevel)
                 .arg(m.nobleLevel)
                 .arg(m.anchorType);
  // A string's number; a number is no text (0); null keeps the entry's own VIP level; a missing
  // key and a text that is no object give 0.
  EXPECT_EQ(shown, (QStringList{"Ben vip0 noble3 anchor2", "Cid vip0 noble0 anchor0", "Cid vip2 noble0 anchor0",
                                "Ann vip5 noble0 anchor0", "Eve vip0 noble0 anchor0"}));
  // By level, then nickname (trimmed); one nickname and level are kept apart by the levels and
  // the id after "_".
  EXPECT_EQ(window_->managerKeys(), (QStringList{QStringLiteral("3Ben30_%1").arg(b), QStringLiteral("3Cid00_%1").arg(d),
                                                 QStringLiteral("3Cid02_%1").arg(c), QStringLiteral("4Ann05_%1").arg(a),
                                                 QStringLiteral("5Eve00_%1").arg(e)}));

  // An answer of no managers, or of R and below, empties the list with one notice; one for
  // another channel empties it without.
  managerAnswer({});
  EXPECT_EQ(window_->managerModel().rowCount(), 0);
  EXPECT_EQ(window_->managerUpdates, 2);
  managerAnswer({{f, "Fay", 2, 0, ""}});
  EXPECT_EQ(window_->managerUpdates, 3);
  managerAnswer({{a, "Ann", 4, 0, ""}});
  ASSERT_EQ(window_->managerModel().rowCount(), 1);
  managerAnswer({{a, "Ann", 4, 0, ""}}, kRoom + 1);
  EXPECT_EQ(window_->managerUpdates, 4);
  QMap<qint64, QStandardItem*> admins;
  window_->managers()->getAdmins(admins);
  EXPECT_TRUE(admins.isEmpty());
}

TEST_F(RankingLists, ManagersFollowTheAudience) {
  const Member dave{kBeyond + 4, 4004, "Dave", 0, 0, 4};
  const Member carol{kBeyond + 3, 3003, "Carol"};
  page({dave, carol}, 2);
  ASSERT_TRUE(shows({dave.id, carol.id, rig_.userId()}));
  managerAnswer({{dave.id, "Dave", 4, 0, ""}});
  ASSERT_EQ(window_->managerKeys(), QStringList{QStringLiteral("4Dave00_%1").arg(dave.id)});

  // A new name re-keys his item; a departure of someone else changes nothing.
  changes({dave.id, dave.number, "David", 0, 0, 4});
  settle();
  EXPECT_EQ(window_->managerKeys(), QStringList{QStringLiteral("4David00_%1").arg(dave.id)});
  const int updates = window_->managerUpdates;
  leaves(carol.id);
  settle();
  EXPECT_EQ(window_->managerUpdates, updates);

  // The management notice alone changes nothing shown; the demotion of his audience record takes
  // him out.
  managerPush(dave.id, 2, "David", true);
  EXPECT_EQ(window_->managerModel().rowCount(), 1);
  managerPush(dave.id, 2, "David", false);
  EXPECT_EQ(window_->managerModel().rowCount(), 0);

  // A manager coming in and changing is one item, re-keyed, with a notice each time.
  const Member erin{kBeyond + 5, 5005, "Erin", 0, 0, 3};
  comes(erin);
  settle();
  EXPECT_EQ(window_->managerKeys(), QStringList{QStringLiteral("3Erin00_%1").arg(erin.id)});
  const int afterComing = window_->managerUpdates;
  EXPECT_GT(afterComing, updates);
  changes({erin.id, erin.number, "Erin", 2, 0, 3});
  settle();
  EXPECT_EQ(window_->managerKeys(), QStringList{QStringLiteral("3Erin02_%1").arg(erin.id)});
  EXPECT_GT(window_->managerUpdates, afterComing);

  // A manager the agent no longer knows leaves at the next change of his record.
  managerAnswer({{kBeyond + 77, "Ghost", 3, 0, ""}, {erin.id, "Erin", 3, 0, R"({"viplevel":"2"})"}});
  ASSERT_EQ(window_->managerModel().rowCount(), 2);
  managerPush(kBeyond + 77, 3, "Ghost", false);
  EXPECT_EQ(window_->managerKeys(), QStringList{QStringLiteral("3Erin02_%1").arg(erin.id)});
}

// --- The car park -----------------------------------------------------------------------------

TEST_F(RankingLists, TheCarParkOrdersByNobleThenVipThenNumberTextAndFilesAnOwnerOnce) {
  const Member two{kBeyond + 1, 501, "Two", 0, 2, 0, 3};
  const Member five{kBeyond + 2, 502, "Five", 0, 5, 0, 3};
  const Member hundred{kBeyond + 3, 100, "Hundred", 0, 0, 0, 1};
  const Member ninetyNine{kBeyond + 4, 99, "NinetyNine", 0, 0, 0, 1};
  for (const Member& m : {two, five, hundred, ninetyNine}) comes(m);
  settle();
  QMap<QString, SHOW_USER_INFO> parked;
  window_->carPark()->getHaveCarSortUserMap(parked);
  EXPECT_EQ(parked.keys(), (QStringList{"37502", "67501", "87100", "8799"}));
  EXPECT_EQ(window_->carCounts.last(), 4);

  // Announced again with another VIP level: the old key goes first, with carLeave.
  window_->carParkLines.clear();
  changes({two.id, two.number, "Two", 3, 2, 0, 3});
  settle();
  EXPECT_EQ(window_->carParkLines, (QStringList{QStringLiteral("carLeave %1 67501").arg(two.id),
                                                QStringLiteral("updateCarPark %1 64501").arg(two.id)}));
  window_->carPark()->getHaveCarSortUserMap(parked);
  EXPECT_EQ(parked.size(), 4);
  EXPECT_EQ(window_->carCounts.last(), 4);

  leaves(five.id);
  settle();
  EXPECT_EQ(window_->carParkLines.last(), QStringLiteral("carLeave %1 37502").arg(five.id));
  EXPECT_EQ(window_->carCounts.last(), 3);

  // The end of the room empties the park without a count; the next owner is counted afresh.
  const int counts = window_->carCounts.size();
  emit SharedViewSigSender::instance()->sig_exitChannel();
  settle();
  window_->carPark()->getHaveCarSortUserMap(parked);
  EXPECT_TRUE(parked.isEmpty());
  EXPECT_EQ(window_->carCounts.size(), counts);
  comes({kBeyond + 9, 909, "Nine", 0, 0, 0, 2});
  settle();
  EXPECT_EQ(window_->carCounts.last(), 1);
}

// --- Contributions ----------------------------------------------------------------------------

TEST_F(RankingLists, ContributionsAreSortedBySumUnsignedAndFollowPushesWithoutEnd) {
  topAnswer({{kBeyond + 1, 100, "Ann", 11},
             {kBeyond + 2, 100, "Ben", 12},
             {kBeyond + 3, kTwoTo63 + 5, "Rich", 13},
             {kBeyond + 4, 50, "   ", 123456}});
  ASSERT_EQ(window_->contributionList.size(), 4);
  EXPECT_EQ(contributions().first(), QStringLiteral("Rich:%1").arg(kTwoTo63 + 5));
  const QStringList equal = contributions().mid(1, 2);
  EXPECT_EQ(QSet<QString>(equal.cbegin(), equal.cend()), (QSet<QString>{"Ann:100", "Ben:100"}));  // no set order
  EXPECT_EQ(contributions().last(), "123456:50");
  EXPECT_EQ(window_->contributionList.first()._uid, kBeyond + 3);

  // A smaller sum moves its user down; a new user makes the list longer.
  topPush({kBeyond + 1, 10, "Ann", 11});
  topPush({kBeyond + 5, 60, "Cid", 15});
  EXPECT_EQ(contributions(),
            (QStringList{QStringLiteral("Rich:%1").arg(kTwoTo63 + 5), "Ben:100", "Cid:60", "123456:50", "Ann:10"}));

  // A listed user's change brings his name and noble level.
  page({{kBeyond + 5, 15, "Cid"}}, 1);
  ASSERT_TRUE(shows({kBeyond + 5, rig_.userId()}));
  changes({kBeyond + 5, 15, "Cidney", 0, 4});
  settle();
  EXPECT_EQ(contributions().at(2), "Cidney:60");
  EXPECT_EQ(window_->contributionList.at(2)._noble_level, 4);

  // An answer without entries empties the list and says nothing.
  const int updates = window_->contributionUpdates;
  const size_t before = rig_.count("GetExpendTopUser");
  window_->contributions()->getExpendTopUserRequest();
  ASSERT_TRUE(rig_.waitForRequest("GetExpendTopUser", before + 1));
  topAnswer({});
  EXPECT_EQ(window_->contributionUpdates, updates);
  QList<ExpendTopUser> list;
  window_->contributions()->getExpendTopUserList(list);
  EXPECT_TRUE(list.isEmpty());
}

TEST_F(RankingLists, AnAnswerCountingMoreEntriesThanItHoldsTakesThoseItHolds) {
  // No answer of the service does this; the agent's record says it.
  GetExpendTopUserResponse answered;
  answered.count = 5;
  for (quint64 i = 1; i <= 3; ++i) {
    ExpendTopUser user;
    user._uid = kBeyond + i;
    user._expend_kb_sum = i;
    user._vyid = i;
    answered.users << user;
  }
  emit rooms_->sig_onGetExpendTopUser(QVariant::fromValue(answered), 1, 0, "200");
  settle();
  EXPECT_EQ(window_->contributionList.size(), 3);
}

// --- Supporting teams -------------------------------------------------------------------------

TEST_F(RankingLists, SupportersOfTheRoomsOwnerWithIntimacyAreLinesTheWindowOrders) {
  ownedBy(kAnchor);
  const Supporter ann{kBeyond + 1, "Ann", 30}, ben{kBeyond + 2, " Ben ", 20}, nil{kBeyond + 3, "Nil", 0};
  teamAnswer(kAnchor, {ann, ben, nil});
  EXPECT_EQ(window_->supporterLines(), (QStringList{"Ann:30", "Ben:20"}));

  // Another anchor's answer empties the list without a word.
  teamAnswer(kAnchor + 1, {ann});
  QMap<quint64, QStandardItem*> items;
  window_->supporters()->getAllItems(items);
  EXPECT_TRUE(items.isEmpty());
  EXPECT_EQ(window_->supporterLines(), (QStringList{"Ann:30", "Ben:20"}));  // not told

  const size_t before = rig_.count("GetSupportTeams");
  window_->supporters()->getSupportTeamsRequest();
  ASSERT_TRUE(rig_.waitForRequest("GetSupportTeams", before + 1));
  teamAnswer(kAnchor, {ann, ben});
  EXPECT_EQ(window_->supporterLines(), (QStringList{"Ann:30", "Ben:20"}));
  window_->supporters()->getAllItems(items);
  QStandardItem* benLine = items.value(ben.id);
  ASSERT_NE(benLine, nullptr);

  teamPush(kAnchor, {ben.id, "Ben", 40});  // more: the same line, changed
  EXPECT_EQ(window_->supporterLines(), (QStringList{"Ben:40", "Ann:30"}));
  window_->supporters()->getAllItems(items);
  EXPECT_EQ(items.value(ben.id), benLine);
  teamPush(kAnchor, {kBeyond + 4, "Cid", 35});  // new: a line more
  EXPECT_EQ(window_->supporterLines(), (QStringList{"Ben:40", "Cid:35", "Ann:30"}));
  teamPush(kAnchor, {ann.id, "Ann", 0});  // none: his line goes
  EXPECT_EQ(window_->supporterLines(), (QStringList{"Ben:40", "Cid:35"}));
  window_->supporters()->getAllItems(items);
  EXPECT_FALSE(items.contains(ann.id));
  teamPush(kAnchor + 1, {kBeyond + 9, "Other", 99});  // another anchor's
  EXPECT_EQ(window_->supporterLines(), (QStringList{"Ben:40", "Cid:35"}));

  // A supporter's audience name comes onto his line.
  page({{ben.id, 9, "Benjamin"}}, 1);
  ASSERT_TRUE(shows({ben.id, rig_.userId()}));
  changes({ben.id, 9, "Benny"});
  settle();
  EXPECT_EQ(window_->supporterLines().first(), "Benny:40");
}

// --- The VIP box ------------------------------------------------------------------------------

TEST_F(RankingLists, TheVipBoxListsNoblesOnceHighestFirstWithWholeUserNumbers) {
  vipAnswer({{kBeyond + 3, 3, "Three", 33},
             {kBeyond + 7, 7, "Seven", 77},
             {kBeyond + 5, 5, "Five", 55},
             {kBeyond + 3, 4, "Four", 34}});
  EXPECT_EQ(vipBox(), (QStringList{"Seven:7", "Five:5", "Four:4"}));
  EXPECT_EQ(window_->vipUpdates, 1);

  // An empty nickname is the whole user number, not its low 32 bits read signed.
  const quint64 number = (quint64(1) << 32) + (quint64(1) << 31) + 7;
  noblePush({kBeyond + 9, 1, "", number});
  EXPECT_EQ(vipBox().last(), QStringLiteral("%1:1").arg(number));
  EXPECT_EQ(window_->vipList.last().vyNum, number);

  // A noble from the audience, then in an answer: the answer's entry replaces the record.
  page({{kBeyond + 6, 66, "Sixer", 2, 6}}, 1);
  ASSERT_TRUE(waitUntil([&] { return vipBox().contains("Sixer:6"); }));
  vipAnswer({{kBeyond + 6, 6, "Six", 66}});
  EXPECT_EQ(vipBox().count("Six:6"), 1);
  EXPECT_FALSE(vipBox().contains("Sixer:6"));
  EXPECT_EQ(window_->vipList.at(vipBox().indexOf("Six:6")).vipLevel, 0);

  // A title for the signed-in user reaches his own record.
  noblePush({rig_.userId(), 4, "Bob", rig_.userId()});
  EXPECT_TRUE(vipBox().contains("Bob:4"));
  SHOW_USER_INFO me;
  VyClient::instance()->getUserInfoAgent()->getCurrentUserInfo(me);
  EXPECT_EQ(me.nobleLevel, 4);

  // A departure of someone not listed is still told; the end of the room empties the box quietly.
  comes(someone(kBeyond + 99));
  settle();
  const int updates = window_->vipUpdates;
  leaves(kBeyond + 99);
  settle();
  EXPECT_EQ(window_->vipUpdates, updates + 1);
  emit SharedViewSigSender::instance()->sig_exitChannel();
  settle();
  QList<SHOW_USER_INFO> box;
  window_->vipBox()->getVipBoxList(box);
  EXPECT_TRUE(box.isEmpty());
  EXPECT_EQ(window_->vipUpdates, updates + 1);
}

}  // namespace
