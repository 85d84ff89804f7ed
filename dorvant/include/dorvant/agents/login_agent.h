// The login road's agent. Lives on the agent thread: its request functions are signals
// queued to its own slots there, and its results leave as signals queued to the views.
// Incomplete: it runs the version check, asks for the live-notice anchor list and relays
// the signalling client's login-side events; the login itself (address look-up, login
// request and answer, session set-up) and the saved logins are not handled yet.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/im_records.h"
#include "service_records/user_info_datas_def.h"

#include <QObject>
#include <QString>

class HttpResSender;
class IKorvoCommon;
class LoginSigSender;
class Webmule;

class DORVANT_EXPORT LoginAgent : public QObject {
  Q_OBJECT
 public:
  // With today's collaborators: the signalling client, the HTTP client and its replies, and
  // the login hub.
  LoginAgent();
  // The collaborators must outlive the agent.
  LoginAgent(IKorvoCommon& korvo, Webmule& http, HttpResSender& httpReplies, LoginSigSender& hub);

 signals:
  // Requests (any thread; the return value carries nothing).
  bool checkVersion(bool isShowHint);
  bool getNoticeAnchorList(int type, qint64 nUserID);

  // Results.
  void sig_RecvMsg_LoginMtsResponse(Result_ResData result);
  void sig_OnConnectHandlerUI(int error, QString errorDesc, QString addr);
  void sig_KickUserOfflineUI(KickUserOfflineData data);
  void sig_showLoginWindow(bool isShowHint);
  // Declared for the login view; nothing emits it.
  void sig_updateSoft(UpdateInfoDef info);

 private slots:
  void slot_checkVersion(bool isShowHint);
  void slot_getNoticeAnchorList(int type, qint64 nUserID);
  void slot_showLoginWindow(bool isShowHint);
  void slot_RecvMsg_LoginMtsResponse(Result_ResData result);
  void slot_OnConnectHandler(int error, QString errorDesc, QString addr);
  void slot_KickUserOffline(KickUserOfflineData data);

 private:
  void initConnect();

  IKorvoCommon& korvo_;
  Webmule& http_;
  HttpResSender& httpReplies_;
  LoginSigSender& hub_;
};
