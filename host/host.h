// The client program's own part: it makes the login view, shows the login window, answers the
// login's result and, once signed in, shows the main panel (closing it quits), the live-start
// popups, and opens room windows when a channel is to be opened. Lines on standard output tell
// what happened (tests read them). UI thread.
#pragma once

#include "dorvant/records/group_records.h"
#include "dorvant/records/im_records.h"
#include "dorvant/records/login_record.h"
#include "dorvant/records/room_converted_records.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class FriendListView;
class LiveNotifyPopup;
class LoginView;
class LoginWindow;
class QWidget;
class RoomWindowMgr;
class VyMainPanel;

class Host : public QObject {
  Q_OBJECT
 public:
  // restarted: this run follows an account switch or a sign-out elsewhere (signedOutElsewhere:
  // the latter, which the login window tells).
  Host(bool restarted, bool signedOutElsewhere, QObject* parent = nullptr);
  ~Host() override;

  void start();
  // The room windows' manager, from the sign-in on; null before.
  RoomWindowMgr* roomWindows() const { return rooms_; }

 private slots:
  void slot_loginResponse(LoginResponseData answer);
  void slot_loginRecords(QList<LoginRecord> records);
  void slot_recvFriendMessage(Vy_RecvMsgData msg, Vy_FriendBaseInfoData friendInfo);
  void slot_recvGroupMessage(RecvGroupMessage_UI msg);

 private:
  // The login window; after a sign-out elsewhere it says so.
  void showLoginWindow(bool signedOutElsewhere);
  // Signed out elsewhere without a restart: the signed-in windows go, the login window comes back.
  void backToTheLoginWindow();
  void prompt(const QString& text);
  void tellGroups();
  void showSignedIn(const LoginResponseData& answer, OnlineState state);
  void showLiveNotice(const LiveStartedNotify& notify);
  void openRoomsOnRequest();

  const bool restarted_;
  const bool signedOutElsewhere_;
  LoginView* loginView_ = nullptr;
  // Lives from a sign-in to the end of its session: the session's objects, and the context of the
  // connections made for it.
  QPointer<QObject> session_;
  QPointer<LoginWindow> loginWindow_;
  QPointer<QWidget> signedInWindow_;
  QPointer<VyMainPanel> panel_;        // the signed-in window, typed
  FriendListView* friends_ = nullptr;  // hears the friend page's loads, to tell them
  RoomWindowMgr* rooms_ = nullptr;
  QHash<quint64, QPointer<LiveNotifyPopup>> liveNotices_;  // by anchor
};

// One line on standard output, flushed.
void say(const QString& line);
