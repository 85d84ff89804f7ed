// The main panel's tray on a real X server (Xvfb, where Qt's tray icon is at home even without a
// tray to show in; its place and the pointer are the test's): flashing while notices wait, the
// notice box following the pointer, a click opening the oldest notice.
#include "panel/routing_fixture.h"

namespace {

using namespace routing_test;

using PanelTrayOnX11 = RoutingTest;

// Flashing: blank first, then the notice picture at the icon's size, in turn; a second start
// takes the new picture and sound; the stop shows the own state again. The notice box shows
// while the pointer rests on the icon or in the box, above the icon, and hides when it leaves.
TEST_F(PanelTrayOnX11, TheTrayFlashesWhileNoticesWaitAndTheBoxFollowsThePointer) {
  const QRect icon(500, 700, 22, 22);
  listGroup();
  VyMainPanel panel(nullptr, desktop(true, icon));
  ASSERT_NE(panel.trayIcon(), nullptr);
  panel.setLoginState(Busy);
  TipMsgBox* box = SystemTrayManager::instance()->getTipMsgBox();
  const QImage resting = panel.trayIcon()->icon().pixmap(22).toImage();

  panel.recvFriendMsg(friendMessage(kFirstFriend, "hi"), sender(kFirstFriend));
  EXPECT_TRUE(panel.isFlashing());
  EXPECT_EQ(played_, QStringList{VySound::fileOfKind(SystemTrayManager::FriendMessageSound)});
  const QImage friendPicture = SystemTrayManager::noticePicture(false, false)
                                   .scaled(icon.size())
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
  // The test ticks by hand; nothing here runs the event loop long enough for the timer's own.
  const auto tick = [&] {
    QMetaObject::invokeMethod(&panel, "changeico");
    return panel.trayIcon()->icon();
  };
  pointer_ = QPoint(0, 0);
  EXPECT_TRUE(tick().isNull()) << "blank first";
  QIcon second = tick();
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(second.availableSizes().value(0), icon.size());
  EXPECT_EQ(second.pixmap(icon.size()).toImage().convertToFormat(QImage::Format_ARGB32), friendPicture);
  EXPECT_FALSE(box->isVisible());

  pointer_ = icon.center();
  tick();
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->geometry().bottomLeft() + QPoint(0, 1), QPoint(icon.left() - box->width() / 2, icon.top()));
  pointer_ = box->geometry().center();
  tick();
  EXPECT_TRUE(box->isVisible()) << "moving from the icon into the box keeps it";
  pointer_ = QPoint(0, 0);
  tick();
  EXPECT_FALSE(box->isVisible());

  panel.recvGroupMessage(groupMessage(kGroup, "all"));
  EXPECT_EQ(played_.size(), 2) << "each notice sounds";
  EXPECT_TRUE(tick().isNull()) << "a new start begins blank";
  EXPECT_EQ(tick().pixmap(icon.size()).toImage().convertToFormat(QImage::Format_ARGB32),
            SystemTrayManager::noticePicture(true, false)
                .scaled(icon.size())
                .toImage()
                .convertToFormat(QImage::Format_ARGB32));

  pointer_ = icon.center();
  tick();
  SystemTrayManager::instance()->openNotices(kFirstFriend);
  EXPECT_TRUE(panel.isFlashing()) << "the group's notice still waits";
  SystemTrayManager::instance()->openGroupNotices(kGroup);
  EXPECT_FALSE(panel.isFlashing());
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(panel.trayIcon()->icon().pixmap(22).toImage(), resting);
  EXPECT_EQ(panel.trayIcon()->toolTip(), QStringLiteral("忙碌"));
}

// A click on the tray opens the oldest waiting notice, then shows the panel.
TEST_F(PanelTrayOnX11, ATrayClickOpensTheOldestNoticeAndShowsThePanel) {
  VyMainPanel panel(nullptr, desktop(true));
  BuddyChatMainMgr* chats = BuddyChatMainMgr::instance();
  panel.recvFriendMsg(friendMessage(kFirstFriend, "first"), sender(kFirstFriend));
  panel.recvFriendMsg(friendMessage(kFirstFriend + 1, "second"), sender(kFirstFriend + 1));
  emit panel.trayIcon()->activated(QSystemTrayIcon::Context);
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(chats->isWidgetVisible(kFirstFriend));
  emit panel.trayIcon()->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(panel.isVisible());
  EXPECT_TRUE(chats->isWidgetVisible(kFirstFriend));
  EXPECT_FALSE(chats->isWidgetVisible(kFirstFriend + 1));
  EXPECT_EQ(waitingFor(kFirstFriend + 1, false), 1);
}

}  // namespace
