// The group tab end to end: Bob is vy-host-driven, Alice and Carol agent drivers, all against the
// stand-in service of this process with its demo groups. Bob's tab lists his groups and follows
// what he and the others do: a group he creates that Carol applies to, Alice's groups he joins,
// applies to and is invited into, a rename by a manager of his own group, leaving (once refused
// by the service), a row's chat window, dissolving, until his last group is gone.
#include "driver_process.h"
#include "host_client.h"
#include "signalling/answer_switches.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kStepMs = 60000;

class GroupTabEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    bob_ = std::make_unique<Client>(home_.path(), demo_.config, false);
    ASSERT_FALSE(bob_->waitLine("login window shown", kStartMs).isEmpty()) << bob_->lines().join("\n");
    signIn(*bob_, "bob", "bob123", false, false);
    ASSERT_EQ(bob_->waitLine("signed in as", kAnswerMs), "signed in as Bob (10002)") << bob_->lines().join("\n");
    const QString http = QString::fromStdString(demo_.http.baseUrl());
    alice_ = std::make_unique<DriverProcess>(home_, http, "alice");
    carol_ = std::make_unique<DriverProcess>(home_, http, "carol");
  }

  // The tab's line as Bob's driver prints it, once it matches.
  bool tabIs(const QString& expected) {
    QString last;
    const bool matched = waitUntil(
        [&] {
          bob_->send("group-tab");
          last = bob_->waitNext("group tab ", kStepMs);
          return last == expected;
        },
        kStepMs);
    if (!matched) ADD_FAILURE() << "the tab shows\n  " << last << "\nnot\n  " << expected;
    return matched;
  }

  // The windows Bob sees.
  QStringList windows() {
    bob_->send("windows");
    if (bob_->waitNext("windows end", kStepMs).isEmpty()) return {};
    const QStringList lines = bob_->lines();
    int end = lines.lastIndexOf("windows end");
    QStringList shown;
    while (--end >= 0 && lines.at(end).startsWith("window ")) shown.prepend(lines.at(end));
    return shown;
  }
  // Waits for the window to show these texts; then closes every window of its name.
  bool sees(const QString& name, const QString& texts, bool close = true) {
    const QString expected = QStringLiteral("window %1 %2").arg(name, texts);
    QStringList shown;
    const bool found = waitUntil(
        [&] {
          shown = windows();
          return shown.contains(expected);
        },
        kStepMs);
    if (!found) ADD_FAILURE() << "Bob does not see\n  " << expected << "\nbut\n  " << shown.join("\n  ");
    if (close) bob_->send("window-close " + name);
    return found;
  }
  // Presses the button of the window once it may be pressed.
  bool press(const QString& window, const QString& button) {
    return waitUntil(
        [&] {
          bob_->send(QStringLiteral("dialog-press %1 %2").arg(window, button));
          return !bob_->waitNext("done " + window, 2000).isEmpty();
        },
        kStepMs);
  }
  QString menu(const QString& row, const QString& choose = QString()) {
    bob_->send(QStringLiteral("group-menu %1 %2").arg(row, choose));
    return bob_->waitNext("group menu ", kStepMs);
  }

  QTemporaryDir home_;
  DemoService demo_{home_.path()};
  std::unique_ptr<Client> bob_;
  std::unique_ptr<DriverProcess> alice_;
  std::unique_ptr<DriverProcess> carol_;
};

