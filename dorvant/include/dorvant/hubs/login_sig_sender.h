// Hub of the login answers and connection events: emitted on the signalling client's
// callback thread, queued to the login agent on the agent thread.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/im_records.h"

#include <QObject>
#include <QString>

class DORVANT_EXPORT LoginSigSender : public QObject {
  Q_OBJECT
 public:
  // The library's hub; tests make hubs of their own.
  static LoginSigSender* instance();
  LoginSigSender() = default;

 signals:
  void sig_loginResponse(LoginResponseData response);
  void sig_RecvMsg_LoginMtsResponse(Result_ResData result);
  void sig_OnConnectHandler(int error, QString errorDesc, QString addr);
  void sig_KickUserOffline(KickUserOfflineData data);

  // A request of cmd under cseq failed without an answer: code is kRequestTimedOut or
  // kRequestNotSent (dorvant/records/im_records.h). The agent that sent it answers it as failed.
  void sig_requestFailed(int cmd, int cseq, int code);
};
