// The room window's right-hand column over the facade's agents on the view rig: its list tabs
// follow the room views (pages, arrivals, changes, departures, a kick; answers and pushes of the
// rankings) and free every item they are handed (LeakSanitizer and AddressSanitizer watch the
// process); the member menu goes by both roles and does what its entries say; a card shows every
// field as it came; the chat panes show other users' texts as text, load no picture from outside,
// keep a bounded number of lines and stay where the reader scrolled to; the input sends public
// lines in the show form and whispers to the partner.
#include "audience_menu.h"
#include "dorvant/agents/room_chat_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "fronvel/chat/chat_composer.h"
#include "gearbin/file_path_mgr.h"
#include "html_text.h"
#include "kitvel/chat_font_and_emoticons.h"
#include "kitvel/rich_text_edit_ex.h"
#include "korvo/room_records.h"
#include "member_actions.h"
#include "member_card.h"
#include "member_row.h"
#include "mic_queue_list.h"
#include "packed_value.h"
#include "poolrix/shared_view_sig_sender.h"
#include "qt_test_support.h"
#include "rank_lists_window.h"
#include "room_chat_input.h"
#include "room_chat_pane.h"
#include "room_list_model.h"
#include "room_list_tabs.h"
#include "room_play.h"
#include "room_side_column.h"
#include "room_window_rig.h"
#include "stagery/audiences_view.h"
#include "stagery/mic_list_view.h"
#include "stagery/private_chat_display_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextObject>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using namespace room_lists;

const quint64 kAlice = kBeyond + 10001;
const quint64 kCarol = kBeyond + 10003;
const quint64 kDave = kBeyond + 10004;
// The rig gives Carol this name on her card, while the pages name her plain Carol, so a test can
// tell which source a name came from. It must come out character by character.
const QString kHostile = QStringLiteral("<b>Carol</b><img src=http://127.0.0.1:1/x onerror=alert(1)>");

