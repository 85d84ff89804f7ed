#include "host.h"

#include "first_drawn.h"
#include "fronvel/chat/buddy_chat_main_mgr.h"
#include "fronvel/chat/group_chat_main_mgr.h"
#include "fronvel/groups/main_group_widget.h"
#include "fronvel/login/login_window.h"
#include "fronvel/panel/main_head.h"
#include "fronvel/panel/vy_live_notify.h"
#include "fronvel/panel/vy_main_panel.h"
#include "glimra/prompt_widget.h"
#include "paneva/friend_list_view.h"
#include "paneva/groups_view.h"
#include "paneva/live_notify_view.h"
#include "paneva/login_view.h"
#include "poolrix/app_lifecycle.h"
#include "poolrix/shared_view_sig_sender.h"
#include "room_window_mgr.h"

#include <QApplication>

#include <cstdio>

void say(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

Host::Host(bool restarted, bool signedOutElsewhere, QObject* parent)
    : QObject(parent), restarted_(restarted), signedOutElsewhere_(signedOutElsewhere) {}

Host::~Host() {
  delete loginWindow_;
  delete signedInWindow_;
  for (const QPointer<LiveNotifyPopup>& popup : liveNotices_) delete popup;
}

void Host::start() {
  loginView_ = new LoginView(this);
  connect(loginView_, &LoginView::sig_loginResponse, this, &Host::slot_loginResponse);
  connect(loginView_, &LoginView::sig_onGetLoginRecords, this, &Host::slot_loginRecords);
  connect(loginView_, &LoginView::sig_recvFriendMessage, this, &Host::slot_recvFriendMessage);
  // Once signed in the login window is gone: a password it stored that was not kept is told here.
  connect(loginView_, &LoginView::sig_onPasswordNotRemembered, this, [this] {
    if (!loginWindow_) prompt(LoginWindow::passwordNotRememberedText());
  });
  connect(loginView_, &LoginView::sig_recvGroupMessage, this, &Host::slot_recvGroupMessage);
  connect(loginView_, &LoginView::sig_signedOutWithoutRestart, this, &Host::backToTheLoginWindow);
  showLoginWindow(signedOutElsewhere_);
}

void Host::showLoginWindow(bool signedOutElsewhere) {
  loginWindow_ = new LoginWindow();
  // Before the stored logins arrive: a restarted client does not sign in by itself, so two
  // clients of one account do not sign each other out in turn.
  if (restarted_ || signedOutElsewhere) loginWindow_->switchAccount();
  connect(loginWindow_, &LoginWindow::sig_closeVy, this, [] { AppLifecycle::quit(); });
  connect(loginWindow_, &LoginWindow::sigUpdateVy, this, [this] { loginView_->checkVersion(true); });
  loginWindow_->setLoginView(loginView_);
  loginWindow_->show();
  say(QStringLiteral("login window shown"));
  sayWhenFirstDrawn(loginWindow_, QStringLiteral("login window drawn"));
  if (signedOutElsewhere) prompt(LoginWindow::signedOutElsewhereText());
}

void Host::backToTheLoginWindow() {
  if (!session_) return;
  for (const QPointer<LiveNotifyPopup>& popup : liveNotices_) delete popup;
  liveNotices_.clear();
  delete signedInWindow_;
  // What the user said and was told stays his: the next user to sign in here sees none of it.
  BuddyChatMainMgr::instance()->closeAll();
  GroupChatMainMgr::instance()->closeAll();
  delete session_;  // the room windows and the session's views with it
  rooms_ = nullptr;
  friends_ = nullptr;
  QApplication::setQuitOnLastWindowClosed(true);
  showLoginWindow(true);
}

void Host::slot_loginRecords(QList<LoginRecord> records) {
  for (const LoginRecord& record : records)
    say(QStringLiteral("stored login %1 remember=%2 auto=%3 password=%4")
            .arg(record.loginId)
            .arg(int(record.isRemeberPWD))
            .arg(int(record.isAutoLogin))
            .arg(record.password.isEmpty() ? QStringLiteral("no") : QStringLiteral("yes")));
}

// The panel routes every message: to its chat window, or to a tray notice. Messages come only
// once signed in, when the panel exists; one arriving after the panel closed is dropped.
void Host::slot_recvFriendMessage(Vy_RecvMsgData msg, Vy_FriendBaseInfoData friendInfo) {
  if (panel_) panel_->recvFriendMsg(msg, friendInfo);
  say(QStringLiteral("message from %1 kind %2").arg(msg.fromUserId).arg(msg.msgType));
}

void Host::slot_recvGroupMessage(RecvGroupMessage_UI msg) {
  if (panel_) panel_->recvGroupMessage(msg);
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
  const auto state = static_cast<OnlineState>(loginWindow_->getLoginState());
  delete loginWindow_;
  session_ = new QObject(this);
  openRoomsOnRequest();
  showSignedIn(answer, state);
  connect(LiveNotifyView::instance(), &LiveNotifyView::sig_ShowNotifyLive, session_,
          [this](const LiveStartedNotify& notify) { showLiveNotice(notify); });
  tellGroups();
  loginView_->getNoticeAnchorList();
}

// The agents exist from the sign-in on: from then on a channel to open opens its room window.
void Host::openRoomsOnRequest() {
  rooms_ = new RoomWindowMgr(session_);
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
  connect(groups, &GroupsView::sig_onGetGroupList, session_,
          [](const GetGroupListResponse_UI& list) { say(QStringLiteral("groups loaded %1").arg(list.groups.size())); });
  // A group window closed by a group event says so.
  connect(groups, &GroupsView::sig_onNotifyKickoutGroupUser, session_,
          [](const KickoutGroupUserNotify_UI& kick) { say(QStringLiteral("put out of group %1").arg(kick.groupId)); });
}

void Host::prompt(const QString& text) {
  PromptWidget::showPrompt(text, loginWindow_ ? static_cast<QWidget*>(loginWindow_) : signedInWindow_.data());
  say(QStringLiteral("prompt: ") + text);
}

// The main panel: the own card, the pages, the menus and the tray. The friend page loads the
// friends (messages reach the chat windows only from friends the friend agent knows); a channel
// asked for is told before its room window opens.
void Host::showSignedIn(const LoginResponseData& answer, OnlineState state) {
  friends_ = new FriendListView();
  friends_->setParent(session_);
  connect(friends_, &FriendListView::sig_getBranchListAndDetailInfo, this, [](const Vy_GetBranchListResponse& list) {
    int count = 0;
    for (const BranchDetailInfo& branch : list.branches) count += branch.friends.size();
    say(QStringLiteral("friends loaded %1").arg(count));
  });
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::sig_openChannel, session_,
          [](quint64 channelId) { say(QStringLiteral("open channel %1").arg(channelId)); });
  // The panel hides into the tray and is no ordinary window: the client ends when the panel asks,
  // not when its last ordinary window (a room, a chat) closes.
  QApplication::setQuitOnLastWindowClosed(false);
  auto* panel = new VyMainPanel();
  connect(panel, &VyMainPanel::sig_closeVy, this, [] { AppLifecycle::quit(); });
  connect(panel, &VyMainPanel::sigUpdateVy, this, [this] { loginView_->checkVersion(true); });
  connect(panel->head(), &MainHead::sig_loginState, this,
          [](OnlineState shown) { say(QStringLiteral("state shown %1").arg(int(shown))); });
  signedInWindow_ = panel;
  panel_ = panel;
  panel->setLoginState(state);
  panel->getCurUserInfo();
  panel->show();
  say(QStringLiteral("main panel shown"));
  say(QStringLiteral("signed in as %1 (%2)").arg(answer.strNickName).arg(answer.nUserId));
}

