/*
 * Takes a sign-in from account and password to a running session. An attempt first asks over HTTP
 * for the server's address, then sends the login through the signalling client; the answer, a
 * failure, a cancel or the deadline ends it, and each end emits sig_loginResponse. A successful
 * answer stores the token and the current user, then starts the hall program or hands it the new
 * token. inFlight_ and loginCseq_ tell which stage an attempt has reached, and the slots test them
 * to drop late replies. Update checks, notices and saved logins are handed to other objects, whose
 * results are relayed as this agent's signals.
 */
#include "dorvant/agents/login_agent.h"

#include "agent_thread_mgr.h"
#include "db_manager.h"
#include "dorvant/agents/process_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/hubs/login_sig_sender.h"
#include "dorvant/vy_client.h"
#include "download_update.h"
#include "gearbin/detached_process.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/logger.h"
#include "hall_link/hall_link.h"
#include "korvo_common_holder.h"
#include "login_request.h"
#include "room_request_registry.h"
#include "shared_types.h"
#include "system_db_mgr.h"
#include "thread_check.h"
#include "webmule/http_res_sender.h"
#include "webmule/webmule.h"

#include "korvo/IKorvoCommon.h"

#include <QSettings>
#include <QThread>
#include <QTimer>

#include <mutex>

namespace {

// slot_requestFailed() hears of failed requests by command and acts on this one alone.
constexpr uint16_t kLoginCommand = 0x4101;
constexpr uint32_t kTerminalType = 6;

void log(const QString& text) { Logger::instance()->LogInfo(QStringLiteral("LoginAgent: ") + text); }

// The signalling client's event for a connection it could not make, and the name it gives the
// sign-in server's connection.
constexpr int kConnectFailed = -1;
const QString kSignInConnection = QStringLiteral("TAS");

// What the user reads when a sign-in ends without the server's answer.
QString failureText(int code) {
  switch (code) {
    case kLoginLookupFailed: return QStringLiteral("无法获取登录服务器地址，请检查网络后重试。");
    case kLoginInputRefused: return QStringLiteral("账号或服务器地址过长，无法登录。");
    case kRequestTimedOut: return QStringLiteral("登录超时，请稍后重试。");
    default: return QStringLiteral("无法连接服务器，请检查网络后重试。");
  }
}

// The hall program: the setting "hallProgram" of the client's settings, else Harbel beside the client.
QString hallProgram() {
  // The file belongs to the user, so the choice of hall program is his own. A missing key reads as
  // an empty string and leads to Harbel.
  const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vy"), QStringLiteral("client"));
  const QString configured = settings.value(QStringLiteral("hallProgram")).toString();
  // The name is joined on without a separator, so the application path has to end in one.
  return configured.isEmpty() ? FilePathMgr::instance()->getCurrentAppPath() + QStringLiteral("Harbel") : configured;
}

}  // namespace

LoginAgent::LoginAgent()
    : LoginAgent(*KorvoCommonHolder::instance(), *Webmule::instance(), *HttpResSender::instance(),
                 *LoginSigSender::instance()) {}

// Siblings left null are looked up through VyClient when needed, and a given home takes the place
// of the agent thread. The object has no parent because Qt refuses to move a child to another
// thread; the timer is a child of this object and so moves along with it.
LoginAgent::LoginAgent(KorvoCommonHolder& korvo, Webmule& http, HttpResSender& httpReplies, LoginSigSender& hub,
                       LoginSiblings siblings, QThread* home)
    : QObject(nullptr),
      korvo_(korvo),
      http_(http),
      httpReplies_(httpReplies),
      hub_(hub),
      siblings_(siblings),
      deadline_(new QTimer(this)) {
  deadline_->setSingleShot(true);
  deadline_->setInterval(kLoginDeadlineMs);
  initConnect();
  if (home == nullptr)
    AgentThreadMgr::moveToAgentThread(this);
  else
    moveToThread(home);
}

// The updater is made without a parent, so it is deleted here. It is null when no update was ever
// accepted, which delete allows.
LoginAgent::~LoginAgent() { delete updater_; }

