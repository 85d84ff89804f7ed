// Friends and one-to-one chat end to end: Alice is the facade's agents in this process, Bob the
// agent driver as a process of its own, both against the stand-in service over loopback.
#include "im_road.h"

#include "commands/command_table.h"
#include "transport_harness.h"

#include <gtest/gtest.h>

namespace {

using namespace im_road;

TEST_F(ImRoad, TheLoadEndsWithOnlineFriendsAndAStateChangeArrivesAsAPush) {
  signInBoth();
  Vy_FriendBaseInfoData bob;
  bool found = false;
  buddy_->getFriendBaseInfo(kBob, bob, found);
  ASSERT_TRUE(found);
  EXPECT_EQ(bob.nickName, "Bob");
  EXPECT_EQ(bob.onlineState, Online);
  EXPECT_TRUE(bobSaid_.contains(QString("=%1/0").arg(kAlice))) << bobSaid_.toStdString();

  SignalRecorder shown(buddy_, &BuddyAgent::sig_showUserOnlineStateInfo);
  emit buddy_->getShowUserOnlineStateInfo(kBob);
  ASSERT_TRUE(shown.waitFor());
  SignalRecorder pushed(buddy_, &BuddyAgent::sig_friendStateNotify);
  bobDoes(QString("state %1").arg(Busy));
  ASSERT_TRUE(bobSays("result state 0 "));
  ASSERT_TRUE(pushed.waitFor());
  EXPECT_EQ(std::get<0>(pushed.last()).onlineState, Busy);
  buddy_->getFriendBaseInfo(kBob, bob, found);
  EXPECT_EQ(bob.onlineState, Busy);
  emit buddy_->getShowUserOnlineStateInfo(kBob);  // cached, and changed by the push
  ASSERT_TRUE(shown.waitFor(2));
  EXPECT_EQ(std::get<0>(shown.last()).onlineState, Busy);
}

TEST_F(ImRoad, RequestsSucceedAndAFailingServerLeavesTheKeptDataAsItWas) {
  signInBoth();
  SignalRecorder remarks(buddy_, &BuddyAgent::sig_updateFriendRemarkResponse);
  SignalRecorder deletions(buddy_, &BuddyAgent::sig_deleteFrientResponse);
  emit buddy_->updateFriendRemarkRequest(Vy_UpdateFriendRemarkRequest{kAlice, kBob, "old friend"});
  ASSERT_TRUE(remarks.waitFor());
  EXPECT_EQ(std::get<0>(remarks.last()).code, 0);

  service_.tas().FailWith(vycmd::kDeleteFriend, 500);
  emit buddy_->deleteFriendRequest(Vy_DeleteFrientRequest{kAlice, kBob});
  ASSERT_TRUE(deletions.waitFor());
  EXPECT_NE(std::get<0>(deletions.last()).code, 0);
  Vy_FriendBaseInfoData bob;
  bool found = false;
  buddy_->getFriendBaseInfo(kBob, bob, found);
  EXPECT_TRUE(found);

  service_.tas().FailWith(vycmd::kDeleteFriend, 0);
  emit buddy_->deleteFriendRequest(Vy_DeleteFrientRequest{kAlice, kBob});
  ASSERT_TRUE(deletions.waitFor(2));
  EXPECT_EQ(std::get<0>(deletions.last()).code, 0);
  buddy_->getFriendBaseInfo(kBob, bob, found);
  EXPECT_FALSE(found);
  ASSERT_TRUE(bobSays(QString("deleted-by %1").arg(kAlice)));
}

TEST_F(ImRoad, TextAndPicturesTravelBothWays) {
  signInBoth();
  SignalRecorder sent(chat_, &ChatAgent::sig_onSendChatMessage);
  SignalRecorder got(chat_, &ChatAgent::sig_recvMessage);
  const QString text = QString::fromUtf8("{\"font\":1}你好 Bob[微笑]");
  emit chat_->sendText(toBob(TextMessage, text));
  ASSERT_TRUE(sent.waitFor());
  EXPECT_EQ(std::get<0>(sent.last()).code, 0);
  ASSERT_TRUE(bobSays(QString("recv %1 0 0 ").arg(kAlice) + text));

  bobDoes(QString("text %1 hello Alice").arg(kAlice));
  ASSERT_TRUE(got.waitFor());
  EXPECT_EQ(std::get<0>(got.last()).fromUserId, kBob);
  EXPECT_EQ(std::get<0>(got.last()).content, "hello Alice");

  const QByteArray picture("\x89PNG\r\n\x1a\n-- Alice's picture --", 29);
  const QString path = QDir(home_.path()).filePath("mine.png");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(picture);
  file.close();
  emit chat_->sendPicture(toBob(PictureMessage, path));
  ASSERT_TRUE(sent.waitFor(2));
  EXPECT_EQ(std::get<1>(sent.last()).content, path);
  ASSERT_TRUE(bobSays(QString("recv %1 1 0 ").arg(kAlice)));
  QFile received(bobLine_.section(' ', 4));
  ASSERT_TRUE(received.open(QIODevice::ReadOnly)) << bobLine_.toStdString();
  EXPECT_EQ(received.readAll(), picture);
  EXPECT_TRUE(received.fileName().startsWith(QDir(home_.path()).filePath("bob-"))) << bobLine_.toStdString();
}

// A send the server swallows times out on the client's own tick: one result, code 408.
TEST_F(ImRoad, ASwallowedSendTimesOutOnce) {
  signInBoth();
  service_.mts().Swallow(vycmd::kUplinkMessage, true);
  SignalRecorder sent(chat_, &ChatAgent::sig_onSendChatMessage);
  emit chat_->sendText(toBob(TextMessage, "lost"));
  ASSERT_TRUE(
      service_.mts().WaitFor([](const devserver::ReceivedFrame& r) { return r.frame.cmd == vycmd::kUplinkMessage; }));
  vytest::TransportRig::Advance(kRequestTimeoutMs);
  ASSERT_TRUE(sent.waitFor());
  EXPECT_EQ(std::get<0>(sent.last()).code, kRequestTimedOut);
  vytest::TransportRig::Advance(kRequestTimeoutMs);
  QCoreApplication::processEvents();
  EXPECT_EQ(sent.count(), 1u);
}

}  // namespace
