// The login agent on a recording signalling client and a hub of its own: no socket, no
// library object.
#include "dorvant/agents/login_agent.h"
#include "dorvant/hubs/login_sig_sender.h"
#include "korvo_common_holder.h"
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