void LoginAgent::initConnect() {
  registerSharedTypes();
  // The agent's own signals lead to its slots: a caller on another thread emits one, and the work
  // runs on the agent's thread. Connecting before the move is fine, since Qt picks direct or
  // queued delivery when the signal is emitted.
  connect(this, &LoginAgent::getLogIp, this, &LoginAgent::slot_getLogIp);
  connect(this, &LoginAgent::cancelLogin, this, &LoginAgent::slot_cancelLogin);
  connect(this, &LoginAgent::checkVersion, this, &LoginAgent::slot_checkVersion);
  connect(this, &LoginAgent::getNoticeAnchorList, this, &LoginAgent::slot_getNoticeAnchorList);
  connect(deadline_, &QTimer::timeout, this, &LoginAgent::slot_deadlinePassed);
  connect(&httpReplies_, &HttpResSender::sig_showLoginWindow, this, &LoginAgent::slot_showLoginWindow);
  connect(&httpReplies_, &HttpResSender::updateSoft, this, &LoginAgent::slot_updateSoft);
  connect(&httpReplies_, &HttpResSender::sig_LoginNetInfo, this, &LoginAgent::slot_LoginNetInfo);
  connect(&httpReplies_, &HttpResSender::sig_GetLoginNetFail, this, &LoginAgent::slot_GetLoginNetFail);
  connect(&hub_, &LoginSigSender::sig_loginResponse, this, &LoginAgent::slot_loginResponse);
  connect(&hub_, &LoginSigSender::sig_RecvMsg_LoginMtsResponse, this, &LoginAgent::slot_RecvMsg_LoginMtsResponse);
  connect(&hub_, &LoginSigSender::sig_OnConnectHandler, this, &LoginAgent::slot_OnConnectHandler);
  connect(&hub_, &LoginSigSender::sig_KickUserOffline, this, &LoginAgent::slot_KickUserOffline);
  connect(&hub_, &LoginSigSender::sig_requestFailed, this, &LoginAgent::slot_requestFailed);
}

// Looked up at each call, so the sibling need not exist yet when this agent is constructed. The
// same holds for hall() and rooms().
UserInfoAgent* LoginAgent::users() const {
  return siblings_.users != nullptr ? siblings_.users : VyClient::instance()->getUserInfoAgent();
}

ProcessAgent* LoginAgent::hall() const {
  return siblings_.hall != nullptr ? siblings_.hall : VyClient::instance()->getProcessAgent();
}

RoomAgent* LoginAgent::rooms() const {
  return siblings_.rooms != nullptr ? siblings_.rooms : VyClient::instance()->getRoomAgent();
}

int LoginAgent::loginRegExp(const QString& account) { return login_request::accountKind(account); }

void LoginAgent::setLoginDeadline(int milliseconds) {
  // A QTimer may be changed only on its own thread, so the call is carried there. If the deadline
  // is already running, it counts anew with the new interval.
  QMetaObject::invokeMethod(deadline_, [this, milliseconds] { deadline_->setInterval(milliseconds); });
}

// --- The sign-in ----------------------------------------------------------------------------

void LoginAgent::slot_getLogIp(QString userAcount, QString password, int state) {
  VY_ASSERT_THREAD(thread());
  // The older attempt ends with its own failure signal, and with a Logout if its login had gone
  // out, before its fields are overwritten.
  if (inFlight_) fail(kRequestNotSent, QStringLiteral("replaced by a newer sign-in"));
  pending_ = PendingLogin{userAcount, password, state};
  inFlight_ = true;
  loginCseq_ = 0;
  refusedConnects_ = 0;
  // Started before the address look-up, so one limit covers both stages.
  deadline_->start();
  // A trial build with no address finds input the record cannot hold before anything goes over the
  // network. The record is thrown away; slot_LoginNetInfo() builds the real one.
  LoginRequest_s probe{};
  if (!login_request::build(QString(), 0, userAcount, password, state, probe)) {
    fail(kLoginInputRefused, QStringLiteral("the account is too long"));
    return;
  }
  http_.getLogIp();
  http_.getMediaSrvIp();
}

void LoginAgent::slot_cancelLogin() {
  VY_ASSERT_THREAD(thread());
  // Whoever cancels gets a sig_loginResponse as for other failures. With no attempt in flight
  // nothing is emitted.
  if (inFlight_) fail(kRequestNotSent, QStringLiteral("cancelled"));
}

