// The main panel's road of received messages over the facade's agents on the view rig, on a
// desktop without a tray: each friend's or group's message reaches its chat window or waits as a
// notice, once, with an automatic reply while the own state asks for one; the hidden stand-in
// chat window; the bottom bar's notice button.
#include "panel/routing_fixture.h"

namespace {

using namespace routing_test;

// Every window state under every own state: where the message goes, once, who answers, what
// waits. A minimised window counts as shown.
TEST_F(RoutingTest, AFriendsMessageReachesHisWindowOrWaitsAtTheTray) {
  VyMainPanel panel(nullptr, desktop(false));
  BuddyChatMainMgr* chats = BuddyChatMainMgr::instance();
  const Shown windows[] = {Shown::Absent, Shown::Hidden, Shown::Visible, Shown::Minimised};
  const OnlineState states[] = {Online, Away, Busy, InGame};
  quint64 friendId = kFirstFriend;
  for (Shown window : windows) {
    for (OnlineState state : states) {
      SCOPED_TRACE(testing::Message() << name(window) << " in state " << int(state));
      panel.setLoginState(state);
      if (window != Shown::Absent) prepare(chats->open(friendId, false), window);
      const int repliesBefore = autoReplies();
      panel.recvFriendMsg(friendMessage(friendId, QStringLiteral("hi <i>there</i>")), sender(friendId));

      const bool shownBefore = window == Shown::Visible || window == Shown::Minimised;
      ASSERT_TRUE(chats->hasWidget(friendId));
      BuddyChatMain* chat = chats->open(friendId, chats->isWidgetVisible(friendId));
      EXPECT_EQ(chat->isVisible(), shownBefore);
      EXPECT_FALSE(chat->isMinimized());
      EXPECT_EQ(shown(chat->transcript()), QStringList{QStringLiteral("hi <i>there</i>")});
      EXPECT_EQ(autoReplies() - repliesBefore, state == Online ? 0 : 1);
      EXPECT_EQ(waitingFor(friendId, false), shownBefore ? 0 : 1);
      ++friendId;
    }
  }
}

// Opening a waiting notice shows the window that holds the message, which is not shown again;
// a window closed since gets it.
TEST_F(RoutingTest, OpeningAFriendsNoticeShowsHisMessageOnce) {
  VyMainPanel panel(nullptr, desktop(false));
  BuddyChatMainMgr* chats = BuddyChatMainMgr::instance();
  // At once after the panel was made, as messages that waited for the sign-in come: the hidden
  // stand-in's pages still load, side by side with the new windows'.
  panel.recvFriendMsg(friendMessage(kFirstFriend, QStringLiteral("one")), sender(kFirstFriend));
  panel.recvFriendMsg(friendMessage(kFirstFriend + 1, QStringLiteral("two")), sender(kFirstFriend + 1));
  EXPECT_EQ(SystemTrayManager::instance()->getTipMsgBox()->rows().size(), 2);

  SystemTrayManager::instance()->openNotices(kFirstFriend);
  ASSERT_TRUE(chats->isWidgetVisible(kFirstFriend));
  EXPECT_EQ(shown(chats->open(kFirstFriend, true)->transcript()), QStringList{QStringLiteral("one")});

  chats->slot_close(kFirstFriend + 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  SystemTrayManager::instance()->openNotices(kFirstFriend + 1);
  ASSERT_TRUE(chats->isWidgetVisible(kFirstFriend + 1));
  EXPECT_EQ(shown(chats->open(kFirstFriend + 1, true)->transcript()), QStringList{QStringLiteral("two")});
}

// One automatic reply per friend until the own state changes or the user writes to him: two
// away clients would otherwise answer each other for ever.
TEST_F(RoutingTest, AnAwayUserAnswersEachFriendOnceUntilHisStateChangesOrHeWrites) {
  VyMainPanel panel(nullptr, desktop(false));
  panel.setLoginState(Busy);
  for (int i = 0; i < 3; ++i) panel.recvFriendMsg(friendMessage(kFirstFriend, "hello"), sender(kFirstFriend));
  EXPECT_EQ(autoReplies(), 1);
  panel.setLoginState(Busy);
  panel.recvFriendMsg(friendMessage(kFirstFriend, "hello"), sender(kFirstFriend));
  EXPECT_EQ(autoReplies(), 1) << "the same state again is no change";
  panel.setLoginState(Away);
  panel.recvFriendMsg(friendMessage(kFirstFriend, "hello"), sender(kFirstFriend));
  EXPECT_EQ(autoReplies(), 2);

  BuddyChatMain* chat = BuddyChatMainMgr::instance()->open(kFirstFriend, true);
  chat->findChild<QTextEdit*>(QStringLiteral("textEdit_chat"))->setPlainText(QStringLiteral("I am here"));
  chat->findChild<QWidget*>(QStringLiteral("inputBottom"))->findChild<QPushButton*>("btn_send")->click();
  EXPECT_EQ(autoReplies(), 3) << "his own text";
  panel.recvFriendMsg(friendMessage(kFirstFriend, "hello"), sender(kFirstFriend));
  EXPECT_EQ(autoReplies(), 4) << "answered again after he wrote";
}

// A group's message goes to the group's window whenever there is one (brought to the front),
// else waits as a notice only, and opens in a new window when the notice is opened.
TEST_F(RoutingTest, AGroupsMessageReachesItsWindowOrWaitsAsANoticeOnly) {
  listGroup();
  VyMainPanel panel(nullptr, desktop(false));
  panel.setLoginState(Busy);
  GroupChatMainMgr* groups = GroupChatMainMgr::instance();
  for (Shown window : {Shown::Hidden, Shown::Visible, Shown::Minimised, Shown::Absent}) {
    SCOPED_TRACE(name(window));
    if (window != Shown::Absent) prepare(groups->open(kGroup, false), window);
    panel.recvGroupMessage(groupMessage(kGroup, QStringLiteral("to all")));
    if (window == Shown::Absent) {
      EXPECT_FALSE(groups->hasWidget(kGroup));
      EXPECT_EQ(waitingFor(kGroup, true), 1);
      SystemTrayManager::instance()->openGroupNotices(kGroup);
      EXPECT_EQ(waitingFor(kGroup, true), 0);
    }
    ASSERT_TRUE(groups->hasWidget(kGroup));
    GroupChatMain* chat = groups->open(kGroup, true);
    EXPECT_FALSE(chat->isMinimized());
    EXPECT_EQ(shown(chat->transcript()).count(QStringLiteral("to all")), 1);
    EXPECT_EQ(waitingFor(kGroup, true), 0);
    groups->slot_close(kGroup);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(autoReplies(), 0) << "groups are not answered automatically";
}

// The stand-in window of the id with all bits set stands hidden until the first notice and
// never speaks to the service for that id, not even when asked to send.
TEST_F(RoutingTest, TheHiddenStandInChatClosesAtTheFirstNoticeAndSendsNothing) {
  VyMainPanel panel(nullptr, desktop(false));
  panel.setLoginState(Busy);
  BuddyChatMainMgr* chats = BuddyChatMainMgr::instance();
  ASSERT_TRUE(chats->hasWidget(VyMainPanel::kStandInChatId));
  BuddyChatMain* standIn = chats->open(VyMainPanel::kStandInChatId, false);
  EXPECT_FALSE(standIn->isVisible());
  standIn->findChild<QTextEdit*>(QStringLiteral("textEdit_chat"))->setPlainText(QStringLiteral("anyone?"));
  standIn->findChild<QWidget*>(QStringLiteral("inputBottom"))->findChild<QPushButton*>("btn_send")->click();
  standIn->autoReply();
  EXPECT_EQ(autoReplies(), 0);

  prepare(chats->open(kFirstFriend, false), Shown::Visible);
  panel.recvFriendMsg(friendMessage(kFirstFriend, "shown"), sender(kFirstFriend));
  EXPECT_TRUE(chats->hasWidget(VyMainPanel::kStandInChatId)) << "a shown window queues no notice";
  panel.recvFriendMsg(friendMessage(kFirstFriend + 1, "waits"), sender(kFirstFriend + 1));
  EXPECT_FALSE(chats->hasWidget(VyMainPanel::kStandInChatId));
}

// Without a tray the notices wait all the same: the bottom bar's button counts them and opens
// the notice box, whose row opens the window.
TEST_F(RoutingTest, WithoutATrayTheBottomBarsButtonOpensTheNoticeBox) {
  VyMainPanel panel(nullptr, desktop(false));
  panel.show();
  ASSERT_EQ(panel.trayIcon(), nullptr);
  QPushButton* button = panel.findChild<QPushButton*>(QStringLiteral("pBtn_notices"));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isVisible());
  panel.recvFriendMsg(friendMessage(kFirstFriend, "one"), sender(kFirstFriend));
  panel.recvFriendMsg(friendMessage(kFirstFriend, "two"), sender(kFirstFriend));
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(button->text(), QStringLiteral("消息(2)"));

  TipMsgBox* box = SystemTrayManager::instance()->getTipMsgBox();
  button->click();
  ASSERT_TRUE(box->isVisible());
  EXPECT_EQ(box->rows(), QStringList{QStringLiteral("<b>Friend</b> (2)")});
  box->clickFirstListviewItem();
  EXPECT_TRUE(BuddyChatMainMgr::instance()->isWidgetVisible(kFirstFriend));
  EXPECT_FALSE(button->isVisible());
  EXPECT_FALSE(box->isVisible());
}

}  // namespace
