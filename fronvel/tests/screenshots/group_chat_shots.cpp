// The group chat window as a user sees it: a long name cut with its tip shown, the notice, the
// members, a conversation (two fonts, an emoticon, a picture, a voice message, a hostile text,
// the own echo); the group menu; the history. The group's dialogs: the settings on each page as
// the owner and as a member, the invite dialog with its popup and two friends chosen, the member
// panel's menu and the picture picker.
#include "demo_channels.h"
#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/vy_client.h"
#include "fronvel/chat/chat_web_view.h"
#include "fronvel/chat/group_base_menu.h"
#include "fronvel/chat/group_chat_main.h"
#include "fronvel/chat/group_chat_main_mgr.h"
#include "fronvel/chat/tip_grp_chat_main_grp_name.h"
#include "fronvel/groups/group_context_menus.h"
#include "fronvel/groups/group_invite_friends.h"
#include "fronvel/groups/group_setting_main.h"
#include "fronvel/groups/group_user_list_view.h"
#include "fronvel/groups/group_users_widget.h"
#include "gearbin/file_path_mgr.h"
#include "glimra/change_head_icon.h"
#include "http_stand_in.h"
#include "paneva/group_cache.h"
#include "paneva/groups_view.h"
#include "screenshot_main.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

constexpr quint64 kAlice = 10001;
constexpr quint64 kBob = 10002;
constexpr quint64 kCarol = 10003;
constexpr quint64 kGroup = 70001;
const QString kTime = QStringLiteral("2024-05-06 07:08:09");

QString picture() {
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("court.png"));
  QImage image(220, 130, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.fillRect(image.rect(), QColor(60, 150, 90));
  painter.setPen(QPen(Qt::white, 3));
  painter.drawRect(QRect(12, 12, 196, 106));
  painter.drawLine(110, 12, 110, 118);
  painter.end();
  image.save(path);
  return path;
}

// The group's picture, as the image host of the demo world serves it.
QString groupPicture() {
  static devserver::HttpStandIn images;
  static const QString address = [] {
    images.start();
    devserver::PutDrawnPictures(images);
    return QString::fromStdString(images.baseUrl()) + QStringLiteral("/image/grp2.png");
  }();
  return address;
}

// The signed-in user's group 70001, as the groups view keeps it after the service answered; the agents run, but nobody
// signs in (the user's id is 0).
void knowTheGroup() {
  static QTemporaryDir home;  // the user's files (history) stay out of the real home
  static const bool known = [] {
    FilePathMgr::instance()->initFileSys(kAlice, home.path());
    VyClient::instance()->initConnect();
    GroupsView::instance()->createGroupUsersView(kGroup);  // listening before the answers come
    GroupChatSigSenderForUI* hub = GroupChatSigSenderForUI::instance();
    emit hub->sig_onGetGroupList(
        GroupListResponse{0,
                          {GroupItem{kGroup, QStringLiteral("周末羽毛球俱乐部·城东体育馆三号场固定活动群"), 0,
                                     groupPicture(), QString()}}});
    CGroups::instance()->setGroupExtendInfo(
        kGroup, 0, QString(), QStringLiteral("每周六下午两点开打，请自带球拍。\n<b>迟到</b>请在群里说一声。"), 0,
        500001, kAlice);
    return true;
  }();
  Q_UNUSED(known);
}

GroupChatMain* groupWindow() {
  knowTheGroup();
  GroupChatMain* window = GroupChatMainMgr::instance()->open(kGroup, true);
  // The service's member list, answering the window's request.
  emit GroupChatSigSenderForUI::instance()->sig_onGetGroupUserBaseInfo(
      GetGroupUsersInfoResponse{kGroup,
                                {GroupMemberItem{kAlice, QStringLiteral("Alice"), 0, QString(), 0, 0},
                                 GroupMemberItem{kBob, QStringLiteral("Bob"), 0, QString(), 0, 1},
                                 GroupMemberItem{kCarol, QStringLiteral("Carol"), 0, QString(), 0, 2}}});
  window->move(60, 40);
  QElapsedTimer waited;
  waited.start();
  auto* picture = window->findChild<QPushButton*>(QStringLiteral("btn_headPic"));
  while ((!chatWebView(window->transcript())->isPageReady() ||
          !chatWebView(window->historyTranscript())->isPageReady() || picture->icon().isNull()) &&
         waited.elapsed() < 15000)
    QTest::qWait(20);
  return window;
}