void LoginAgent::slot_LoginNetInfo(QString strConnectIp, int nConnectPort) {
  VY_ASSERT_THREAD(thread());
  if (!inFlight_ || loginCseq_ != 0) return;  // no attempt waits for an address
  LoginRequest_s record{};
  if (!login_request::build(strConnectIp, nConnectPort, pending_.account, pending_.password, pending_.state, record)) {
    fail(kLoginInputRefused, QStringLiteral("the sign-in server's address is too long"));
    return;
  }
  // The client must have the address before common() is asked to log in.
  korvo_.init(strConnectIp, nConnectPort);
  const int cseq = korvo_.common()->Login(&record);
  // Zero or less means that nothing was sent. loginCseq_ is still 0 at this point, so fail() sends
  // no Logout.
  if (cseq <= 0) {
    fail(kRequestNotSent, QStringLiteral("the sign-in could not be sent"));
    return;
  }
  // A number other than 0 marks the login as sent: a second address is ignored from now on, and
  // answers and failures are matched against it.
  loginCseq_ = cseq;
  RoomRequestRegistry::instance()->registerRequest(e_Login, static_cast<uint>(cseq));
}

void LoginAgent::slot_GetLoginNetFail() {
  VY_ASSERT_THREAD(thread());
  // Counts only while the address is awaited. Once the login is sent, a late look-up failure has
  // no bearing on it.
  if (inFlight_ && loginCseq_ == 0) fail(kLoginLookupFailed, QStringLiteral("the sign-in server cannot be found"));
}

void LoginAgent::slot_requestFailed(int cmd, int cseq, int code) {
  VY_ASSERT_THREAD(thread());
  // The sequence number keeps the failure of a replaced or cancelled attempt from ending the
  // current one.
  if (cmd != kLoginCommand || !inFlight_ || cseq != loginCseq_) return;
  fail(code, code == kRequestTimedOut ? QStringLiteral("the sign-in server did not answer")
                                      : QStringLiteral("the sign-in could not be sent"));
}

void LoginAgent::slot_deadlinePassed() {
  VY_ASSERT_THREAD(thread());
  if (inFlight_) fail(kRequestTimedOut, QStringLiteral("the sign-in took too long"));
}

// Ends the attempt in flight. The text goes to the log alone; the receiver gets the code and the
// wording failureText() has for it, which is shared by the codes not singled out there.
void LoginAgent::fail(int code, const QString& text) {
  // Read before the reset below, which clears the only sign that a login went out.
  const bool sent = loginCseq_ != 0;
  // The attempt is closed before the Logout and the signal, so a slot entered again from either
  // finds none in flight.
  inFlight_ = false;
  loginCseq_ = 0;
  deadline_->stop();
  log(QStringLiteral("sign-in failed (%1): ").arg(code) + text);
  if (sent) {
    // The signalling client would go on repeating the sign-in by itself: stop it.
    LogoutRequest_s logout{};
    logout.terminal_type = kTerminalType;
    korvo_.common()->Logout(&logout);
  }
  LoginResponseData failure;
  failure.nResult = code;
  failure.strResultMsg = failureText(code);
  emit sig_loginResponse(failure);
}

void LoginAgent::slot_loginResponse(LoginResponseData answer) {
  VY_ASSERT_THREAD(thread());
  // Only the answer to the login still waited for ends the attempt. Others can at most bring a new
  // token for the user already signed in.
  if (!inFlight_ || answer.nCseq != loginCseq_) {
    // The client signed in again by itself after a reconnect, or an attempt that has ended.
    if (answer.nResult == 0 && answer.nUserId != 0 && answer.nUserId == sessionUser_) refreshToken(answer);
    return;
  }
  inFlight_ = false;
  loginCseq_ = 0;
  deadline_->stop();
  // Done before the signal, so its receivers find the user and his token already stored.
  if (answer.nResult == 0) setUpSession(answer);
  emit sig_loginResponse(answer);
}

