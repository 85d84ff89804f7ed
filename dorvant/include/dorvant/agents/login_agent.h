// The login road's agent. Lives on the agent thread: its request functions are signals
// queued to its own slots there, and its results leave as signals queued to the views.
//
// getLogIp looks up the sign-in server over HTTP, sends the sign-in and, when the server
// accepts it, sets up the session: the session token for the HTTP client, the user's folders,
// the current user (id, number, token), the global permissions, the own card, and the hall
// program (started at the first sign-in of the process and again for another user, whose hall
// replaces the one before; a later sign-in of the same user hands it the new token).
//
// Every sign-in attempt ends in exactly one sig_loginResponse: the server's answer, or a
// failure (nResult kLoginLookupFailed, kLoginInputRefused, kRequestTimedOut or
// kRequestNotSent, strResultMsg the text the user reads) that leaves no session state behind.
// An attempt whose connections to the sign-in server are refused kConnectAttempts times ends
// then as unreachable (kRequestNotSent) instead of waiting for the deadline, and cancelLogin
// ends the attempt in flight; either way the signalling client stops trying. A sign-in the
// signalling client repeats by itself after a reconnect only refreshes the token.
//
// checkVersion may offer an update: it is downloaded, checked against the digest and size the
// service announced, unpacked beside the installed version and named in the launcher file for
// the next start; it ends in one sig_updateInstalled or one sig_updateFailed.
//
// The saved-login functions run on their caller's thread against the saved logins table;
// its results arrive as this agent's signals of the same names.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/im_records.h"
#include "dorvant/records/login_record.h"
#include "service_records/user_info_datas_def.h"

#include <QList>
#include <QObject>
#include <QString>

class DownLoadUpdate;
class HttpResSender;
class KorvoCommonHolder;
class LoginSigSender;
class ProcessAgent;
class QThread;
class QTimer;
class RoomAgent;
class SystemDbMgr;
class UserInfoAgent;
class Webmule;

// The agents a sign-in sets the session up with; null ones are the facade's.
struct LoginSiblings {
  UserInfoAgent* users = nullptr;
  ProcessAgent* hall = nullptr;
  RoomAgent* rooms = nullptr;
};

class DORVANT_EXPORT LoginAgent : public QObject {
  Q_OBJECT
 public:
  // How long an attempt may wait for an answer, whatever the signalling client reports.
  static constexpr int kLoginDeadlineMs = 60000;
  // Refused connections to the sign-in server (the first and the signalling client's retries,
  // about 2 s apart) after which an attempt ends as unreachable.
  static constexpr int kConnectAttempts = 3;

  // With today's collaborators: the signalling client's holder, the HTTP client and its
  // replies, the login hub and the facade's agents.
  LoginAgent();
  // The collaborators must outlive the agent. home: the thread the agent lives on; null for
  // the agent thread.
  LoginAgent(KorvoCommonHolder& korvo, Webmule& http, HttpResSender& httpReplies, LoginSigSender& hub,
             LoginSiblings siblings = LoginSiblings(), QThread* home = nullptr);
  ~LoginAgent() override;

  // The account kind the sign-in request carries (1 number, 2 mobile, 3 e-mail, 4 short
  // number, 0 other).
  static int loginRegExp(const QString& account);

  // Any thread: how long later attempts may wait for an answer (kLoginDeadlineMs at first).
  void setLoginDeadline(int milliseconds);

  // Saved logins; any thread.
  SystemDbMgr* getSystemDB();
  void closeSystemDB();
  void getLoginRecords();
  void insertLoginRecord(const QString& loginId, const QString& password, bool remember, bool autoLogin,
                         const QString& userImage, quint64 userId);
  void deleteLoginRecord(const QString& loginId);
  void getAutoLoginSet();
  void updateAutoLoginSet(bool autoLogin);

 signals:
  // Requests (any thread; the return value carries nothing).
  bool getLogIp(QString userAcount, QString password, int state);
  // Ends the attempt in flight, if any, with a failure (kRequestNotSent).
  bool cancelLogin();
  bool checkVersion(bool isShowHint);
  bool getNoticeAnchorList(int type, qint64 nUserID);

  // Results.
  void sig_loginResponse(LoginResponseData loginResult);
  void sig_RecvMsg_LoginMtsResponse(Result_ResData result);
  void sig_OnConnectHandlerUI(int error, QString errorDesc, QString addr);
  void sig_KickUserOfflineUI(KickUserOfflineData data);
  void sig_showLoginWindow(bool isShowHint);
  // Declared for the login view; nothing emits it.
  void sig_updateSoft(UpdateInfoDef info);
  void sig_onGetLoginRecords(QList<LoginRecord> loginRecordList);
  void sig_onGetAutoLoginSet(bool isAutoLogin);
  // A login was saved without its password: no secret store took it.
  void sig_onPasswordNotRemembered(QString loginId);
  // An offered update is installed and runs at the next start, or it was refused (the
  // installation is then unchanged) with why.
  void sig_updateInstalled(QString version);
  void sig_updateFailed(QString reason);

 private slots:
  void slot_getLogIp(QString userAcount, QString password, int state);
  void slot_cancelLogin();
  void slot_LoginNetInfo(QString strConnectIp, int nConnectPort);
  void slot_GetLoginNetFail();
  void slot_loginResponse(LoginResponseData answer);
  void slot_requestFailed(int cmd, int cseq, int code);
  void slot_deadlinePassed();
  void slot_checkVersion(bool isShowHint);
  void slot_getNoticeAnchorList(int type, qint64 nUserID);
  void slot_showLoginWindow(bool isShowHint);
  void slot_updateSoft(UpdateInfoDef info);
  void slot_RecvMsg_LoginMtsResponse(Result_ResData result);
  void slot_OnConnectHandler(int error, QString errorDesc, QString addr);
  void slot_KickUserOffline(KickUserOfflineData data);

 private:
  struct PendingLogin {
    QString account;
    QString password;
    int state = 0;
  };

  void initConnect();
  // Ends the attempt in flight with a failure of the given code and text.
  void fail(int code, const QString& text);
  void setUpSession(const LoginResponseData& answer);
  void refreshToken(const LoginResponseData& answer);
  void startHall(quint64 userId, const QString& token);
  UserInfoAgent* users() const;
  ProcessAgent* hall() const;
  RoomAgent* rooms() const;

  KorvoCommonHolder& korvo_;
  Webmule& http_;
  HttpResSender& httpReplies_;
  LoginSigSender& hub_;
  const LoginSiblings siblings_;
  QTimer* deadline_;

  // Agent thread only.
  PendingLogin pending_;
  bool inFlight_ = false;
  int loginCseq_ = 0;        // the attempt's request, 0 before it is sent
  int refusedConnects_ = 0;  // of the attempt in flight
  bool hallStarted_ = false;
  quint64 hallUser_ = 0;  // whose hall was started
  quint64 sessionUser_ = 0;
  DownLoadUpdate* updater_ = nullptr;  // created at the first offered update
};