RecvGroupMessage_UI received(quint64 sender, int kind, const QString& content, const QString& header = QString(),
                             qint64 seconds = 0) {
  RecvGroupMessage_UI message;
  message.groupId = kGroup;
  message.senderId = sender;
  message.time = kTime;
  message.msgType = kind;
  message.content = content;
  message.fontHeader = header;
  message.duration = seconds;
  return message;
}

}  // namespace

VY_SCREENSHOT(group_chat_window) {
  GroupChatMain* window = groupWindow();
  window->recvGroupMessage(received(kBob, 0, QStringLiteral("周六见！我带新球 [微笑]"),
                                    QStringLiteral(R"({"f":"宋体","c":"#c0392b","s":"16","b":"100"})")));
  window->recvGroupMessage(received(kCarol, 1, picture()));
  window->recvGroupMessage(received(kBob, 2, QStringLiteral("/nonexistent/bob.wav"), QString(), 3));
  window->recvGroupMessage(
      received(kCarol, 0, QStringLiteral("<script>alert(1)</script><img src=x onerror=alert(2)>")));
  emit VyClient::instance()->getGroupChatAgent()->getDBMessageCount(kGroup);  // nothing asked: no page turns
  GroupTextMessage_UI own{0,
                          kGroup,
                          kAlice,
                          kTime,
                          QStringLiteral("好的，两点见 [OK]"),
                          QStringLiteral(R"({"f":"微软雅黑","c":"#1f5fa8","s":"14","b":"010"})")};
  QMetaObject::invokeMethod(window, "slot_onSendGroupMessage", Q_ARG(GroupTextMessage_UI, own));
  // The pointer over the cut name.
  auto* name = window->findChild<QPushButton*>(QStringLiteral("groupName"));
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(name, &enter);
  QTest::qWait(300);
  return window;
}

VY_SCREENSHOT(group_chat_window_menu) {
  GroupChatMain* window = groupWindow();
  auto* button = window->findChild<QPushButton*>(QStringLiteral("btn_groupSet"));
  auto* menu = window->findChildren<GroupBaseMenu*>().first();
  // The menu runs modally; it is photographed while it is up.
  QTimer::singleShot(0, menu, [menu, button] { menu->popup(button->mapToGlobal(QPoint(button->width(), 0))); });
  QTest::qWait(200);
  return window;
}

VY_SCREENSHOT(group_chat_window_history) {
  GroupChatMain* window = groupWindow();
  // 23 stored messages, one a picture: the history opens on the third page, its text rows.
  GroupChatAgent* agent = VyClient::instance()->getGroupChatAgent();
  const QDateTime start(QDate(2024, 5, 6), QTime(7, 0, 0));
  const char* const texts[] = {"这周谁来？", "我来 [微笑]", "<b>not bold</b> 只是文字"};
  for (int i = 0; i < 23; ++i) {
    const quint64 sender = i % 2 ? kAlice : kBob;
    emit agent->addMessageToDatabase(kGroup, sender, sender == kAlice ? QStringLiteral("Alice") : QStringLiteral("Bob"),
                                     i == 21 ? 1 : 0, i == 21 ? picture() : QString::fromUtf8(texts[i % 3]),
                                     start.addSecs(90 * i));
  }
  window->findChild<QPushButton*>(QStringLiteral("btn_record"))->click();
  QTest::qWait(600);
  return window;
}

// --- The group's dialogs and the member panel ---------------------------------------------------

namespace {

// Alice's member list as the service answers the member view.
void answerMembers() {
  emit GroupChatSigSenderForUI::instance()->sig_onGetGroupUserBaseInfo(
      GetGroupUsersInfoResponse{kGroup,
                                {GroupMemberItem{kAlice, QStringLiteral("Alice"), 0, QString(), 0, 0},
                                 GroupMemberItem{kBob, QStringLiteral("Bob"), 0, QString(), 0, 1},
                                 GroupMemberItem{kCarol, QStringLiteral("Carol"), 0, QString(), 0, 2}}});
}

// The dialog as the owner (Alice) or a member (Bob) sees it, on a page, with Alice's card.
QWidget* settingsOn(int page, bool owner) {
  knowTheGroup();
  CGroups::instance()->setGroupBaseInfo(kGroup, QStringLiteral("周末羽毛球俱乐部"), 0, QString(),
                                        QStringLiteral("周六"));
  CGroups::instance()->setGroupExtendInfo(
      kGroup, 0, QStringLiteral("城东体育馆三号场，新手也欢迎。"),
      QStringLiteral("每周六下午两点开打，请自带球拍。\n<b>迟到</b>请在群里说一声。"), 0, 500001, kAlice);
  CGroups::instance()->setGroupOptionInfo(kGroup, 2, 2, 1, 0);
  UserInfoAgent* user = VyClient::instance()->getUserInfoAgent();
  user->setCurrentUserId(owner ? kAlice : kBob);
  auto* dialog = new GroupSettingMain(kGroup);
  user->setCurrentUserId(0);
  dialog->setGroupCard(GetGroupCardResponse_UI{kAlice, kGroup, QStringLiteral("Alice"), QStringLiteral("13800000000"),
                                               QStringLiteral("alice@example.com"), QStringLiteral("周六下午有空")});
  dialog->setCurrentPage(page);
  answerMembers();
  dialog->move(60, 40);
  return dialog;
}

Vy_GetBranchListResponse aliceFriends() {
  const auto person = [](quint64 id, const char* nick, int state, const char* remark = "") {
    Vy_FriendBaseInfoData info;
    info.userId = id;
    info.nickName = QString::fromUtf8(nick);
    info.onlineState = state;
    info.remark = QString::fromUtf8(remark);
    return info;
  };
  Vy_GetBranchListResponse friends;
  friends.branchIds = {1, 2};
  friends.branches.insert(1, BranchDetailInfo{1,
                                              QStringLiteral("我的好友"),
                                              {person(kBob, "Bob", 0, "羽毛球搭子"), person(kCarol, "Carol", 2),
                                               person(10004, "Dora", 5)}});
  friends.branches.insert(2, BranchDetailInfo{2, QStringLiteral("同事"), {person(10005, "Oliver", 3)}});
  return friends;
}

}  // namespace

VY_SCREENSHOT(group_settings_info_owner) { return settingsOn(1, true); }
VY_SCREENSHOT(group_settings_members_owner) { return settingsOn(2, true); }
VY_SCREENSHOT(group_settings_card_owner) { return settingsOn(3, true); }
VY_SCREENSHOT(group_settings_modes_owner) { return settingsOn(4, true); }
VY_SCREENSHOT(group_settings_info_member) { return settingsOn(1, false); }
VY_SCREENSHOT(group_settings_members_member) { return settingsOn(2, false); }
VY_SCREENSHOT(group_settings_card_member) { return settingsOn(3, false); }
VY_SCREENSHOT(group_settings_modes_member) { return settingsOn(4, false); }

VY_SCREENSHOT(group_member_panel_menu) {
  VyClient::instance()->getUserInfoAgent()->setCurrentUserId(kAlice);
  GroupChatMain* window = groupWindow();
  VyClient::instance()->getUserInfoAgent()->setCurrentUserId(0);
  auto* list = window->findChild<GroupUsersWidget*>()->list();
  // The owner's menu on Bob, a manager, popped up (not run) so that it is in the picture.
  auto* menu = list->findChild<GroupUserContextMenu*>();
  menu->clear();
  menu->addActions(menu->getActions(4));
  const QRect bob = list->visualRect(list->model()->index(1, 0));
  list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);
  menu->popup(list->viewport()->mapToGlobal(bob.center()));
  QTest::qWait(200);
  return window;
}

VY_SCREENSHOT(group_invite_friends) {
  knowTheGroup();
  auto* dialog = new GroupInviteFriends();
  dialog->setGroupId(kGroup, 500001);
  const Vy_GetBranchListResponse friends = aliceFriends();
  dialog->slot_getBranchListResponse(friends);
  dialog->slot_getFriendBaseInfoListResponse(friends);
  dialog->slot_getBranchListAndDetailInfo(friends);
  for (const quint64 chosen : {kCarol, kBob}) {
    FriendSelfInfo info;
    info.friendId = chosen;
    info.nickName = chosen == kBob ? QStringLiteral("Bob") : QStringLiteral("Carol");
    dialog->slot_selFriend(info);
  }
  dialog->move(60, 40);
  dialog->show();
  dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_search"))->setText(QStringLiteral("o"));
  QTest::qWait(200);
  return dialog;
}

VY_SCREENSHOT(group_head_picker) {
  ChangeHeadIcon* picker = ChangeHeadIcon::groupIconInstance(kGroup);
  picker->move(80, 60);
  picker->show();
  // The picker is kept for the group; the runner deletes what it is given, so a frame holds it.
  auto* holder = new QWidget();
  holder->setObjectName(QStringLiteral("picker_holder"));
  QObject::connect(holder, &QObject::destroyed, picker, &QWidget::hide);
  holder->resize(1, 1);
  return holder;
}