void LoginAgent::setUpSession(const LoginResponseData& answer) {
  const quint64 userId = answer.nUserId;
  http_.setTokenInfo(login_request::sessionTokenText(userId, answer.strToken));
  FilePathMgr::instance()->initFileSys(userId, QString());
  if (RoomAgent* roomAgent = rooms()) emit roomAgent->getControlGlobal(GetControlGlobalRequest{userId});

  UserInfoAgent* userAgent = users();
  SHOW_USER_INFO user;
  // Starts from the stored record, so fields that the answer does not carry keep their values;
  // cidiograph alone is emptied.
  userAgent->getCurrentUserInfo(user);
  user.resultCode = answer.nResult;
  user.resultText = answer.strResultMsg;
  user.userId = userId;
  user.vyNum = answer.nVyNum;
  user.nickName = answer.strNickName;
  user.headerPicId = QString::number(answer.nAvatarId);
  user.avatar = answer.strAvatar;
  user.token = answer.strToken;
  user.cidiograph.clear();
  userAgent->setCurrentUserInfo(user);
  userAgent->setCurrentUserId(userId);
  // From now on slot_loginResponse() takes an unasked answer for this user as a token refresh.
  sessionUser_ = userId;

  // Say 5 was signed in and 8 follows: the hall of 5 ends, and the cleared flag leads into the
  // start below. If 5 signs in again, his hall stays and only gets the new token.
  if (hallStarted_ && hallUser_ != userId) {
    // Another user signed in in this process (back at the login window after a sign-out
    // elsewhere): the hall of the one before goes, and one of his own starts.
    hall()->endHall();
    hallStarted_ = false;
  }
  if (!hallStarted_) {
    // Set whether or not startHall() succeeds, so a later sign-in of the same user sends a token
    // update and does not start a second program.
    hallStarted_ = true;
    hallUser_ = userId;
    startHall(userId, answer.strToken);
  } else {
    hall()->updateToken(answer.strToken);
  }
  userAgent->getUserInfo(userId);
}

void LoginAgent::refreshToken(const LoginResponseData& answer) {
  SHOW_USER_INFO user;
  users()->getCurrentUserInfo(user);
  // A reconnect that brings the same token leaves the HTTP side, the stored user and the hall
  // alone.
  if (user.token == answer.strToken) return;
  http_.setTokenInfo(login_request::sessionTokenText(answer.nUserId, answer.strToken));
  user.token = answer.strToken;
  users()->setCurrentUserInfo(user);
  if (hallStarted_) hall()->updateToken(answer.strToken);
}

void LoginAgent::startHall(quint64 userId, const QString& token) {
  ProcessAgent* link = hall();
  // The link comes first, because the program is started with an environment taken from it.
  // Without a link no program is started.
  if (!link->init(userId, token)) {
    log(QStringLiteral("no link for the hall program; going on without it"));
    return;
  }
  const QString program = hallProgram();
  qint64 pid = 0;
  // The user id travels on the command line; the token is not put there but was given to the link
  // in init().
  if (!startDetachedProcess(program, {QLatin1String(hall_link::kUserIdArgument) + QString::number(userId)},
                            link->newHallEnvironment(), &pid)) {
    log(QStringLiteral("the hall program could not be started: ") + program);
    return;
  }
  // Reached only after a successful start, so pid is that of the new process.
  link->setHallProcess(pid);
}

// --- Relays, version check and notices ------------------------------------------------------

void LoginAgent::slot_checkVersion(bool isShowHint) {
  VY_ASSERT_THREAD(thread());
  log(QStringLiteral("checking the version"));
  http_.checkVersion(isShowHint);
}

void LoginAgent::slot_getNoticeAnchorList(int type, qint64 nUserID) {
  VY_ASSERT_THREAD(thread());
  http_.getLiveNiticeAnchorList(type, nUserID);
}

void LoginAgent::slot_showLoginWindow(bool isShowHint) {
  VY_ASSERT_THREAD(thread());
  emit sig_showLoginWindow(isShowHint);
}

