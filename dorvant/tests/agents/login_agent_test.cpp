// The login agent on a recording signalling client and a hub of its own: no socket, no
// library object.
#include "dorvant/agents/login_agent.h"
#include "api_at_stand_in.h"
#include "dorvant/hubs/login_sig_sender.h"
#include "korvo_common_holder.h"
#include "packed_value.h"
#include "qt_test_support.h"
#include "recording_korvo.h"
#include "webmule/http_res_sender.h"
#include "webmule/webmule.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class LoginAgentTest : public ::testing::Test {
 protected:
  void SetUp() override { testApp(); }

  RecordingKorvo korvo_;
  KorvoCommonHolder holder_{korvo_};
  LoginSigSender hub_;
  // The agent lives on the agent thread until the process ends, like the library's own.
  LoginAgent* agent_ = new LoginAgent(holder_, *Webmule::instance(), *HttpResSender::instance(), hub_);
};

TEST_F(LoginAgentTest, LoginEventsFromTheCallbackThreadReachTheViewsAsIntactCopies) {
  SignalRecorder kicked(agent_, &LoginAgent::sig_KickUserOfflineUI);
  SignalRecorder connected(agent_, &LoginAgent::sig_OnConnectHandlerUI);

  // Stands for the signalling client's callback thread: emits, then reuses its buffer.
  std::thread callback([this] {
    KickUserOfflineData buffer;
    buffer.nResult = 7;
    buffer.strResultMsg = QString::fromUtf8("已在别处登录");
    buffer.strIp = "10.0.0.1";
    buffer.nPort = 8000;
    emit hub_.sig_KickUserOffline(buffer);
    buffer.strResultMsg = "overwritten";
    buffer.nPort = 0;
    emit hub_.sig_OnConnectHandler(-2, "closed", "10.0.0.1:8000");
  });
  callback.join();

  ASSERT_TRUE(kicked.waitFor());
  const KickUserOfflineData got = std::get<0>(kicked.last());
  EXPECT_EQ(got.nResult, 7);
  EXPECT_EQ(got.strResultMsg, QString::fromUtf8("已在别处登录"));
  EXPECT_EQ(got.strIp, "10.0.0.1");
  EXPECT_EQ(got.nPort, 8000);
  ASSERT_TRUE(connected.waitFor());
  EXPECT_EQ(connected.last(), std::make_tuple(-2, QString("closed"), QString("10.0.0.1:8000")));
  // Relaying events asks nothing of the signalling client.
  EXPECT_TRUE(korvo_.Methods().empty());
}

// The agent's slots run on the agent thread; one called on any other thread (here directly on
// the test thread, as a wrong connection type would) stops the process in checked builds.
TEST_F(LoginAgentTest, SlotCalledOnAnotherThreadAborts) {
#ifdef NDEBUG
  GTEST_SKIP() << "thread checks are built only with assertions (the sanitizer builds)";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(QMetaObject::invokeMethod(agent_, "slot_OnConnectHandler", Qt::DirectConnection, Q_ARG(int, -2),
                                         Q_ARG(QString, "closed"), Q_ARG(QString, "")),
               "slot_OnConnectHandler.* must run on the agent thread, not on the unnamed thread");
}

}  // namespace

// The sign-in on the recording client: the HTTP look-up is the stand-in's, the server's answers
// are emitted on a hub of the test's, and the sibling agents live on the test's thread.
#include "agent_thread_mgr.h"
#include "dorvant/agents/process_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "http_stand_in.h"
#include "room_request_registry.h"
#include "secret_store.h"
#include "system_db_mgr.h"

#include <QSettings>
#include <QThread>

#include <map>
#include <optional>
#include <string>

namespace {

class SignInOnFakes : public ::testing::Test {
 protected:
  // The client's folders are the test process's own home (testing/home): the members made before
  // this body (the HTTP client's service addresses) read the settings, and Qt keeps the folder it
  // found then.
  SignInOnFakes() {
    QSettings(QSettings::IniFormat, QSettings::UserScope, "vy", "client").setValue("hallProgram", "/nonexistent/hall");
    EXPECT_GT(http_.start(), 0);
    http_.setLoginAddress("tas.example", 9000);
    serveApiFrom(http_);
  }

  // The saved logins reach the system database on its thread; it stops before the process
  // tears down the statics it logs with.
  ~SignInOnFakes() override {
    AgentThreadMgr::getDbThread()->quit();
    AgentThreadMgr::getDbThread()->wait();
  }

