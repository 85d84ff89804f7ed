#include "host.h"

#include "fronvel/chat/buddy_chat_main.h"
#include "fronvel/chat/buddy_chat_main_mgr.h"
#include "fronvel/chat/group_chat_main.h"
#include "fronvel/chat/group_chat_main_mgr.h"
#include "fronvel/groups/main_group_widget.h"
#include "fronvel/login/login_window.h"
#include "fronvel/pages/main_channel_widget.h"
#include "fronvel/pages/main_friend_widget.h"
#include "glimra/prompt_widget.h"
#include "paneva/friend_list_view.h"
#include "paneva/groups_view.h"
#include "paneva/login_view.h"
#include "poolrix/app_lifecycle.h"
#include "poolrix/shared_view_sig_sender.h"
#include "room_window_mgr.h"
#include "stagery/gift_table_view.h"
#include "stagery/skin_view.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>

void say(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

Host::Host(bool restarted, QObject* parent) : QObject(parent), restarted_(restarted) {}

Host::~Host() {
  delete loginWindow_;
  delete signedInWindow_;
}

void Host::start() {
  loginView_ = new LoginView(this);
  // The skin list is read once; the login window and every later window take the current skin.
  // After the login view, which makes the agents: the shared view hub it makes passes the room
  // agent's news on only when it is made after them.
  SkinView::instance();
  connect(loginView_, &LoginView::sig_loginResponse, this, &Host::slot_loginResponse);
  connect(loginView_, &LoginView::sig_onGetLoginRecords, this, &Host::slot_loginRecords);
  connect(loginView_, &LoginView::sig_recvFriendMessage, this, &Host::slot_recvFriendMessage);
  // Once signed in the login window is gone: a password it stored that was not kept is told here.
  connect(loginView_, &LoginView::sig_onPasswordNotRemembered, this, [this] {
    if (!loginWindow_) prompt(LoginWindow::passwordNotRememberedText());
  });
  connect(loginView_, &LoginView::sig_recvGroupMessage, this, &Host::slot_recvGroupMessage);
  loginWindow_ = new LoginWindow();
  // Before the stored logins arrive: a restarted client does not sign in by itself, so two
  // clients of one account do not sign each other out in turn.
  if (restarted_) loginWindow_->switchAccount();
  connect(loginWindow_, &LoginWindow::sig_closeVy, this, [] { AppLifecycle::quit(); });
  connect(loginWindow_, &LoginWindow::sigUpdateVy, this, [this] { loginView_->checkVersion(true); });
  loginWindow_->setLoginView(loginView_);
  loginWindow_->show();
  say(QStringLiteral("login window shown"));
}

void Host::slot_loginRecords(QList<LoginRecord> records) {
  for (const LoginRecord& record : records)
    say(QStringLiteral("stored login %1 remember=%2 auto=%3 password=%4")
            .arg(record.loginId)
            .arg(int(record.isRemeberPWD))
            .arg(int(record.isAutoLogin))
            .arg(record.password.isEmpty() ? QStringLiteral("no") : QStringLiteral("yes")));
}

// Until the main panel routes messages, a friend's message opens his window.
void Host::slot_recvFriendMessage(Vy_RecvMsgData msg, Vy_FriendBaseInfoData) {
  BuddyChatMainMgr::instance()->open(msg.fromUserId, true)->recvFriendMsg(msg);
  say(QStringLiteral("message from %1 kind %2").arg(msg.fromUserId).arg(msg.msgType));
}

// Until the main panel routes messages, a group's message opens the group's window.
void Host::slot_recvGroupMessage(RecvGroupMessage_UI msg) {
  GroupChatMainMgr::instance()->open(msg.groupId, true)->recvGroupMessage(msg);
  say(QStringLiteral("group message from %1 in %2 kind %3").arg(msg.senderId).arg(msg.groupId).arg(msg.msgType));
}

void Host::slot_loginResponse(LoginResponseData answer) {
  if (!loginWindow_) return;  // signed in already: a repeated sign-in only refreshed the session
  if (loginWindow_->isCanncelLogin()) {
    say(QStringLiteral("login answer ignored: cancelled"));
    return;
  }
  if (answer.nResult != 0) {
    loginWindow_->showLoginPage();
    const QString text =
        answer.strResultMsg.isEmpty() ? QStringLiteral("无法连接服务器，请检查网络后重试。") : answer.strResultMsg;
    say(QStringLiteral("login failed: ") + text);
    prompt(text);
    return;
  }
  loginWindow_->insertLoginRecord(answer.nUserId);
  delete loginWindow_;
  // The user's own skin, now that his settings folder is known; the gift catalogue before any
  // room, so that no gift configuration is missed (until the main panel makes them).
  SkinView::instance()->readSkinSetting();
  GiftTableView::instance();
  openRoomsOnRequest();
  showSignedIn(answer);
  tellGroups();
  loginView_->getNoticeAnchorList();
}

// The agents exist from the sign-in on: from then on a channel to open opens its room window.
void Host::openRoomsOnRequest() {
  rooms_ = new RoomWindowMgr(this);
  connect(rooms_, &RoomWindowMgr::sig_roomEntered, this,
          [](quint64 channel) { say(QStringLiteral("room %1 entered").arg(channel)); });
  connect(rooms_, &RoomWindowMgr::sig_roomLeft, this,
          [](quint64 channel) { say(QStringLiteral("room %1 left").arg(channel)); });
  connect(rooms_, &RoomWindowMgr::sig_roomRefused, this,
          [](quint64, const QString& text) { say(QStringLiteral("prompt: ") + text); });
}

// The group tab asks for the group list (a group's chat view exists once the list has named the
// group); the host tells what came.
void Host::tellGroups() {
  GroupsView* groups = GroupsView::instance();
  connect(groups, &GroupsView::sig_onGetGroupList, this,
          [](const GetGroupListResponse_UI& list) { say(QStringLiteral("groups loaded %1").arg(list.groups.size())); });
  // A group window closed by a group event says so.
  connect(groups, &GroupsView::sig_onNotifyKickoutGroupUser, this,
          [](const KickoutGroupUserNotify_UI& kick) { say(QStringLiteral("put out of group %1").arg(kick.groupId)); });
}

void Host::prompt(const QString& text) {
  PromptWidget::showPrompt(text, loginWindow_ ? static_cast<QWidget*>(loginWindow_) : signedInWindow_.data());
  say(QStringLiteral("prompt: ") + text);
}

// Until the main panel exists: the user's name over its pages (channels, friends, groups) as tabs.
// The friend page loads the friends (messages reach the chat windows only from friends the friend
// agent knows); a channel asked for is told before its room window opens.
void Host::showSignedIn(const LoginResponseData& answer) {
  auto* window = new QWidget();
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QStringLiteral("Vy"));
  window->resize(300, 620);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 8, 0, 0);
  auto* name = new QLabel(QStringLiteral("%1 (%2)").arg(answer.strNickName).arg(answer.nVyNum), window);
  name->setObjectName(QStringLiteral("userName"));
  name->setTextFormat(Qt::PlainText);
  name->setStyleSheet(QStringLiteral("font-size:18px;color:#37a0e8;"));
  name->setAlignment(Qt::AlignCenter);
  auto* tabs = new QTabWidget(window);
  tabs->setObjectName(QStringLiteral("pageTabs"));
  auto* friends = new MainFriendWidget(tabs);
  tabs->addTab(new MainChannelWidget(tabs), QStringLiteral("频道"));
  tabs->addTab(friends, QStringLiteral("好友"));
  auto* groups = new MainGroupWidget(tabs);
  tabs->addTab(groups, QStringLiteral("群组"));
  layout->addWidget(name);
  layout->addWidget(tabs, 1);

  friends_ = new FriendListView();
  friends_->setParent(this);
  connect(friends_, &FriendListView::sig_getBranchListAndDetailInfo, this, [](const Vy_GetBranchListResponse& list) {
    int count = 0;
    for (const BranchDetailInfo& branch : list.branches) count += branch.friends.size();
    say(QStringLiteral("friends loaded %1").arg(count));
  });
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::sig_openChannel, this,
          [](quint64 channelId) { say(QStringLiteral("open channel %1").arg(channelId)); });
  groups->init();
  friends->init();
  signedInWindow_ = window;
  window->show();
  say(QStringLiteral("signed in as %1 (%2)").arg(answer.strNickName).arg(answer.nUserId));
}