void LoginAgent::slot_updateSoft(UpdateInfoDef info) {
  VY_ASSERT_THREAD(thread());
  if (!info.bNeedUpdate) return;
  if (info.strSha256.isEmpty()) {
    // Without a digest nothing can tell the archive from another: it is not even fetched.
    log(QStringLiteral("update refused: no digest announced"));
    emit sig_updateFailed(QStringLiteral("no digest announced"));
    return;
  }
  // Made for the first accepted update and then kept. Connecting the relays for each update would
  // deliver one result several times.
  if (updater_ == nullptr) {
    updater_ = new DownLoadUpdate(DownLoadUpdate::configuredInstallationFolder());
    connect(updater_, &DownLoadUpdate::sig_updateInstalled, this, &LoginAgent::sig_updateInstalled);
    connect(updater_, &DownLoadUpdate::sig_updateFailed, this, &LoginAgent::sig_updateFailed);
  }
  // The updater needs the digest and size before the download begins, since it is the download's
  // handler.
  updater_->expect(info.strSha256, info.nFileSize);
  log(QStringLiteral("downloading the update ") + info.strVersion);
  http_.downLoadFile(info.strDownloadUrl, FilePathMgr::instance()->getUpdatePath(), updater_);
}

void LoginAgent::slot_RecvMsg_LoginMtsResponse(Result_ResData result) {
  VY_ASSERT_THREAD(thread());
  emit sig_RecvMsg_LoginMtsResponse(result);
}

void LoginAgent::slot_OnConnectHandler(int error, QString errorDesc, QString addr) {
  VY_ASSERT_THREAD(thread());
  // Passed on for each event, whether or not a sign-in is waiting. In the condition below the
  // counter comes last, so it rises only for a failed connection to the sign-in server after the
  // login was sent; reaching kConnectAttempts ends the attempt.
  emit sig_OnConnectHandlerUI(error, errorDesc, addr);
  // A stopped service refuses each connection at once: the attempt need not wait a minute.
  if (error == kConnectFailed && errorDesc == kSignInConnection && inFlight_ && loginCseq_ != 0 &&
      ++refusedConnects_ >= kConnectAttempts)
    fail(kRequestNotSent, QStringLiteral("the sign-in server refused every connection"));
}

void LoginAgent::slot_KickUserOffline(KickUserOfflineData data) {
  VY_ASSERT_THREAD(thread());
  emit sig_KickUserOfflineUI(data);
}

// --- Saved logins ---------------------------------------------------------------------------

SystemDbMgr* LoginAgent::getSystemDB() {
  // The record requests below fetch the database here, so the relays are in place before a result
  // can arrive.
  SystemDbMgr* db = DBManager::instance()->getSystemDB();
  static std::once_flag relayed;
  // Connected on the first call only, since repeated connections would repeat each result. The
  // flag is static and thus shared by all LoginAgents of the process.
  std::call_once(relayed, [this, db] {
    DbLoginRecordTable* table = db->loginRecordTable();
    connect(table, &DbLoginRecordTable::sig_onGetLoginRecords, this, &LoginAgent::sig_onGetLoginRecords);
    connect(table, &DbLoginRecordTable::sig_onGetAutoLoginSet, this, &LoginAgent::sig_onGetAutoLoginSet);
    connect(table, &DbLoginRecordTable::sig_onPasswordNotRemembered, this, &LoginAgent::sig_onPasswordNotRemembered);
  });
  return db;
}

void LoginAgent::closeSystemDB() { DBManager::instance()->closeSystemDB(); }

// Returns nothing: the records arrive through sig_onGetLoginRecords.
void LoginAgent::getLoginRecords() { getSystemDB()->loginRecordTable()->getLoginRecords(); }

void LoginAgent::insertLoginRecord(const QString& loginId, const QString& password, bool remember, bool autoLogin,
                                   const QString& userImage, quint64 userId) {
  getSystemDB()->loginRecordTable()->insertLoginRecord(loginId, password, remember, autoLogin, userImage, userId);
}

void LoginAgent::deleteLoginRecord(const QString& loginId) {
  getSystemDB()->loginRecordTable()->deleteLoginRecord(loginId);
}

void LoginAgent::getAutoLoginSet() { getSystemDB()->loginRecordTable()->getAutoLoginSet(users()->getCurrentUserId()); }

void LoginAgent::updateAutoLoginSet(bool autoLogin) {
  getSystemDB()->loginRecordTable()->updateAutoLoginSet(autoLogin, users()->getCurrentUserId());
}
