// The main panel's road of received messages on the view rig: sixteen friends known to the
// buddy agent, automatic replies on, a group of the user's (GroupWindowTest), messages as the
// host hands them, and a desktop whose tray, pointer and sounds the test holds.
#pragma once

#include "fronvel/chat/buddy_chat_main.h"
#include "fronvel/chat/buddy_chat_main_mgr.h"
#include "fronvel/chat/chat_web_view.h"
#include "fronvel/chat/group_chat_main.h"
#include "fronvel/chat/group_chat_main_mgr.h"
#include "fronvel/panel/vy_main_panel.h"
#include "gearbin/user_settings_ini.h"
#include "glimra/system_tray_manager.h"
#include "glimra/tip_msg_box.h"
#include "group_window_test.h"
#include "paneva/friend_list_view.h"

#include <QPushButton>
#include <QTextEdit>
#include <QWebElement>
#include <QWebFrame>

namespace routing_test {

using namespace group_test;

constexpr int kChatWait = 15000;
constexpr quint64 kFirstFriend = (quint64(7) << 32) + 5000;
inline const QString kTime = QStringLiteral("2024-05-06 07:08:09");

enum class Shown { Absent, Hidden, Visible, Minimised };
inline const char* name(Shown w) {
  static const char* const names[] = {"absent", "hidden", "visible", "minimised"};
  return names[int(w)];
}

class RoutingTest : public GroupWindowTest {
 protected:
  // Sixteen friends, every one known to the buddy agent, and automatic replies on.
  RoutingTest() {
    FriendListView friends;
    SignalRecorder<Vy_GetBranchListResponse> loaded(&friends, &FriendListView::sig_getBranchListAndDetailInfo);
    friends.getBranchListAndDetailInfo();
    Branch branch{1, "Friends", {}};
    std::vector<Friend> details;
    for (int i = 0; i < 16; ++i) {
      branch.friends.push_back({kFirstFriend + i, ""});
      details.push_back({kFirstFriend + i, QStringLiteral("Friend%1").arg(i)});
    }
    answerLoad({branch}, details);
    EXPECT_TRUE(loaded.waitFor());
    UserSettingsIni::setIsUseAutoReply(true);
    UserSettingsIni::setAutoReplyList({QStringLiteral("away now")});
  }

  static Vy_RecvMsgData friendMessage(quint64 from, const QString& text) {
    Vy_RecvMsgData msg;
    msg.fromUserId = from;
    msg.msgType = 0;
    msg.time = kTime;
    msg.content = text;
    return msg;
  }
  static Vy_FriendBaseInfoData sender(quint64 id) {
    Vy_FriendBaseInfoData info;
    info.userId = id;
    info.nickName = QStringLiteral("<b>Friend</b>");
    return info;
  }
  static RecvGroupMessage_UI groupMessage(quint64 groupId, const QString& text) {
    RecvGroupMessage_UI msg;
    msg.groupId = groupId;
    msg.senderId = kCarol;
    msg.time = kTime;
    msg.msgType = 0;
    msg.content = text;
    return msg;
  }

  // Brings a window into the state a case starts from.
  static void prepare(QWidget* window, Shown state) {
    if (state == Shown::Visible) window->show();
    if (state == Shown::Minimised) window->showMinimized();
    if (state == Shown::Hidden) window->hide();
  }

  static QStringList shown(ChatTranscript* transcript) {
    ChatWebView* view = chatWebView(transcript);
    EXPECT_TRUE(waitUntil([&] { return view->isPageReady(); }, kChatWait));
    QCoreApplication::processEvents();
    QStringList out;
    for (const QWebElement& e : view->page()->mainFrame()->findAllElements(QStringLiteral(".bubbleContent")))
      out << e.toPlainText();
    return out;
  }

  int autoReplies() {
    rig_.settle();
    return int(rig_.korvo().Count("UplinkMessage"));
  }

  static int waitingFor(quint64 id, bool group) {
    for (const SystemTrayManager::Waiting& w : SystemTrayManager::instance()->waiting())
      if (w.id == id && w.group == group) return w.count;
    return 0;
  }

  // A tray (where the desktop has none, only under X11: offscreen, Qt's tray icon asks for a
  // native signal the platform lacks), its icon at `icon`, the pointer and the sounds the test's.
  PanelDesktop desktop(bool tray, QRect icon = QRect(500, 700, 22, 22)) {
    PanelDesktop d;
    d.tray = tray;
    d.trayRect = [icon](const QSystemTrayIcon&) { return icon; };
    d.pointer = [this] { return pointer_; };
    d.player = [this](const QString& file) { played_ << file; };
    return d;
  }

  QPoint pointer_;
  QStringList played_;
};

}  // namespace routing_test