class RoomColumn : public ::testing::Test {
 protected:
  // Reads the text the model gives for display, so the tests check what a list shows and in which
  // order, not the records behind it.
  QStringList names(RoomListTabs::Tab tab) const {
    QStringList shown;
    const RoomListModel* model = column_->tabs()->model(tab);
    for (int row = 0; row < model->rowCount(); ++row) shown << model->index(row).data().toString();
    return shown;
  }
  ::testing::AssertionResult shows(RoomListTabs::Tab tab, const QStringList& expected) {
    // Each try first lets the room play settle, then compares the whole list, so a wrong order
    // fails just as a missing row does. On failure the message reads the list once more, as it
    // stands after the wait.
    if (waitUntil([&] {
          play_.settle();
          return names(tab) == expected;
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "tab " << tab << " shows " << names(tab).join(", ").toStdString();
  }
  QString tabTitle(RoomListTabs::Tab tab) const { return column_->tabs()->tabText(tab); }

  // The room's anchor, as the anchor information answer names her.
  void anchoredBy(quint64 anchor) {
    room_window_rig::RoomServer(rig_).anchor(anchor, QStringLiteral("Alice"));
    play_.settle();
  }

  // The order matters: the play uses the rig, and the column needs the agents to exist.
  // Destruction runs the other way, so the column is gone before the agents it is connected to.
  ViewRig rig_{room_window_rig::bob(), {{kCarol, kHostile}}};
  RoomPlay play_{rig_};
  std::unique_ptr<RoomSideColumn> column_ = std::make_unique<RoomSideColumn>();
};

// --- The list tabs --------------------------------------------------------------------------------

TEST_F(RoomColumn, TheAudienceTabFollowsPagesArrivalsChangesDeparturesAndAKick) {
  play_.enter();
  const Member alice{kAlice, 880001, "Alice", 0, 0, 6};
  const Member carol{kCarol, 880003, "Carol"};
  const Member robot{kBeyond + 90, 440090, "Robo", 5};
  // Handed over in the reverse of the expected order, so a list that merely kept the order of
  // arrival would fail. Robo has VIP 5 and still comes last.
  play_.page({robot, carol, alice}, 3);
  // Robots after the people, higher roles first, then the ids' characters; Bob came in by
  // entering.
  ASSERT_TRUE(shows(RoomListTabs::Audience, {"Alice", "Bob", "Carol", "Robo"}));
  // The page brought three; the title counts the four rows the list holds, the robot and Bob
  // included.
  EXPECT_EQ(tabTitle(RoomListTabs::Audience), "观众(4)");

  const Member dave{kDave, 880004, "Dave"};
  play_.comes(dave);  // one by one: before the listed members of his levels
  ASSERT_TRUE(shows(RoomListTabs::Audience, {"Alice", "Dave", "Bob", "Carol", "Robo"}));
  play_.changes({kDave, 880004, "Dave", 3});  // filed again with VIP 3: moves up
  ASSERT_TRUE(shows(RoomListTabs::Audience, {"Dave", "Alice", "Bob", "Carol", "Robo"}));
  play_.leaves(kCarol);
  ASSERT_TRUE(shows(RoomListTabs::Audience, {"Dave", "Alice", "Bob", "Robo"}));
  // The first id is the one put out: Dave goes and Alice stays.
  play_.kicked(kDave, kAlice);
  ASSERT_TRUE(shows(RoomListTabs::Audience, {"Alice", "Bob", "Robo"}));
  // Waited for on its own, as the title may follow the rows a little later.
  EXPECT_TRUE(waitUntil([&] { return tabTitle(RoomListTabs::Audience) == "观众(3)"; }));

  // A page that lists everyone again adds nobody twice.
  play_.comes(carol);
  // Carol has just come in alone, which put her ahead of Bob. The page that lists her again leaves
  // her there, where the first page had filed her after him.
  play_.page({robot, carol, alice}, 4);
  ASSERT_TRUE(shows(RoomListTabs::Audience, {"Alice", "Carol", "Bob", "Robo"}));
}

// An empty list says so, and stops saying it with its first row; the rank lists and the
// microphone queue too.
TEST_F(RoomColumn, EmptyListsSayTheyAreEmpty) {
  // Finds the note laid over a list's viewport. The checks ask isHidden and not isVisible: the
  // column is never shown here, so isVisible would be false for the note in either state.
  const auto note = [](QAbstractItemView* list) { return list->viewport()->findChild<QLabel*>("emptyNote"); };
  for (const RoomListTabs::Tab tab : {RoomListTabs::Audience, RoomListTabs::CarPark, RoomListTabs::Managers,
                                      RoomListTabs::Contributions, RoomListTabs::Supporters, RoomListTabs::VipBox}) {
    QLabel* said = note(column_->tabs()->list(tab));
    ASSERT_NE(said, nullptr) << tab;
    EXPECT_FALSE(said->isHidden()) << tab;
    EXPECT_FALSE(said->text().isEmpty()) << tab;
  }
  // Built directly on the contributions model, as the column builds it when its menu entry is
  // first chosen.
  RankListsWindow ranks(column_->tabs()->model(RoomListTabs::Contributions));
  for (QListView* list : ranks.findChildren<QListView*>())
    EXPECT_FALSE(note(list)->isHidden()) << list->objectName().toStdString();
  MicQueueList queue(MicListView::instance());
  EXPECT_FALSE(note(&queue)->isHidden());

  play_.enter();
  play_.page({{kAlice, 880001, "Alice"}}, 1);
  // Without a role Alice no longer stands ahead of Bob, as she did with level 6 in the test above.
  ASSERT_TRUE(shows(RoomListTabs::Audience, {"Bob", "Alice"}));
  EXPECT_TRUE(note(column_->tabs()->list(RoomListTabs::Audience))->isHidden());
  // One list's first row must not take away the note of another.
  EXPECT_FALSE(note(column_->tabs()->list(RoomListTabs::VipBox))->isHidden());
  play_.leaves(kAlice);
  // Entering put Bob himself into the list, so he has to leave too before it is empty.
  play_.leaves(kViewRigUser);
  ASSERT_TRUE(shows(RoomListTabs::Audience, {}));
  EXPECT_FALSE(note(column_->tabs()->list(RoomListTabs::Audience))->isHidden());
}

TEST_F(RoomColumn, TheRankingTabsFollowTheirAnswersAndPushes) {
  play_.enter();
  // Plays one change and waits for the tab to match. The steps build on each other: each starts
  // from the lists the earlier ones left. A mismatch is an EXPECT, so the later steps still run,
  // and the trace names the one that failed.
  const auto step = [&](const char* what, RoomListTabs::Tab tab, const std::function<void()>& play,
                        const QStringList& expected) {
    SCOPED_TRACE(what);
    play();
    EXPECT_TRUE(shows(tab, expected));
  };
  const quint64 ann = kBeyond + 1, ben = kBeyond + 2, cid = kBeyond + 3;
  // Ann has role 5 and Ben role 4, the same roles the managers' answer below gives them.
  play_.page({{ann, 1, "Ann", 0, 0, 5}, {ben, 2, "Ben", 0, 0, 4}}, 2);
  // Keyed by level, lowest first, then by name.
  step("managers answer", RoomListTabs::Managers,
       [&] {
         // Ann is listed first but Ben is expected first, since his level 4 is below her 5.
         play_.managerList({{ann, "Ann", 5, 0, ""}, {ben, "Ben", 4, 0, ""}});
       },
       {"Ben", "Ann"});
  step("a manager made a member", RoomListTabs::Managers, [&] { play_.managerPush(ben, 2, "Ben", false); }, {"Ann"});
  step("a new answer drops the unlisted", RoomListTabs::Managers,
       [&] {
         emit VyClient::instance()->getRoomAgent()->getChannelManager();
         // Waits for the second such request, so that the answer below belongs to this asking and
         // not to an earlier one. A failed ASSERT leaves just this lambda; the step goes on to
         // compare the list.
         ASSERT_TRUE(rig_.waitForRequest("GetChannelManager", 2));
         play_.managerList({{cid, "Cid", 4, 0, ""}});
       },
       {"Cid"});
  step("contributions", RoomListTabs::Contributions,
       [&] {
         // The larger contribution goes on top: Ben's 300 before Ann's 100, though Ann was listed
         // first.
         play_.topAnswer({{ann, 100, "Ann", 11}, {ben, 300, "Ben", 12}});
       },
       {"Ben", "Ann"});
  step("a contribution push", RoomListTabs::Contributions,
       [&] {
         // Ann's 500 now passes Ben's 300, so her existing line moves up instead of a second one
         // being added.
         play_.topPush({ann, 500, "Ann", 11});
       },
       {"Ann", "Ben"});
  step("VIP box", RoomListTabs::VipBox,
       [&] {
         // The higher VIP level, 6 before 3, decides here, again against the order of the answer.
         play_.vipAnswer({{ann, 3, "Three", 33}, {ben, 6, "Six", 66}});
       },
       {"Six", "Three"});
  step("supporters", RoomListTabs::Supporters,
       [&] {
         // The room's owner is set first, and the answer and both pushes below name the same
         // anchor.
         play_.ownedBy(kAnchor);
         play_.teamAnswer(kAnchor, {{ann, "Ann", 10}, {ben, "Ben", 30}});
       },
       {"Ben", "Ann"});
  step("more intimacy moves a supporter up", RoomListTabs::Supporters,
       [&] {
         play_.teamPush(kAnchor, {ann, "Ann", 50});
       },
       {"Ann", "Ben"});
  step("no intimacy takes the line out", RoomListTabs::Supporters,
       [&] {
         // An amount of 0 removes Ben's line altogether rather than leaving him at the bottom with
         // nothing.
         play_.teamPush(kAnchor, {ben, "Ben", 0});
       },
       {"Ann"});
  // No car park answer is played: Dave gets his line by coming in with a 2 in the last field, and
  // loses it by leaving.
  step("car park", RoomListTabs::CarPark, [&] { play_.comes({kDave, 880004, "Dave", 0, 0, 0, 2}); }, {"Dave"});
  step("a car owner leaves", RoomListTabs::CarPark, [&] { play_.leaves(kDave); }, {});

  const RoomListModel* ranking = column_->tabs()->model(RoomListTabs::Contributions);
  // Ranks count from 1, so row 0 has rank 1.
  EXPECT_EQ(ranking->index(0).data(kRankRole).toInt(), 1);
  // The push carries the new total. Had it been added to Ann's earlier 100, the line would read
  // 600.
  EXPECT_EQ(ranking->index(0).data(kMemberRowRole).value<MemberRow>().value, "贡献 500");
}

// --- The member menu --------------------------------------------------------------------------------

TEST(AudienceMenu, EntriesGoByTheUsersAndTheMembersRoles) {
  using E = MenuEntry;
  const QList<E> everyone{E::Card, E::PrivateChat, E::AddFriend, E::RejectText};
  const QList<E> managing{E::ForbidType, E::ForbidTalk, E::InviteToMic, E::Kick, E::Ban};
  enum Who { Visitor, Manager, Anchor };
  // A manager is level 4, while an anchor is given level 0 and just the flag. The anchor cases
  // therefore show that the flag alone opens the full menu, without any role.
  const auto roles = [](Who own, Who target, bool self) {
    MenuRoles r;
    r.ownLevel = own == Manager ? 4 : 0;
    r.ownIsAnchor = own == Anchor;
    r.targetLevel = target == Manager ? 4 : 0;
    r.targetIsAnchor = target == Anchor;
    r.self = self;
    return r;
  };
  // Managing needs a rank above the target's: a manager gets those entries on a visitor but not on
  // another manager. The anchor is also offered the roles to give, without the one the target
  // already has, so a visitor's menu has no SetVisitor and a manager's no SetManager. On oneself
  // the card alone is left.
  const std::vector<std::tuple<const char*, MenuRoles, QList<E>>> cases{
      {"visitor on a visitor", roles(Visitor, Visitor, false), everyone},
      {"visitor on a manager", roles(Visitor, Manager, false), everyone},
      {"visitor on himself", roles(Visitor, Visitor, true), {E::Card}},
      {"manager on a visitor", roles(Manager, Visitor, false), everyone + managing},
      {"manager on a manager", roles(Manager, Manager, false), everyone},
      {"manager on himself", roles(Manager, Manager, true), {E::Card}},
      {"anchor on a visitor", roles(Anchor, Visitor, false),
       everyone + managing + QList<E>{E::SetGuest, E::SetMember, E::SetManager, E::SetChief}},
      {"anchor on a manager", roles(Anchor, Manager, false),
       everyone + managing + QList<E>{E::SetVisitor, E::SetGuest, E::SetMember, E::SetChief}},
      {"anchor on herself", roles(Anchor, Anchor, true), {E::Card}},
  };
  // Lists are equal only with the same order, so this fixes the order of the entries as well as
  // their choice.
  for (const auto& [what, asked, expected] : cases) EXPECT_EQ(audienceMenuEntries(asked), expected) << what;

  // A chief manager gives only the roles below his own; the states turn their entries round.
  MenuRoles chief = roles(Visitor, Visitor, false);
  // At level 5 on a visitor the roles end with SetManager: SetChief would make the target his
  // equal, and SetVisitor is what the target already is.
  chief.ownLevel = 5;
  // Three of the states swap an entry for its opposite: typing, talking and the user's own
  // rejection become AllowType, AllowTalk and AllowText. An existing friendship has no opposite
  // here; it takes AddFriend out.
  chief.typeLimited = chief.talkLimited = chief.rejected = chief.friendAlready = true;
  EXPECT_EQ(audienceMenuEntries(chief),
            (QList<E>{E::Card, E::PrivateChat, E::AllowText, E::AllowType, E::AllowTalk, E::InviteToMic, E::Kick,
                      E::Ban, E::SetGuest, E::SetMember, E::SetManager}));
}

TEST_F(RoomColumn, TheMenuReadsTheRolesFromTheRoomAndItsEntriesDoWhatTheySay) {
  play_.enter(kRoom, 4);  // Bob is a manager (MA) of the room
  play_.page({{kAlice, 880001, "Alice"}, {kCarol, 880003, "Carol"}}, 2);
  anchoredBy(kAlice);
  // Bob's role 4 puts him first. Being the anchor does not lift Alice above him, since the list
  // goes by the role on the record.
  ASSERT_TRUE(shows(RoomListTabs::Audience, {"Bob", "Alice", "Carol"}));
  MemberActions* actions = column_->actions();
  EXPECT_TRUE(actions->rolesFor(kAlice).targetIsAnchor);
  EXPECT_TRUE(actions->rolesFor(rig_.userId()).self);
  // The same menu as the table's manager on a visitor, this time read as captions from a real
  // QMenu with the roles taken from the room. Carol has no role, so Bob is offered the managing
  // entries but none of the role entries.
  QMenu menu;
  actions->fill(menu, kCarol);
  QStringList captions;
  for (QAction* action : menu.actions())
    if (!action->isSeparator()) captions << action->text();
  EXPECT_EQ(captions, (QStringList{"查看资料", "私聊", "加为好友", "屏蔽发言", "禁止打字", "禁止说话", "抱上麦序",
                                   "踢出房间", "加入黑名单"}));

  QStringList sent;
  // Declared after the list the slots write to, so it is destroyed first and cuts the connections
  // before that list goes.
  QObject context;
  // The agent's requests are signals, so the test can listen in on them. Direct connections record
  // each one inside the emit, so the list can be compared right after the runs without turning the
  // event loop.
  RoomAgent* room = VyClient::instance()->getRoomAgent();
  QObject::connect(
      room, &RoomAgent::setKickChannelUser, &context,
      [&](qint64 user, int seconds, QString) { sent << QStringLiteral("kick %1 %2").arg(user).arg(seconds); },
      Qt::DirectConnection);
  QObject::connect(
      room, &RoomAgent::setChannelBlackList, &context,
      [&](SetChannelBlackListRequest r) {
        sent << QStringLiteral("ban %1 %2 %3 %4").arg(r.uid).arg(r.hacker_u).arg(r.hacker_calias).arg(r.set_opt);
      },
      Qt::DirectConnection);
  QObject::connect(
      room, &RoomAgent::setChannelLimitUser, &context,
      [&](qint64 user, qint64 type, qint64 option) {
        sent << QStringLiteral("limit %1 %2 %3").arg(user).arg(type).arg(option);
      },
      Qt::DirectConnection);
  QObject::connect(
      room, &RoomAgent::setChannelManageUserInfo, &context,
      [&](quint64 user, int level, int, int, int action) {
        sent << QStringLiteral("role %1 %2 %3").arg(user).arg(level).arg(action);
      },
      Qt::DirectConnection);
  // run does not ask whether the menu offers an entry: AllowTalk and SetManager were not among the
  // captions above and are carried out all the same.
  for (const MenuEntry entry :
       {MenuEntry::Kick, MenuEntry::Ban, MenuEntry::ForbidType, MenuEntry::AllowTalk, MenuEntry::SetManager})
    actions->run(entry, kCarol);
  // A kick lasts 1800 seconds, half an hour. In the limits the first number after the user is the
  // kind, 2 for typing and 1 for talking, and the last is 1 to forbid and 0 to allow. The ban
  // names Bob first as the one asking, then Carol by id and name. The role request carries level 4
  // for a manager.
  EXPECT_EQ(sent, (QStringList{QStringLiteral("kick %1 1800").arg(kCarol),
                               QStringLiteral("ban %1 %2 Carol 1").arg(rig_.userId()).arg(kCarol),
                               QStringLiteral("limit %1 2 1").arg(kCarol), QStringLiteral("limit %1 1 0").arg(kCarol),
                               QStringLiteral("role %1 4 1").arg(kCarol)}));

  // Whispering makes Carol the partner and turns the input to private.
  actions->run(MenuEntry::PrivateChat, kCarol);
  // No waiting here: the partner and the input's mode are both expected to have changed by the
  // time run returns.
  EXPECT_EQ(PrivateChatDisplayView::instance()->getCurPirvateChatUser(), kCarol);
  EXPECT_TRUE(column_->input()->isPrivate());
  EXPECT_EQ(column_->input()->findChild<QLabel*>("lbl_roomPartner")->text(), "Carol");
  // Dave whispers before the audience holds him: the label names him by his number, where it
  // went on naming Carol while a reply would have gone to Dave.
  PrivateChatDisplayView::instance()->setCurPirvateChatUser(kDave);
  EXPECT_EQ(column_->input()->findChild<QLabel*>("lbl_roomPartner")->text(), QString::number(kDave));
}

// --- The card ----------------------------------------------------------------------------------------

TEST_F(RoomColumn, ACardShowsWhatTheRoomKnowsAtOnceAndTheCardsFieldsLiterally) {
  play_.enter();
  // Role 4 comes from the room's page; the service's card is a separate answer, and the role shown
  // below has to survive its arrival.
  play_.page({{kCarol, 880003, "Carol", 0, 0, 4}}, 1);
  ASSERT_TRUE(shows(RoomListTabs::Audience, {"Carol", "Bob"}));
  column_->actions()->run(MenuEntry::Card, kCarol);
  MemberCard* card = column_->card();
  // Checked without waiting, because the card opens with the room's record before the service has
  // answered.
  ASSERT_TRUE(card->isVisible());
  EXPECT_EQ(card->userId(), kCarol);
  // The service's card names her with markup: shown as it is, with her role in this room.
  EXPECT_TRUE(waitUntil([&] { return card->field("昵称") == kHostile; })) << card->field("昵称").toStdString();
  // MA is level 4 as the room has it, written over whatever level the service's card carried.
  EXPECT_EQ(card->field("身份"), "MA");
  // Covers all the card's labels, also those not read by name here. With automatic detection a
  // label would take a name like Carol's for rich text.
  for (QLabel* label : card->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);

  // Handed straight to the card without asking the service, so fields with markup can be tried
  // that the rig's answer does not fill.
  SHOW_USER_INFO eve;
  eve.userId = kDave;
  eve.nickName = QStringLiteral("<a href=http://127.0.0.1:1/>Eve</a>");
  eve.sign = QStringLiteral("<script>alert(1)</script> & <b>bold</b>");
  eve.provinceName = QStringLiteral("<i>Here</i>");
  card->showUser(eve);
  EXPECT_EQ(card->field("昵称"), eve.nickName);
  EXPECT_EQ(card->field("签名"), eve.sign);
  EXPECT_EQ(card->field("所在地"), eve.provinceName);
  EXPECT_EQ(card->field("身份"), QString()) << "a visitor has no role to show";
}

// --- The window's menu --------------------------------------------------------------------------------

TEST_F(RoomColumn, TheWindowsMenuOpensTheOwnCardTheRankListsAndTheGoingLiveNotices) {
  play_.enter();
  QMenu* menu = column_->menu();
  // The cast gives the last return the same type as the one in the loop; a lambda with two
  // different return types would not compile.
  const auto entry = [menu](const QString& caption) {
    for (QAction* action : menu->actions())
      if (action->text() == caption) return action;
    return static_cast<QAction*>(nullptr);
  };
  QAction* notices = menu->findChild<QAction*>("act_liveNotice");
  ASSERT_NE(notices, nullptr);
  // The column sets the entry's state on this signal, so emitting it by hand does what opening the
  // menu would, without a menu popping up.
  emit menu->aboutToShow();
  EXPECT_FALSE(notices->isEnabled()) << "no anchor to follow yet";
  anchoredBy(kAlice);
  emit menu->aboutToShow();
  ASSERT_TRUE(notices->isEnabled());
  EXPECT_FALSE(notices->isChecked());
  // trigger flips the check mark first and then reports the new state, as a click does. The entry
  // was unchecked, so the request below has to carry 1, to follow.
  notices->trigger();
  ASSERT_TRUE(rig_.waitForRequest("SetLiveNotifyMe"));
  const SetLiveNotifyMeRequest_s asked = rig_.requests<SetLiveNotifyMeRequest_s>("SetLiveNotifyMe").at(0);
  EXPECT_EQ(vytest::Value(asked.ancher_uid), kAlice);
  EXPECT_EQ(vytest::Value(asked.check_opt), 1u);

  entry("我的资料")->trigger();
  MemberCard* card = column_->card();
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(card->userId(), rig_.userId());
  // Waited for until the name reads Bob, as the full card is fetched only once the window is open.
  EXPECT_TRUE(waitUntil([&] { return card->field("昵称") == "Bob"; })) << card->field("昵称").toStdString();

  // The rank lists, names as they came, a user without one by his number.
  rig_.http().channels().setAnchorRanks({{1, kAlice, 880001, kHostile.toStdString(), "a.png", 9, 0, 500, kRoom}});
  rig_.http().channels().setRichRanks(
      {{1, kCarol, 880003, "Carol", "c.png", 6, 2, 900, 0}, {2, kDave, 880004, "", "", 1, 0, 100, 0}});
  entry("排行榜")->trigger();
  // The window does not exist before the entry is first chosen. It is found as a child of the
  // column, which is given as its parent.
  auto* ranks = column_->findChild<RankListsWindow*>("rankLists");
  ASSERT_NE(ranks, nullptr);
  EXPECT_TRUE(ranks->isVisible());
  const auto rows = [ranks](const char* list) {
    QStringList names;
    const QAbstractItemModel* model = ranks->findChild<QListView*>(list)->model();
    for (int row = 0; row < model->rowCount(); ++row) names << model->index(row, 0).data().toString();
    return names;
  };
  // Both lists are waited for together, as their answers may come in either order. Dave's row has
  // an empty name and shows 880004, the short number, not his much longer user id.
  EXPECT_TRUE(waitUntil([&] {
    return rows("list_anchorRank") == QStringList{kHostile} && rows("list_richRank") == QStringList{"Carol", "880004"};
  })) << rows("list_anchorRank").join(", ").toStdString()
      << " / " << rows("list_richRank").join(", ").toStdString();
}

// Right after the user's gift the rank lists list it: the room's own contributions, first, as the
// room pushes them; the service's lists, which only it counts, say when they were last updated.
TEST_F(RoomColumn, TheRankListsListTheRoomsGiftAtOnceAndSayWhenTheServicesListsWereUpdated) {
  play_.enter();
  // Just a push is played, with no answer of a full ranking before it: the push alone has to give
  // Bob his line.
  play_.topPush({kViewRigUser, 500, "Bob", 880002});
  for (QAction* action : column_->menu()->actions())
    if (action->text() == QStringLiteral("排行榜")) action->trigger();
  auto* ranks = column_->findChild<RankListsWindow*>("rankLists");
  ASSERT_NE(ranks, nullptr);
  auto* tabs = ranks->findChild<QTabWidget*>("rankTabs");
  ASSERT_NE(tabs, nullptr);
  const auto footer = [ranks] { return ranks->findChild<QLabel*>("lbl_rankUpdated")->text(); };
  // The room's own list is the tab in front when the window opens, so the user sees his gift
  // without switching.
  ASSERT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("本房贡献"));
  const QAbstractItemModel* room = ranks->findChild<QListView*>("list_roomRank")->model();
  ASSERT_TRUE(waitUntil([&] {
    play_.settle();
    return room->rowCount() == 1;
  }));
  EXPECT_EQ(room->index(0, 0).data().toString(), "Bob");
  EXPECT_EQ(room->index(0, 0).data(kMemberRowRole).value<MemberRow>().value, "贡献 500");
  // This list changes with each push, so its footer tells that instead of a time.
  EXPECT_EQ(footer(), QStringLiteral("本房贡献随送礼即时更新"));

  // The service has no rows yet: its lists say so, and when they were asked.
  for (const char* list : {"list_anchorRank", "list_richRank"}) {
    SCOPED_TRACE(list);
    // The footer speaks for the tab in front, so the tab is changed before the footer is read.
    tabs->setCurrentWidget(ranks->findChild<QListView*>(list));
    // Anchored at both ends and open on the digits, so the whole text is checked without fixing
    // the time.
    const QRegularExpression updated(QStringLiteral("^全站榜单 · 更新于 \\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(waitUntil([&] { return updated.match(footer()).hasMatch(); })) << footer().toStdString();
  }
}

// --- The chat panes -----------------------------------------------------------------------------------

TEST(RoomChatPaneTest, LinesComeInOneBatchPerTurnWithEmoticonsAndOurPicturesOnly) {
  RoomChatPane pane(10);
  pane.appendLine(QStringLiteral(
      R"(<div class="mt10"><p class="pl6"><img src=qrc:/showChat/Resources/showChat/ico_title!.png/><span>hi [微笑] [nosuch] [&lt;b&gt;]</span></p></div>)"));
  pane.appendLine(QStringLiteral("<p>&lt;img src=http://127.0.0.1:1/x&gt; [大笑]</p>"));
  // appendLine just queues; the lines reach the document when the event loop runs.
  EXPECT_EQ(pane.lineCount(), 0) << "nothing before the turn ends";
  QCoreApplication::processEvents();
  // Pictures are left out of lines(), so the known name leaves its two surrounding spaces behind.
  // The unknown name stays as typed, and the escaped markup comes out as visible text. The same
  // goes for the escaped picture tag in the second line, which never becomes a picture.
  EXPECT_EQ(pane.lines(), (QStringList{"hi  [nosuch] [<b>]", "<img src=http://127.0.0.1:1/x> "}));

  // The pictures the lines name: the pane's own and the emoticons load, nothing else is named.
  QStringList pictures;
  for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) pictures << it.fragment().charFormat().toImageFormat().name();
  // The title icon and the two emoticons. A fourth would mean the escaped tag had been read as
  // markup.
  ASSERT_EQ(pictures.size(), 3) << pictures.join(' ').toStdString();
  for (const QString& picture : pictures)
    EXPECT_FALSE(pane.document()->resource(QTextDocument::ImageResource, QUrl(picture)).value<QImage>().isNull())
        << picture.toStdString();

  // The same name stands twice, once inside an attribute and once in the text. Replacing the first
  // would put a tag inside a tag and break it, so exactly one picture address is expected.
  EXPECT_EQ(withEmoticons(QStringLiteral(R"(<img title="[微笑]">[微笑])")).count(QStringLiteral("qrc:/exp/")), 1)
      << "names inside tags stay";
}

TEST(RoomChatPaneTest, OnlyOurOwnPicturesLoad) {
  QTemporaryDir root;
  // Puts the user's folders under the temporary directory, so the gift folder asked for next is
  // inside it and vanishes with it.
  FilePathMgr::instance()->initFileSys(7, root.path());
  QFile gift(FilePathMgr::instance()->getUserGiftPath() + "rose.png");
  QImage(4, 4, QImage::Format_ARGB32).save(&gift, "PNG");
  QFile outside(root.path() + "/outside.png");
  // A real, readable picture, so when it is refused below the reason is where it lies and not that
  // it is missing or broken.
  QImage(4, 4, QImage::Format_ARGB32).save(&outside, "PNG");
  const struct {
    const char* address;
    // The second address ends in a slash, as it does when a line writes the address without quotes
    // right before the closing of its tag: the slash then counts as part of the address. The third
    // is in the right folder but names no picture there.
    bool loads;
  } cases[] = {
      {"qrc:/showChat/Resources/showChat/flower.png", true},
      {"qrc:/showChat/Resources/showChat/ico_title!.png/", true},
      {"qrc:/showChat/Resources/showChat/none.png", false},
      {"http://127.0.0.1:1/x.png", false},
      {"https://example.invalid/x.png", false},
      {"ftp://127.0.0.1/x.png", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isOwnPicture(QUrl(c.address)), c.loads) << c.address;
  EXPECT_TRUE(isOwnPicture(QUrl::fromLocalFile(gift.fileName())));
  EXPECT_FALSE(isOwnPicture(QUrl::fromLocalFile(outside.fileName())));
  // Begins with the gift folder's path and then climbs out of it. Comparing just the beginning of
  // the path would let it through.
  EXPECT_FALSE(isOwnPicture(QUrl::fromLocalFile(FilePathMgr::instance()->getUserGiftPath() + "../../../outside.png")));
  RoomChatPane pane(10);
  pane.appendLine(
      QStringLiteral("<img src=\"%1\"><img src=\"%2\"><img src=http://127.0.0.1:1/x.png>")
          .arg(QUrl::fromLocalFile(gift.fileName()).toString(), QUrl::fromLocalFile(outside.fileName()).toString()));
  // Puts the queued lines into the document now, without waiting for the turn to end.
  pane.flush();
  // Asks the pane's document itself, which shows that the rule tested above is the one in force
  // when a line is shown.
  EXPECT_FALSE(pane.document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(gift.fileName())).isNull());
  EXPECT_TRUE(
      pane.document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(outside.fileName())).isNull());
}

TEST(RoomChatPaneTest, ThePaneKeepsItsLastLinesAndTheReadersPlace) {
  RoomChatPane pane(50);
  pane.resize(300, 200);
  pane.show();
  // Each call adds its lines within one turn and then lets the turn end, so the pane takes them in
  // as one batch.
  const auto add = [&](int from, int to) {
    for (int i = from; i < to; ++i) pane.appendLine(QStringLiteral("<p>line %1</p>").arg(i));
    QCoreApplication::processEvents();
  };
  // More than the limit in one turn: only the last ones are ever shown, and only they are kept
  // while the turn lasts, however long the burst.
  for (int i = 0; i < 120; ++i) pane.appendLine(QStringLiteral("<p>line %1</p>").arg(i));
  // 120 lines are queued and 50 kept, those numbered 70 to 119; the first 70 are dropped before
  // they ever reach the document.
  EXPECT_EQ(pane.pendingCount(), 50);
  QCoreApplication::processEvents();
  EXPECT_EQ(pane.pendingCount(), 0);
  ASSERT_EQ(pane.lineCount(), 50);
  EXPECT_EQ(pane.lines().first(), "line 70");
  EXPECT_EQ(pane.lines().last(), "line 119");
  QScrollBar* bar = pane.verticalScrollBar();
  EXPECT_EQ(bar->value(), bar->maximum()) << "at the bottom, the pane follows";

  // The reader scrolls up to a line; new lines push old ones out, and he keeps reading his.
  bar->setValue(bar->maximum() / 2);
  const QString reading = pane.cursorForPosition(QPoint(5, 5)).block().text();
  add(120, 130);
  EXPECT_EQ(pane.lines().first(), "line 80");
  EXPECT_NE(bar->value(), bar->maximum());
  // Ten lines vanish above the reader, so the scroll position has to move with them: keeping the
  // bar's value as it was would show him a later line.
  EXPECT_EQ(pane.cursorForPosition(QPoint(5, 5)).block().text(), reading);
  // Going back to the bottom is enough to make the pane follow new lines again.
  bar->setValue(bar->maximum());
  add(130, 131);
  EXPECT_EQ(bar->value(), bar->maximum());
}

// A text document keeps the format and the object of every picture it was given, the dropped
// lines' too: a room's chat would hold them line by line for as long as the window is open.
TEST(RoomChatPaneTest, DroppedLinesLeaveNoPicturesBehindAndTheReaderKeepsHisPlace) {
  RoomChatPane pane(50);
  pane.resize(300, 200);
  pane.show();
  QScrollBar* bar = pane.verticalScrollBar();
  // 40 times the limit of 50 makes 2000 lines, sent in 200 batches of ten.
  const int lines = 40 * pane.lineLimit();
  int mostObjects = 0;
  for (int from = 0; from < lines; from += 10) {
    for (int i = from; i < from + 10; ++i) pane.appendLine(QStringLiteral("<p>line %1 [微笑]</p>").arg(i));
    // The first five batches only fill the pane to its 50 lines. From the sixth on each batch
    // pushes ten old lines out, and that is where the reader's place and the leftovers are
    // checked.
    if (pane.lineCount() < pane.lineLimit()) {
      QCoreApplication::processEvents();
      continue;
    }
    bar->setValue(bar->maximum() / 2);
    // Read while the new batch is still queued, and compared once it has been taken in.
    const QString reading = pane.cursorForPosition(QPoint(5, 5)).block().text();
    QCoreApplication::processEvents();
    ASSERT_EQ(pane.cursorForPosition(QPoint(5, 5)).block().text(), reading) << "after line " << from + 9;
    // The largest count over all batches is kept, so objects that pile up for a while and are
    // cleared later would show as well.
    mostObjects = std::max(mostObjects, pane.document()->findChildren<QTextObject*>().size());
  }
  // 300 for a limit of 50, where keeping every picture would end near 2000.
  EXPECT_LE(mostObjects, 6 * pane.lineLimit()) << "a few per line shown at the most";
  ASSERT_EQ(pane.lineCount(), pane.lineLimit());
  EXPECT_EQ(pane.lines().first(), QStringLiteral("line %1 ").arg(lines - pane.lineLimit()));
  EXPECT_EQ(pane.lines().last(), QStringLiteral("line %1 ").arg(lines - 1));
  int pictures = 0;
  // Counts the pictures that are both named in the text and can be loaded from the document, so a
  // clean-up that took away a shown line's picture would lower the count.
  for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      pictures += it.fragment().charFormat().isImageFormat() &&
                  !pane.document()
                       ->resource(QTextDocument::ImageResource, QUrl(it.fragment().charFormat().toImageFormat().name()))
                       .isNull();
  EXPECT_EQ(pictures, pane.lineLimit()) << "every shown line keeps its picture";
}

TEST_F(RoomColumn, ThePanesShowWhatTheChatViewsSayAsText) {
  play_.enter();
  play_.page({{kCarol, 880003, "Carol"}}, 1);
  ASSERT_TRUE(shows(RoomListTabs::Audience, {"Bob", "Carol"}));
  const QString hostile = QStringLiteral("<img src=http://127.0.0.1:1/x onerror=alert(1)>hi");
  // The message is a braced head with the sender's details, followed at once by the text. The pane
  // is expected to show the name from the head and then the text as it was typed.
  emit SharedViewSigSender::instance()->sig_ShowPublicChatMsg(kCarol,
                                                              QStringLiteral(R"({"nickname":"Carol"})") + hostile);
  // An empty head, and the line is still expected to name Bob: the id handed over is that of the
  // partner, while the words are the user's own.
  emit SharedViewSigSender::instance()->sig_ShowPrivateChatMsg(kCarol, QStringLiteral("{}psst <b>x</b>"));
  EXPECT_TRUE(waitUntil([&] {
    return column_->publicPane()->lines() == QStringList{"Carol：" + hostile} &&
           column_->privatePane()->lines() == QStringList{"Bob 悄悄说：psst <b>x</b>"};
  })) << column_->publicPane()->lines().join('\n').toStdString()
      << " / " << column_->privatePane()->lines().join('\n').toStdString();
}

// --- The input -------------------------------------------------------------------------------------

TEST_F(RoomColumn, TheInputSendsPublicLinesInTheShowFormAndWhispersToThePartner) {
  play_.enter();
  play_.page({{kCarol, 880003, "Carol"}}, 1);
  ASSERT_TRUE(shows(RoomListTabs::Audience, {"Bob", "Carol"}));
  RoomChatInput* input = column_->input();
  QList<Vy_SendShowGroupMessage> publics;
  QStringList privates;
  // As in the menu test, declared after the lists it guards so that the connections end before the
  // lists do.
  QObject context;
  RoomChatAgent* chat = VyClient::instance()->getRoomChatAgent();
  QObject::connect(
      chat, &RoomChatAgent::sendShowPublicMessage, &context, [&](Vy_SendShowGroupMessage m) { publics << m; },
      Qt::DirectConnection);
  QObject::connect(
      chat, &RoomChatAgent::sendShowPrivateMessage, &context,
      [&](qulonglong from, qulonglong to, QString text) {
        privates << QStringLiteral("%1>%2 %3").arg(from).arg(to).arg(text);
      },
      Qt::DirectConnection);

  // Typed markup must go out as typed. Escaping it is left to the side that shows it, as the pane
  // tests check.
  input->editor()->setPlainText(QStringLiteral("hello <b>all</b>"));
  input->findChild<QPushButton*>("btn_roomSend")->click();
  ASSERT_EQ(publics.size(), 1);
  EXPECT_EQ(publics[0].senderId, rig_.userId());
  EXPECT_EQ(publics[0].groupNumber, kRoom);
  EXPECT_EQ(publics[0].firstText, "hello <b>all</b>");
  // The second text is the braced head with the sender's name and font, kept apart from the words
  // themselves.
  EXPECT_TRUE(publics[0].secondText.startsWith('{') && publics[0].secondText.endsWith('}'));
  EXPECT_TRUE(publics[0].secondText.contains(R"("nickname":"Bob")")) << publics[0].secondText.toStdString();
  EXPECT_TRUE(publics[0].secondText.contains(R"("s":"12")"))
      << "the room's size, where the chat windows' is 15: " << publics[0].secondText.toStdString();
  // A line that was sent empties the editor, which the next click relies on to have nothing to
  // send.
  EXPECT_TRUE(input->editor()->toPlainText().isEmpty());
  // The font popup, made when the face button is first clicked, shows that size too.
  input->findChild<QPushButton*>("btn_roomFace")->click();
  ASSERT_NE(input->composer()->popup(), nullptr);
  EXPECT_EQ(input->composer()->popup()->findChild<QComboBox*>("cb_fontSize")->currentText(), "12");
  // Put away so that the popup does not stay open over the rest of the test.
  input->composer()->popup()->hide();

  // Nothing to send, or a channel for managers only: nothing goes, the pane says why.
  input->findChild<QPushButton*>("btn_roomSend")->click();
  ChannelWriteLimitNotify_s managersOnly{};
  managersOnly.group_id = managersOnly.channelid = kRoom;
  managersOnly.uid = kCarol;
  managersOnly.operator_opt = 1;
  // The limit comes from the server as a notice, and has to have reached the audience before the
  // next send, hence the wait on its type.
  rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyChannelWriteLimit(managersOnly, 0, ""); });
  ASSERT_TRUE(waitUntil([&] {
    play_.settle();
    return column_->tabs()->audience()->getChannelLimitType() == 1;
  }));
  input->editor()->setPlainText(QStringLiteral("quiet"));
  input->send();
  // Still the one line from before. The refused text stays in the editor: it is the same "quiet"
  // that the whisper at the end sends.
  EXPECT_EQ(publics.size(), 1);
  EXPECT_TRUE(waitUntil([&] {
    const QStringList lines = column_->publicPane()->lines();
    // The first line answers the empty send and the third the refused one; the line between them
    // is counted but its text is not checked.
    return lines.size() == 3 && lines.at(0) == "发送内容不能为空" && lines.at(2).contains("你现在不能发言");
  })) << column_->publicPane()->lines().join('\n').toStdString();

  // Privately: to the partner, or a prompt for one.
  input->setPrivate(true);
  // 0 stands for no partner, so the send that follows has nobody to go to.
  PrivateChatDisplayView::instance()->setCurPirvateChatUser(0);
  input->send();
  EXPECT_TRUE(privates.isEmpty());
  EXPECT_EQ(input->findChild<QLabel*>("lbl_roomPartner")->text(), "请选择私聊对象");
  emit SharedViewSigSender::instance()->showSendPrivateMsg(kCarol);
  // The channel is still for managers only, and the whisper goes out all the same: the write limit
  // holds for public lines.
  input->send();
  ASSERT_EQ(privates.size(), 1);
  // Unlike a public line, a whisper is one string, with the head and the words joined. That is why
  // its start and its end are checked separately.
  EXPECT_TRUE(privates[0].startsWith(QStringLiteral("%1>%2 {").arg(rig_.userId()).arg(kCarol)));
  EXPECT_TRUE(privates[0].endsWith("}quiet")) << privates[0].toStdString();
}

}  // namespace
