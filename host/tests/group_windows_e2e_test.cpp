// The group dialogs and the member panel end to end: Alice is vy-host-driven, Bob and Carol
// agent drivers, all against the stand-in service of this process. In her group's settings Alice
// renames it, changes its notice and its picture (uploaded, then read by Bob); from her member
// panel she appoints Bob, removes Carol and opens Bob's window; she creates a group with a
// 21-character name and invites Bob into it from the invite dialog.
#include "driver_process.h"
#include "host_client.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kStepMs = 60000;

class GroupWindowsEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    alice_ = std::make_unique<Client>(home_.path(), demo_.config, false);
    ASSERT_FALSE(alice_->waitLine("login window shown", kStartMs).isEmpty()) << alice_->lines().join("\n");
    signIn(*alice_, "alice", "alice123", false, false);
    ASSERT_EQ(alice_->waitLine("signed in as", kAnswerMs), "signed in as Alice (10001)") << alice_->lines().join("\n");
    const QString http = QString::fromStdString(demo_.http.baseUrl());
    bob_ = std::make_unique<DriverProcess>(home_, http, "bob");
    carol_ = std::make_unique<DriverProcess>(home_, http, "carol");
  }

  // Sends the command until Alice's answer starting with prefix contains text; that answer.
  QString until(const QString& command, const QString& prefix, const QString& text) {
    QString last;
    waitUntil(
        [&] {
          alice_->send(command);
          last = alice_->waitNext(prefix, kStepMs);
          return last.contains(text);
        },
        kStepMs);
    return last;
  }
  bool shown(const QString& window) {
    return waitUntil(
        [&] {
          alice_->send("windows");
          alice_->waitNext("windows end", kStepMs);
          return alice_->lines().filter(QRegularExpression("^window " + window + "( |$)")).size() > 0;
        },
        kStepMs);
  }

  QTemporaryDir home_;
  DemoService demo_{home_.path()};
  std::unique_ptr<Client> alice_;
  std::unique_ptr<DriverProcess> bob_;
  std::unique_ptr<DriverProcess> carol_;
};

TEST_F(GroupWindowsEndToEnd, AliceEditsHerGroupManagesItsMembersCreatesAGroupAndInvitesBob) {
  ASSERT_TRUE(until("group-tab", "group tab ", "70001/10001/Alice 的好友").contains("70001/10001/Alice 的好友"));

  // The settings: name and notice as typed, then a picture from a file.
  alice_->send("group-settings 70001 1");
  ASSERT_TRUE(shown("GroupSettingMain"));
  alice_->send("dialog-set GroupSettingMain lineEdit_groupName Alice's club");
  alice_->send("dialog-set GroupSettingMain textEdit_groupNotice <b>Bring rackets</b> & shoes");
  alice_->send("dialog-press GroupSettingMain btn_apply");
  EXPECT_TRUE(bob_->says("group NotifyUpdateGroupInfo 70001 10001 Alice's club|<b>Bring rackets</b> & shoes|"))
      << bob_->unread();
  const QString picture = home_.filePath("court.png");
  QImage court(64, 64, QImage::Format_RGB32);
  court.fill(QColor(60, 150, 90));
  ASSERT_TRUE(court.save(picture));
  alice_->send("dialog-press GroupSettingMain btn_changeHeadPic");
  alice_->send("picker-file 70001 " + picture);
  ASSERT_TRUE(bob_->says("group.png")) << bob_->unread();
  const QString uploaded = bob_->line().section('|', 2);
  EXPECT_TRUE(bob_->line().contains("NotifyUpdateGroupInfo 70001 10001 Alice's club|<b>Bring rackets</b> & shoes|"))
      << bob_->line();
  bob_->does("g-info 70001");
  EXPECT_TRUE(bob_->says("avatar=" + uploaded)) << bob_->unread();
  alice_->send("dialog-press GroupSettingMain btn_cancel");

  // The member panel: Bob appointed (the menu follows), Carol removed, Bob's window.
  EXPECT_EQ(until("members 70001", "members ", "10003/2/"), "members 70001 10001/0/Alice|10002/2/Bob|10003/2/Carol");
  alice_->send("member-menu 70001 10002 设置群管理");
  EXPECT_EQ(alice_->waitNext("member menu ", kStepMs), "member menu 查看资料|加为好友|设置群管理|从本群移除");
  EXPECT_TRUE(bob_->says("group NotifySetGroupManager 70001 10002")) << bob_->unread();
  EXPECT_EQ(until("member-menu 70001 10002", "member menu ", "取消群管理"),
            "member menu 查看资料|加为好友|取消群管理|从本群移除");
  alice_->send("member-menu 70001 10003 从本群移除");
  EXPECT_TRUE(carol_->says("group NotifyKickoutGroupMember 70001 10003")) << carol_->unread();
  EXPECT_EQ(until("members 70001", "members ", "10002/1/Bob"), "members 70001 10001/0/Alice|10002/1/Bob");
  alice_->send("member-menu 70001 10002 查看资料");
  EXPECT_TRUE(shown("UserInfoMainWidget"));

  // A group of 21 characters, and Bob invited into it.
  const QString name = QString(21, QChar(0x7FA4));
  alice_->send("group-create");
  ASSERT_TRUE(shown("GroupCreate"));
  alice_->send("dialog-set GroupCreate lineEdit_groupName " + name);
  alice_->send("dialog-set GroupCreate textEdit_intro 周末一起打球");
  alice_->send("dialog-press GroupCreate btn_create");
  const QString created = until("group-tab", "group tab ", "/10001/" + name);
  const QString row = created.section('|', -1);
  ASSERT_TRUE(row.endsWith("/10001/" + name)) << created;
  const QString group = row.section('/', 0, 0);
  alice_->send("group-invite " + group);
  ASSERT_TRUE(shown("GroupInviteFriends"));
  EXPECT_EQ(until("invite-choose 10002", "invite chosen", "10002"), "invite chosen 10002");
  alice_->send("dialog-press GroupInviteFriends btn_invite");
  EXPECT_TRUE(bob_->says("group NotifyInviteJoinGroup " + group + " 10001")) << bob_->unread();
}

}  // namespace