  LoginResponseData accepted(int cseq) {
    LoginResponseData answer;
    answer.nCseq = cseq;
    answer.nUserId = 42;
    answer.nVyNum = 4294967297ull;
    answer.nAvatarId = 300;
    answer.strToken = "tok";
    answer.strNickName = "Alice";
    return answer;
  }

  QGuiApplication* const app_ = testApp();  // before the agents: their records hold pictures
  devserver::HttpStandIn http_;
  RecordingKorvo korvo_;
  KorvoCommonHolder holder_{korvo_};
  LoginSigSender hub_;
  RoomAgent* rooms_ = new RoomAgent(RoomAgentCollaborators{&holder_}, QThread::currentThread());
  UserInfoAgent* users_ = new UserInfoAgent(QThread::currentThread(), rooms_);
  ProcessAgent* hall_ = new ProcessAgent(QThread::currentThread());
  LoginAgent* agent_ = new LoginAgent(holder_, *Webmule::instance(), *HttpResSender::instance(), hub_,
                                      LoginSiblings{users_, hall_, rooms_}, QThread::currentThread());
  SignalRecorder<LoginResponseData> answers_{agent_, &LoginAgent::sig_loginResponse};
};

TEST_F(SignInOnFakes, TheRequestCarriesTheAccountItsKindTheDigestAndTheClientsMarks) {
  emit agent_->getLogIp("13912345678", "alice123", 2);
  ASSERT_TRUE(waitUntil([&] { return korvo_.Count("Login") == 1; }));
  korvo_.Read([](const std::vector<RecordedRequest>& calls) {
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "Init");
    EXPECT_EQ(calls[1].method, "SetAddress");
    EXPECT_EQ(calls[1].texts, std::vector<std::string>{"tas.example"});
    EXPECT_EQ(calls[1].values, std::vector<int>{9000});
    const LoginRequest_s& request = calls[2].As<LoginRequest_s>();
    EXPECT_STREQ(request.login_name, "13912345678");
    EXPECT_EQ(request.login_type, 2);
    EXPECT_STREQ(request.password, "7abdccbea8473767e91378e37850d296");
    EXPECT_EQ(vytest::Value(request.online_state), 2);
    EXPECT_EQ(vytest::Value(request.terminal_type), 6);
    EXPECT_STREQ(request.mac_addr, "12.123");
  });
  EXPECT_EQ(RoomRequestRegistry::instance()->take(1), 1);  // registered as the sign-in
}

TEST_F(SignInOnFakes, AnAcceptedAnswerSetsUpTheSessionOnce) {
  // No card for the user: the one the stand-in would make up carries another number, and its
  // merge would race the reads below.
  http_.setProfileStore([](std::uint64_t) { return std::optional<std::string>(); },
                        [](std::uint64_t, const std::map<std::string, std::string>&) {});
  emit agent_->getLogIp("alice", "alice123", 0);
  ASSERT_TRUE(waitUntil([&] { return korvo_.Count("Login") == 1; }));
  emit hub_.sig_loginResponse(accepted(1));
  ASSERT_TRUE(answers_.waitFor());
  EXPECT_EQ(std::get<0>(answers_.last()).nResult, 0);

  SHOW_USER_INFO user;
  users_->getCurrentUserInfo(user);
  EXPECT_EQ(user.userId, 42u);
  EXPECT_EQ(user.vyNum, 4294967297ull);
  EXPECT_EQ(user.token, "tok");
  EXPECT_EQ(user.headerPicId, "300");  // the number in decimal, not a character of its low byte
  EXPECT_EQ(users_->getCurrentUserId(), 42u);
  EXPECT_TRUE(waitUntil([&] { return korvo_.Count("GetControlGlobal") == 1; }));
  EXPECT_FALSE(hall_->socketPath().isEmpty());  // listening, though the hall program is missing

  // The own card is asked for with the session's token.
  ASSERT_TRUE(waitUntil([&] {
    for (const std::string& request : http_.requests())
      if (request.find("/live/user/info") != std::string::npos && request.find("token=tok") != std::string::npos &&
          request.find("token_userid=42") != std::string::npos)
        return true;
    return false;
  }));
}

TEST_F(SignInOnFakes, ATimedOutSignInEndsOnceAndItsLateAnswerChangesNothing) {
  emit agent_->getLogIp("alice", "alice123", 0);
  ASSERT_TRUE(waitUntil([&] { return korvo_.Count("Login") == 1; }));
  emit hub_.sig_requestFailed(0x4101, 2, kRequestTimedOut);  // another request's number: not ours
  emit hub_.sig_requestFailed(0x4101, 1, kRequestTimedOut);
  ASSERT_TRUE(answers_.waitFor());
  EXPECT_EQ(std::get<0>(answers_.last()).nResult, kRequestTimedOut);
  ASSERT_TRUE(waitUntil([&] { return korvo_.Count("Logout") == 1; }));  // no retries behind our back

  emit hub_.sig_loginResponse(accepted(1));
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(answers_.count(), 1u);
  EXPECT_EQ(users_->getCurrentUserId(), 0u);
  EXPECT_TRUE(hall_->socketPath().isEmpty());
}

