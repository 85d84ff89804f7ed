// The friend and channel pages end to end: Bob is vy-host-driven, Alice and Carol agent drivers
// (his friends, both signed in), against the stand-in service of this process. His friend tab
// follows Alice's states, his branch edits reach the service's directory, a refused rename comes
// back with a prompt, and a new user's request with a message waits as a tray notice that opens
// the reply tip, whose agreement reaches that user. His channel tab shows his lists and strips,
// enters a recent channel and adds a favourite in the channel store.
#include "demo_channels.h"
#include "driver_process.h"
#include "host_client.h"
#include "signalling/answer_switches.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr quint64 kAlice = 10001;
constexpr quint64 kBob = 10002;
constexpr quint64 kCarol = 10003;
constexpr quint64 kDave = 10004;
constexpr int kWaitMs = 60000;

class PagesEndToEnd : public testing::Test {
 protected:
  PagesEndToEnd() {
    devserver::UserDirectory& directory = demo_.service.directory();
    directory.MakeFriends(kBob, kCarol);
    devserver::UserProfile dave;
    dave.user_id = kDave;
    dave.vy_number = 880004;
    dave.account = "dave";
    dave.password_digest = QCryptographicHash::hash("dave123", QCryptographicHash::Md5).toHex().toStdString();
    dave.nick_name = "Dave";
    directory.AddUser(dave);
    devserver::PutDemoChannels(demo_.http, kBob);
  }

  void signInBob() {
    alice_ = driver("alice");
    carol_ = driver("carol");
    bob_ = std::make_unique<Client>(home_.path(), demo_.config, false);
    ASSERT_FALSE(bob_->waitLine("login window shown", kStartMs).isEmpty()) << bob_->lines().join("\n");
    signIn(*bob_, "bob", "bob123", false, false);
    ASSERT_EQ(bob_->waitLine("signed in as", kAnswerMs), "signed in as Bob (10002)") << bob_->lines().join("\n");
    ASSERT_EQ(bob_->waitLine("friends loaded", kAnswerMs), "friends loaded 2") << bob_->lines().join("\n");
  }

  // A friend's client, signed in (password: the account and "123").
  std::unique_ptr<DriverProcess> driver(const QString& account) {
    return std::make_unique<DriverProcess>(home_, QString::fromStdString(demo_.http.baseUrl()), account);
  }

  // Asks for a tree's rows until they are `expected`; returns the last rows seen.
  QString rows(const QString& tree, const QString& expected) {
    const QString wanted = "rows " + tree + " " + expected;
    QString seen;
    waitUntil(
        [&] {
          bob_->send("rows " + tree);
          seen = bob_->waitNext("rows " + tree, kWaitMs);
          if (seen == wanted) return true;
          waitUntil([] { return false; }, 100);
          return false;
        },
        kWaitMs);
    return seen.mid(QStringLiteral("rows ").size() + tree.size() + 1);
  }
  // What Bob's client says in answer to a command (its first line beginning with `start`).
  QString ask(const QString& command, const QString& start) {
    bob_->send(command);
    return bob_->waitNext(start, kWaitMs);
  }
  // The service's branch of Bob that holds the friend, by name; empty when none.
  std::string bobsBranchOf(quint64 friendId) {
    return demo_.service.directory().With([&](devserver::DirectoryData& data) {
      const devserver::UserEntry* bob = data.Find(kBob);
      const auto link = bob->friends.find(friendId);
      if (link == bob->friends.end()) return std::string();
      const auto branch = bob->branches.find(link->second.branch_id);
      return branch == bob->branches.end() ? std::string() : branch->second.name;
    });
  }

  QTemporaryDir home_;
  DemoService demo_{home_.path()};
  std::unique_ptr<DriverProcess> alice_;
  std::unique_ptr<DriverProcess> carol_;
  std::unique_ptr<DriverProcess> dave_;
  std::unique_ptr<Client> bob_;
};