// An anchor the user follows went live: one popup per anchor (the gold one for view type 1),
// closed and deleted when it asks.
void Host::showLiveNotice(const LiveStartedNotify& notify) {
  QPointer<LiveNotifyPopup>& popup = liveNotices_[notify._anchor_id];
  if (!popup) {
    popup = notify._view_type == 1 ? static_cast<LiveNotifyPopup*>(new VyLiveNotifyEx())
                                   : static_cast<LiveNotifyPopup*>(new VyLiveNotify());
    popup->setAttribute(Qt::WA_DeleteOnClose);
    connect(popup, &LiveNotifyPopup::sigCloseLiveNotify, this, [this](qint64 anchorId) {
      if (LiveNotifyPopup* shown = liveNotices_.take(static_cast<quint64>(anchorId))) shown->close();
      say(QStringLiteral("live notice %1 closed").arg(anchorId));
    });
  }
  LiveNotifyPopup::LIVENOTIFY_INFO info;
  info.anchorId = notify._anchor_id;
  info.channelId = notify._channel_id;
  info.content = notify._anchor_calias;
  popup->SetLiveNotifyInfo(info);
  say(QStringLiteral("live notice %1 in %2: %3")
          .arg(notify._anchor_id)
          .arg(notify._channel_id)
          .arg(notify._anchor_calias));
}