TEST_F(GroupTabEndToEnd, BobsTabFollowsEveryJoinInvitationChangeAndDeparture) {
  const QString friends = "70001/10001/Alice 的好友";
  const QString band = "70005/10002/Bob 的乐队";
  ASSERT_TRUE(tabIs("group tab list " + friends + "|" + band));

  // A group of his own that needs verification: listed as his at once, its number told.
  EXPECT_EQ(menu("-", "创建群"), "group menu 创建群|查找群");
  bob_->send("dialog-set GroupCreate lineEdit_groupName 读书会");
  bob_->send("dialog-set GroupCreate textEdit_intro 每周读一本书");
  bob_->send("dialog-tick GroupCreate radioButton_verify2");
  ASSERT_TRUE(press("GroupCreate", "btn_create"));
  const QString club = "70006/10002/读书会";
  EXPECT_TRUE(tabIs("group tab list " + friends + "|" + band + "|" + club));
  EXPECT_TRUE(sees("PromptWidget", "创建群成功 您创建的群号为:[500006]"));

  // Carol applies; Bob agrees in the reply dialog.
  carol_->does("g-join 70006");
  EXPECT_TRUE(carol_->says("group JoinGroup 70006 2")) << carol_->unread();
  carol_->does("g-verify 70006 10002 我也想读书");
  EXPECT_TRUE(sees("GroupJoinReply", "用户 10003 申请加入群 读书会 附加消息： 我也想读书", false));
  ASSERT_TRUE(press("GroupJoinReply", "btn_ok"));
  EXPECT_TRUE(carol_->says("group NotifyJoinGroupAudit 70006 10003 1 ok")) << carol_->unread();

  // Alice's open group takes him at once; her closed one takes nobody.
  const QString open = "70002/10001/Alice 的开放群";
  bob_->send("group-join 70002");
  EXPECT_TRUE(sees("GroupJoinSysmsg", "您已加入群 Alice 的开放群"));
  EXPECT_TRUE(tabIs("group tab list " + friends + "|" + band + "|" + club + "|" + open));
  bob_->send("group-join 70004");
  EXPECT_TRUE(sees("GroupJoinPrompt", "群 Alice 的静室 不允许任何人加入！"));

  // Her book club needs a manager's consent: one application to each of its managers; Carol
  // refuses, with a reason.
  bob_->send("group-join 70003");
  EXPECT_TRUE(
      sees("GroupJoinApply", "您将申请加入群 Alice 的读书会 为了您的账号安全，在执行操作之前需要确认您的身份", false));
  bob_->send("dialog-set GroupJoinApply lineEdit_reason 我喜欢读书");
  ASSERT_TRUE(press("GroupJoinApply", "btn_ok"));
  EXPECT_TRUE(alice_->says("group NotifyJoinGroupVerify 70003 10002 10001 我喜欢读书")) << alice_->unread();
  EXPECT_TRUE(carol_->says("group NotifyJoinGroupVerify 70003 10002 10003 我喜欢读书")) << carol_->unread();
  carol_->does("g-confirm 70003 10002 2 只收老会员");
  EXPECT_TRUE(sees("GroupJoinReject", "管理员 拒绝您加入群 Alice 的读书会 的请求 拒绝理由： 只收老会员"));
  EXPECT_TRUE(tabIs("group tab list " + friends + "|" + band + "|" + club + "|" + open));

  // Then Alice invites him, and he accepts.
  alice_->does("g-invite 70003 10002");
  EXPECT_TRUE(sees("GroupInviteReply", "群管理员 邀请您加入群 Alice 的读书会 ，您是否接收邀请？", false));
  ASSERT_TRUE(press("GroupInviteReply", "pushButton_Accept"));
  EXPECT_TRUE(alice_->says("group NotifyInviteJoinGroupReply 70003 10002 1 很高兴加入该群")) << alice_->unread();
  EXPECT_TRUE(sees("PromptWidget", "群组邀请 您已经加入该群"));
  const QString bookClub = "70003/10001/Alice 的读书会";
  EXPECT_TRUE(tabIs("group tab list " + friends + "|" + band + "|" + club + "|" + open + "|" + bookClub));
  EXPECT_EQ(alice_->printed().count("group NotifyJoinGroupVerify 70003 10002"), 1);
  EXPECT_EQ(carol_->printed().count("group NotifyJoinGroupVerify 70003 10002"), 1);

  // Carol, a manager of Bob 的乐队, renames it: the row follows and stays his own.
  carol_->does("g-rename 70005 Bob's new band");
  const QString renamed = "70005/10002/Bob's new band";
  EXPECT_TRUE(tabIs("group tab list " + friends + "|" + renamed + "|" + club + "|" + open + "|" + bookClub));
  EXPECT_EQ(menu("70005"), "group menu 创建群|进入群|查看群资料|群消息设置|解散该群");

  // Leaving Alice 的好友 fails once, then succeeds.
  devserver::RunAnswerCommand(demo_.service, "answer ExitGroup code 5");
  EXPECT_EQ(menu("70001", "退出群"), "group menu 创建群|进入群|查看群资料|群消息设置|退出群");
  EXPECT_TRUE(sees("GroupQuit", "您确定要退出群 Alice 的好友 吗？本次操作不可逆，退出后将不再收到该群消息。", false));
  ASSERT_TRUE(press("GroupQuit", "btn_confirm"));
  EXPECT_TRUE(sees("PromptWidget", "退出群失败 您退出群[70001]发生错误，请检查网络"));
  devserver::RunAnswerCommand(demo_.service, "answer ExitGroup now");
  menu("70001", "退出群");
  ASSERT_TRUE(press("GroupQuit", "btn_confirm"));
  EXPECT_TRUE(tabIs("group tab list " + renamed + "|" + club + "|" + open + "|" + bookClub));

  // A double click on a row opens the group's chat window.
  bob_->send("group-open 70002");
  EXPECT_TRUE(waitUntil(
      [&] {
        bob_->send("gwindow 70002");
        return bob_->waitNext("gwindow 70002 ", kStepMs) == "gwindow 70002 1";
      },
      kStepMs));

  // He dissolves his own two; Alice dissolves hers, and after his last the empty page shows.
  for (const char* own : {"70006", "70005"}) {
    menu(own, "解散该群");
    ASSERT_TRUE(press("GroupDrop", "btn_confirm"));
  }
  EXPECT_TRUE(tabIs("group tab list " + open + "|" + bookClub));
  alice_->does("g-drop 70003");
  EXPECT_TRUE(tabIs("group tab list " + open));
  alice_->does("g-drop 70002");
  EXPECT_TRUE(tabIs("group tab empty"));
}

}  // namespace
