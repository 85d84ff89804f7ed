// The main panel as a user sees it: each tab, the search popup with rows and with its hint, the
// own card, the settings, a renewal reminder, both live-start popups, the skin chooser, the
// notice box alone and over the panel while notices wait.
#include "dorvant/vy_client.h"
#include "fronvel/pages/local_channel_list.h"
#include "fronvel/panel/expire_remind.h"
#include "fronvel/panel/main_body.h"
#include "fronvel/panel/main_head.h"
#include "fronvel/panel/search_result_widget.h"
#include "fronvel/panel/vy_live_notify.h"
#include "fronvel/panel/vy_main_panel.h"
#include "glimra/skin_selector.h"
#include "glimra/system_setting_widget.h"
#include "glimra/system_tray_manager.h"
#include "glimra/tip_msg_box.h"
#include "glimra/user_info_card_widget.h"
#include "screenshot_main.h"

#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>

namespace {

VyMainPanel* panelOn(int tab) {
  VyClient::instance()->initConnect();
  auto* panel = new VyMainPanel();
  panel->move(60, 40);
  SHOW_USER_INFO me;
  me.userId = 10002;
  me.nickName = QStringLiteral("Bob");
  me.sign = QStringLiteral("今天也要开心");
  panel->head()->slot_onGetSelfVcard(me);
  QStackedWidget* stack = panel->body()->stack();
  panel->body()->bringToFront(stack->widget(tab));
  return panel;
}

void fillChannels() {
  const struct {
    quint64 id;
    int shortId;
    const char* name;
  } channels[] = {{80001, 801, "Alice's stage"}, {80002, 802, "Alice's party"}, {80003, 803, "Alice's loft"}};
  for (const auto& c : channels) {
    CHANLLISTCELLINFO row;
    row.channelId = c.id;
    row.shortId = c.shortId;
    row.channelName = QString::fromUtf8(c.name);
    LocalChannelList::instance()->addChannel(row);
  }
}

LiveNotifyPopup* aliceLive(LiveNotifyPopup* popup) {
  LiveNotifyPopup::LIVENOTIFY_INFO info;
  info.anchorId = 10001;
  info.channelId = 80001;
  info.content = QStringLiteral("Alice");
  popup->SetLiveNotifyInfo(info);
  return popup;
}

}  // namespace

VY_SCREENSHOT(panel_channel_tab) { return panelOn(0); }
VY_SCREENSHOT(panel_friend_tab) { return panelOn(1); }
VY_SCREENSHOT(panel_group_tab) { return panelOn(2); }
VY_SCREENSHOT(panel_app_tab) { return panelOn(3); }

VY_SCREENSHOT(panel_search_rows) {
  fillChannels();
  VyMainPanel* panel = panelOn(0);
  panel->show();
  panel->head()->findChild<QLineEdit*>("searchLineEdit")->setText(QStringLiteral("Alice"));
  return panel;
}

VY_SCREENSHOT(panel_search_hint) {
  VyMainPanel* panel = panelOn(0);
  panel->show();
  panel->head()->findChild<QLineEdit*>("searchLineEdit")->setText(QStringLiteral("nothing"));
  return panel;
}

// An id the service was searched for and does not know.
VY_SCREENSHOT(panel_search_not_found) {
  VyMainPanel* panel = panelOn(0);
  panel->show();
  panel->head()->findChild<QLineEdit*>("searchLineEdit")->setText(QStringLiteral("424242"));
  panel->head()->slot_searchChannel({});
  return panel;
}

VY_SCREENSHOT(panel_user_card) {
  auto* card = new UserInfoCardWidget();
  SHOW_USER_INFO me;
  me.userId = 10002;
  me.vyNum = 10002;
  me.userLevel = 12;
  me.nickName = QStringLiteral("Bob");
  me.sign = QStringLiteral("<b>markup stays text</b>");
  card->setUserCardInfo(me);
  card->move(80, 80);
  return card;
}

VY_SCREENSHOT(panel_settings) {
  auto* settings = new SystemSettingWidget();
  settings->move(80, 60);
  return settings;
}

VY_SCREENSHOT(panel_reminder) {
  auto* window = new SysWarnWgt(0);
  window->setVipRemindInfo(QStringLiteral("<p style=\"color:#666666;font-size:12px;\">尊敬的 Bob：您的会员将于 "
                                          "<span style=\"color:#f5a623;\">2026-12-31</span> 到期，请及时续费。</p>"),
                           QStringLiteral("vipER"));
  window->move(80, 80);
  return window;
}

VY_SCREENSHOT(panel_live_notice) { return aliceLive(new VyLiveNotify()); }
VY_SCREENSHOT(panel_live_notice_gold) { return aliceLive(new VyLiveNotifyEx()); }

VY_SCREENSHOT(panel_skin_chooser) {
  auto* selector = new SkinSelector();
  selector->setSkins({{1, QStringLiteral("玫瑰"), QColor("#b16b90")},
                      {2, QStringLiteral("海洋"), QColor("#3d8fd1")},
                      {3, QStringLiteral("森林"), QColor("#4c9a52")},
                      {4, QStringLiteral("夜空"), QColor("#34365a")},
                      {5, QStringLiteral("橙子"), QColor("#e58a2e")}},
                     2);
  selector->move(80, 80);
  return selector;
}

VY_SCREENSHOT(panel_tip_box) {
  SystemTrayManager* tray = SystemTrayManager::instance();
  Vy_FriendBaseInfoData alice;
  alice.userId = 10001;
  alice.nickName = QStringLiteral("Alice");
  Vy_RecvMsgData msg;
  msg.fromUserId = 10001;
  tray->addRecvFriendMsg(msg, alice);
  tray->addRecvFriendMsg(msg, alice);
  RecvGroupMessage_UI group;
  group.groupId = 70001;
  tray->addRecvGroupMsg(group);
  auto* box = new TipMsgBox(tray);
  box->move(80, 80);
  return box;
}

// Notices of two friends and a group wait and the pointer rests on the tray icon: the notice box
// stands above the icon, here at the panel's lower right (Xvfb has no tray to draw the icon in).
VY_SCREENSHOT(panel_tray_notices) {
  PanelDesktop desktop;
  desktop.tray = true;
  const QRect icon(300, 600, 22, 22);
  desktop.trayRect = [icon](const QSystemTrayIcon&) { return icon; };
  desktop.pointer = [icon] { return icon.center(); };
  desktop.player = [](const QString&) {};
  SystemTrayManager* tray = SystemTrayManager::instance();
  for (const SystemTrayManager::Waiting& left : tray->waiting()) tray->open(left);  // other shots'
  VyClient::instance()->initConnect();
  auto* panel = new VyMainPanel(nullptr, desktop);
  panel->move(60, 40);
  const struct {
    quint64 id;
    const char* name;
  } friends[] = {{10001, "Alice"}, {10003, "Carol"}};
  for (const auto& f : friends) {
    Vy_FriendBaseInfoData info;
    info.userId = f.id;
    info.nickName = QString::fromUtf8(f.name);
    Vy_RecvMsgData msg;
    msg.fromUserId = f.id;
    panel->recvFriendMsg(msg, info);
  }
  RecvGroupMessage_UI group;
  group.groupId = 70001;
  panel->recvGroupMessage(group);
  // The first notice closed the hidden stand-in chat window: gone before the windows are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  panel->show();
  QMetaObject::invokeMethod(panel, "changeico");
  return panel;
}
