#include "dorvant/agents/login_agent.h"

#include "agent_thread_mgr.h"
#include "webmule/http_res_sender.h"
#include "gearbin/logger.h"
#include "korvo/IKorvoCommon.h"
#include "dorvant/hubs/login_sig_sender.h"
#include "shared_types.h"
#include "webmule/webmule.h"

LoginAgent::LoginAgent()
    : LoginAgent(*CreateIKorvoCommon(), *Webmule::instance(), *HttpResSender::instance(), *LoginSigSender::instance()) {}

LoginAgent::LoginAgent(IKorvoCommon& korvo, Webmule& http, HttpResSender& httpReplies, LoginSigSender& hub)
    : QObject(nullptr), korvo_(korvo), http_(http), httpReplies_(httpReplies), hub_(hub) {
  initConnect();
  AgentThreadMgr::moveToAgentThread(this);
}

void LoginAgent::initConnect() {
  registerSharedTypes();
  connect(this, &LoginAgent::checkVersion, this, &LoginAgent::slot_checkVersion);
  connect(this, &LoginAgent::getNoticeAnchorList, this, &LoginAgent::slot_getNoticeAnchorList);
  connect(&httpReplies_, &HttpResSender::sig_showLoginWindow, this, &LoginAgent::slot_showLoginWindow);
  connect(&hub_, &LoginSigSender::sig_RecvMsg_LoginMtsResponse, this, &LoginAgent::slot_RecvMsg_LoginMtsResponse);
  connect(&hub_, &LoginSigSender::sig_OnConnectHandler, this, &LoginAgent::slot_OnConnectHandler);
  connect(&hub_, &LoginSigSender::sig_KickUserOffline, this, &LoginAgent::slot_KickUserOffline);
}

void LoginAgent::slot_checkVersion(bool isShowHint) {
  Logger::instance()->LogInfo(QStringLiteral("LoginAgent: checking the version"));
  http_.checkVersion(isShowHint);
}

void LoginAgent::slot_getNoticeAnchorList(int type, qint64 nUserID) {
  http_.getLiveNiticeAnchorList(type, nUserID);
}

void LoginAgent::slot_showLoginWindow(bool isShowHint) { emit sig_showLoginWindow(isShowHint); }

void LoginAgent::slot_RecvMsg_LoginMtsResponse(Result_ResData result) { emit sig_RecvMsg_LoginMtsResponse(result); }

void LoginAgent::slot_OnConnectHandler(int error, QString errorDesc, QString addr) {
  emit sig_OnConnectHandlerUI(error, errorDesc, addr);
}

void LoginAgent::slot_KickUserOffline(KickUserOfflineData data) { emit sig_KickUserOfflineUI(data); }