TEST_F(PagesEndToEnd, BobsFriendTabFollowsHisFriendsAndHisEdits) {
  signInBob();
  EXPECT_EQ(rows("friends", "我的好友(2/2)|  Alice 0|  Carol 0"), "我的好友(2/2)|  Alice 0|  Carol 0");

  // Alice turns busy (her badge), then signs out (grey, below Carol); the counts follow.
  alice_->does("state 3");
  EXPECT_EQ(rows("friends", "我的好友(2/2)|  Carol 0|  Alice 3"), "我的好友(2/2)|  Carol 0|  Alice 3");
  alice_.reset();  // she signs out
  EXPECT_EQ(rows("friends", "我的好友(1/2)|  Carol 0|  Alice 5"), "我的好友(1/2)|  Carol 0|  Alice 5");

  // A new branch, Carol moved into it, the branch renamed: the service's directory holds it.
  EXPECT_EQ(ask("menu friends 我的好友|添加分组", "menu "), "menu 添加分组|添加联系人");
  bob_->send("confirm AddCrowNameWidget 同学");
  EXPECT_EQ(rows("friends", "我的好友(1/2)|  Carol 0|  Alice 5|同学(0/0)"),
            "我的好友(1/2)|  Carol 0|  Alice 5|同学(0/0)");
  ask("menu friends Carol|同学", "menu ");
  EXPECT_EQ(rows("friends", "我的好友(0/1)|  Alice 5|同学(1/1)|  Carol 0"),
            "我的好友(0/1)|  Alice 5|同学(1/1)|  Carol 0");
  ask("menu friends 同学|重命名该组", "menu ");
  bob_->send("confirm RenameCrowNameWidget 老同学");
  EXPECT_EQ(rows("friends", "我的好友(0/1)|  Alice 5|老同学(1/1)|  Carol 0"),
            "我的好友(0/1)|  Alice 5|老同学(1/1)|  Carol 0");
  EXPECT_TRUE(waitUntil([&] { return bobsBranchOf(kCarol) == "老同学"; }, kWaitMs)) << bobsBranchOf(kCarol);

  // The service refuses the next rename: the old name comes back, with one prompt.
  devserver::RunAnswerCommand(demo_.service, "answer UpdateBranchName fail 500");
  ask("glimra", "glimra end");  // forget the calls so far
  ask("menu friends 老同学|重命名该组", "menu ");
  bob_->send("confirm RenameCrowNameWidget 新名字");
  EXPECT_EQ(rows("friends", "我的好友(0/1)|  Alice 5|老同学(1/1)|  Carol 0"),
            "我的好友(0/1)|  Alice 5|老同学(1/1)|  Carol 0");
  ask("glimra", "glimra end");
  EXPECT_EQ(bob_->lines().filter("glimra PromptWidget::setPromptContent").join("\n"),
            "glimra PromptWidget::setPromptContent 操作失败");
  EXPECT_EQ(bobsBranchOf(kCarol), "老同学");
}

TEST_F(PagesEndToEnd, ARequestWithAMessageWaitsAtTheTrayAndBobsAgreementReachesTheAsker) {
  signInBob();
  dave_ = driver("dave");
  dave_->does("load");  // his branches, where a new friend goes
  ASSERT_TRUE(dave_->says("friends ")) << dave_->unread();
  dave_->does("add 10002");
  ASSERT_TRUE(dave_->says("tip verify-identity 10002")) << dave_->unread();
  dave_->does("verify 10002 1 我是 Dave");
  ASSERT_TRUE(dave_->says("tip wait-verify 10002")) << dave_->unread();

  QString waiting;
  EXPECT_TRUE(waitUntil([&] { return (waiting = ask("notices", "notices")) == "notices 10004"; }, kWaitMs)) << waiting;
  bob_->send("notice 10004");
  ask("glimra", "glimra end");
  EXPECT_TRUE(bob_->said("glimra VeryfyReplyTipWidget::setFriendInfo 10004 我是 Dave")) << bob_->lines().join("\n");
  bob_->send("click agreeButton");
  EXPECT_TRUE(dave_->says("tip allow 10002", kWaitMs)) << bob_->lines().join("\n");
  EXPECT_EQ(ask("notices", "notices"), "notices") << "none waits";
}

TEST_F(PagesEndToEnd, BobsChannelTabShowsHisListsEntersAndCollects) {
  signInBob();
  const QString lists =
      "我的频道|  80002 Bob 的小窝|我的收藏|  80003 Carol 的咖啡馆|最近访问|  80001 Alice 的舞台|  80003 Carol "
      "的咖啡馆";
  EXPECT_EQ(rows("channels", lists), lists);
  QString strips;
  const QString bothStrips = "strips 舞台精彩回放|新人专场;Carol 的下午茶";
  EXPECT_TRUE(waitUntil([&] { return (strips = ask("strips", "strips")) == bothStrips; }, kWaitMs)) << strips;
  bob_->send("dblclick channels Alice 的舞台");
  EXPECT_FALSE(bob_->waitNext("open channel 80001", kWaitMs).isEmpty()) << bob_->lines().join("\n").toStdString();

  EXPECT_EQ(ask("menu channels Alice 的舞台|加入收藏", "menu "),
            "menu 进入频道|频道信息|加入收藏|从最近访问列表中移除");
  EXPECT_TRUE(waitUntil([&] { return demo_.http.channels().isFavourite(kBob, devserver::kDemoStage); }, kWaitMs));
  EXPECT_EQ(
      rows("channels",
           "我的频道|  80002 Bob 的小窝|我的收藏|  80003 Carol 的咖啡馆|  80001 Alice 的舞台|最近访问|  "
           "80001 Alice 的舞台|  80003 Carol 的咖啡馆"),
      "我的频道|  80002 Bob 的小窝|我的收藏|  80003 Carol 的咖啡馆|  80001 Alice 的舞台|最近访问|  80001 Alice 的舞台|"
      "  80003 Carol 的咖啡馆");
}

}  // namespace