TEST_F(SignInOnFakes, AnAttemptWithoutAnyAnswerEndsAtTheAgentsDeadline) {
  agent_->setLoginDeadline(300);
  emit agent_->getLogIp("alice", "alice123", 0);
  ASSERT_TRUE(answers_.waitFor());
  EXPECT_EQ(std::get<0>(answers_.last()).nResult, kRequestTimedOut);
  EXPECT_EQ(std::get<0>(answers_.last()).strResultMsg, "登录超时，请稍后重试。");
  EXPECT_EQ(users_->getCurrentUserId(), 0u);
}

TEST_F(SignInOnFakes, ASignInServerThatRefusesEveryConnectionEndsTheAttemptAsUnreachable) {
  emit agent_->getLogIp("alice", "alice123", 0);
  ASSERT_TRUE(waitUntil([&] { return korvo_.Count("Login") == 1; }));
  emit hub_.sig_OnConnectHandler(-1, "MTS", "127.0.0.1:9001\n");  // not the sign-in server's
  for (int i = 1; i < LoginAgent::kConnectAttempts; ++i) emit hub_.sig_OnConnectHandler(-1, "TAS", "127.0.0.1:9000\n");
  EXPECT_EQ(answers_.count(), 0u);
  emit hub_.sig_OnConnectHandler(-1, "TAS", "127.0.0.1:9000\n");
  ASSERT_TRUE(answers_.waitFor());
  EXPECT_EQ(std::get<0>(answers_.last()).nResult, kRequestNotSent);
  EXPECT_EQ(std::get<0>(answers_.last()).strResultMsg, "无法连接服务器，请检查网络后重试。");
  EXPECT_TRUE(waitUntil([&] { return korvo_.Count("Logout") == 1; }));  // the retries stop
}

TEST_F(SignInOnFakes, CancelEndsTheAttemptInFlightAndItsRetries) {
  emit agent_->cancelLogin();  // nothing in flight: nothing to end
  emit agent_->getLogIp("alice", "alice123", 0);
  ASSERT_TRUE(waitUntil([&] { return korvo_.Count("Login") == 1; }));
  emit agent_->cancelLogin();
  ASSERT_TRUE(answers_.waitFor());
  EXPECT_EQ(std::get<0>(answers_.last()).nResult, kRequestNotSent);
  EXPECT_TRUE(waitUntil([&] { return korvo_.Count("Logout") == 1; }));
  emit hub_.sig_loginResponse(accepted(1));  // too late
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(answers_.count(), 1u);
  EXPECT_EQ(users_->getCurrentUserId(), 0u);
}

// A desktop without a secret store.
class NoSecretStore : public SecretStore {
 public:
  bool write(const QString&, const QString&) override { return false; }
  ReadStatus read(const QString&, QString*) override { return ReadStatus::Unavailable; }
  bool remove(const QString&) override { return true; }
};

TEST_F(SignInOnFakes, SavedLoginsAnswerThroughTheAgentAndSayWhenAPasswordWasNotKept) {
  SignalRecorder notKept(agent_, &LoginAgent::sig_onPasswordNotRemembered);
  SignalRecorder records(agent_, &LoginAgent::sig_onGetLoginRecords);
  SignalRecorder autoLogin(agent_, &LoginAgent::sig_onGetAutoLoginSet);
  agent_->getSystemDB()->loginRecordTable()->setSecretStore(std::make_shared<NoSecretStore>());
  users_->setCurrentUserId(42);

  agent_->insertLoginRecord("alice", "alice123", true, false, "head.png", 42);
  agent_->updateAutoLoginSet(true);
  agent_->getAutoLoginSet();
  agent_->getLoginRecords();
  ASSERT_TRUE(notKept.waitFor() && autoLogin.waitFor() && records.waitFor());
  EXPECT_EQ(std::get<0>(notKept.last()), "alice");
  EXPECT_TRUE(std::get<0>(autoLogin.last()));
  const QList<LoginRecord> saved = std::get<0>(records.last());
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0].loginId, "alice");
  EXPECT_TRUE(saved[0].password.isEmpty());
  EXPECT_EQ(saved[0].userId, 42u);
}

}  // namespace
