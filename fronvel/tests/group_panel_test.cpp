// The group chat window's member panel, offscreen over the view rig: one member request per
// binding, rows removed by confirmed removals, by another manager's removals and by members leaving (their own group's
// only), the card opening one settings dialog only when the panel asked for it, adding a friend by the whole id, and
// the menu following an appointment made from the panel.
#include "fronvel/groups/group_list_widget.h"
#include "fronvel/groups/group_user_list_view.h"
#include "fronvel/groups/group_users_widget.h"
#include "glimra/glimra_calls.h"
#include "group_window_test.h"

namespace {

using namespace group_test;

// Sharing his low 32 bits with the account 1.
constexpr quint64 kWide = 4294967297ULL;

class GroupPanelTest : public GroupWindowTest {
 protected:
  void SetUp() override {
    GroupWindowTest::SetUp();
    kept_ = GroupListWidget::openers();
    GroupListWidget::Openers openers = kept_;
    openers.settings = [this](quint64 groupId, const GetGroupCardResponse_UI& card, int page) {
      opened_ << QStringLiteral("%1 %2 %3 %4").arg(groupId).arg(card.userId).arg(card.nickname).arg(page);
    };
    GroupListWidget::setOpeners(openers);
    GlimraCalls::take();
  }
  void TearDown() override {
    GroupListWidget::setOpeners(kept_);
    GroupWindowTest::TearDown();
  }

  // The owner's panel of kGroup, shown, with the members listed.
  void bindPanel(const std::vector<Member>& members) {
    listGroup();
    panel_.resize(220, 300);
    panel_.setGroupId(kGroup);
    answerMembers(members);
    ASSERT_TRUE(waitUntil([&] { return list()->userIds().size() == int(members.size()); }));
    panel_.show();
  }
  GroupUserListView* list() { return panel_.list(); }
  QStringList menuOn(quint64 member, const QString& choose = QString()) {
    return rightClick(list(), rowOf(list(), member), choose);
  }
  void answerCard(quint64 member, const char* nickname) {
    GroupCard_s card{};
    card.user_id = member;
    card.group_id = kGroup;
    put(card.nickname, QString::fromUtf8(nickname));
    answerNext("GetGroupUserCard", [&](IKorvoCallBackNotify& server, int cseq) {
      server.RecvMsg_GetGroupCardReqsponse(bytes(card), cseq);
    });
  }

  GroupListWidget::Openers kept_;
  QStringList opened_;
  GroupUsersWidget panel_;
};

TEST_F(GroupPanelTest, BindingAsksOnceAndRowsGoOnlyForTheirOwnGroupsConfirmedRemovalsAndLeavers) {
  bindPanel({{rig_.userId(), "Alice", 0}, {kBob, "Bob", 2}, {kCarol, "Carol", 2}, {kDan, "Dan", 2}});
  panel_.setGroupId(kGroup);
  rig_.settle();
  EXPECT_EQ(rig_.count("GetGroupUserList"), 1u);

  // Removing asks nothing first; the row stays until the service confirms.
  menuOn(kCarol, QStringLiteral("从本群移除"));
  ASSERT_TRUE(rig_.waitForRequest("KickoutGroupUser", 1));
  EXPECT_NE(rowOf(list(), kCarol), -1);
  answerResult("KickoutGroupUser", &IKorvoCallBackNotify::RecvMsg_KickoutGroupMemberResponse);
  ASSERT_TRUE(waitUntil([&] { return rowOf(list(), kCarol) == -1; }));
  EXPECT_EQ(list()->userIds(), (QList<quint64>{rig_.userId(), kBob, kDan}));

  // A refused removal, and another group's, leave the rows.
  panel_.slot_onKickoutGroupUser({1, rig_.userId(), kGroup, kBob});
  panel_.slot_onKickoutGroupUser({0, rig_.userId(), kGroupTwin, kBob});
  panel_.slot_onNotifyQuitGroup({kGroupTwin, kDan});
  EXPECT_EQ(list()->userIds().size(), 3);

  // Dan leaves: his row alone goes.
  const GroupMemberEvent_s quit{kGroup, kDan};
  rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_QuitGroupNotify(bytes(quit)); });
  ASSERT_TRUE(waitUntil([&] { return rowOf(list(), kDan) == -1; }));
  EXPECT_EQ(list()->userIds(), (QList<quint64>{rig_.userId(), kBob}));

  // Another manager removes Bob: his row goes, and with it every action on him.
  KickoutGroupMemberNotify_s kick{};
  kick.group_id = kGroup;
  kick.group_user_id = kBob;
  kick.admin_user_id = kCarol;
  rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_KickoutGroupMemberNotify(bytes(kick)); });
  ASSERT_TRUE(waitUntil([&] { return rowOf(list(), kBob) == -1; }));
  EXPECT_EQ(list()->userIds(), (QList<quint64>{rig_.userId()}));
}

TEST_F(GroupPanelTest, ACardOpensOneSettingsDialogOnTheCardPageOnlyWhenThePanelAskedForIt) {
  bindPanel({{rig_.userId(), "Alice", 0}, {kBob, "Bob", 2}});
  menuOn(rig_.userId(), QStringLiteral("查看群名片"));
  answerCard(rig_.userId(), "Ali");
  ASSERT_TRUE(waitUntil([&] { return !opened_.isEmpty(); }));
  EXPECT_EQ(opened_, QStringList{QStringLiteral("%1 %2 Ali 3").arg(kGroup).arg(rig_.userId())});

  // Another window's card of the group, and the same card again, open nothing here.
  opened_.clear();
  groups_->createGroupUsersView(kGroup)->getGroupCard(kBob);
  answerCard(kBob, "Bobby");
  rig_.settle();
  panel_.slot_onGetGroupCard({rig_.userId(), kGroup, QStringLiteral("Ali"), {}, {}, {}});
  EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(GroupPanelTest, TheMenuOpensTheUsersWindowAddsTheWholeIdAsAFriendAndFollowsAnAppointment) {
  bindPanel({{rig_.userId(), "Alice", 0}, {kWide, "Wide", 2}});
  menuOn(kWide, QStringLiteral("查看资料"));
  menuOn(kWide, QStringLiteral("加为好友"));
  const QStringList calls = GlimraCalls::take();
  EXPECT_TRUE(calls.contains(QStringLiteral("WindowMgr::openUserInfo 4294967297"))) << calls.join('\n').toStdString();
  EXPECT_TRUE(calls.contains(QStringLiteral("QSearchChanel::EnterAddFriend 4294967297")))
      << calls.join('\n').toStdString();
  EXPECT_TRUE(calls.filter(QStringLiteral("QSearchChanel::instance ")).value(0).endsWith("/Indexroom/searchfriend"));

  EXPECT_TRUE(menuOn(kWide).contains(QStringLiteral("设置群管理")));
  menuOn(kWide, QStringLiteral("设置群管理"));
  ASSERT_TRUE(rig_.waitForRequest("SetGroupManager", 1));
  answerResult("SetGroupManager", &IKorvoCallBackNotify::RecvMsg_SetGroupManagerResponse);
  ASSERT_TRUE(waitUntil([&] { return list()->item(kWide)->role == 1; }));
  EXPECT_EQ(menuOn(kWide).join('|'), QStringLiteral("查看资料|加为好友|取消群管理|从本群移除"));
}

}  // namespace
