/*
 * Drives the client facade with real threads and a local HTTP server. initConnect creates the
 * agents: ten live on the agent thread and are reached by queued signals, while the HTTP agent
 * stays on the caller's thread and returns its result directly. The client is one instance for the
 * whole process, so the agents made by one test are there for the next, and the check for null
 * getters has to come before any initConnect.
 */
#include "dorvant/vy_client.h"

#include "agent_thread_mgr.h"

#include "dorvant/agents/buddy_agent.h"
#include "dorvant/agents/chat_agent.h"
#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/agents/http_agent.h"
#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/process_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/room_chat_agent.h"
#include "dorvant/agents/room_manager_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/agents/util_agent.h"
#include "gearbin/logger.h"
#include "http_stand_in.h"
#include "qt_test_support.h"
#include "webmule/webmule.h"

#include "gearbin/download_handlers.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <future>

namespace {

// Puts every service under one server root, each on its own path, so a single local server can
// answer for all of them.
ServerBases basesAt(const std::string& base) {
  const QString root = QString::fromStdString(base);
  return {root + "/live", root + "/uploadapi", root + "/file", root + "/image/", root + "/balance"};
}

TEST(VyClient, GettersAreNullUntilInitConnectAndThenEveryAgentHasItsThread) {
  testApp();
  VyClient* client = VyClient::instance();
  EXPECT_EQ(client, VyClient::instance());
  EXPECT_EQ(client->getChatAgent(), nullptr);
  EXPECT_EQ(client->getLoginAgent(), nullptr);
  EXPECT_EQ(client->getHttpAgent(), nullptr);

  client->initConnect();
  QThread* agentThread = AgentThreadMgr::getAgentThread();
  EXPECT_NE(agentThread, QThread::currentThread());
  EXPECT_TRUE(agentThread->isRunning());
  // The order matters further down: entries 0 and 9 are compared again after the second
  // initConnect.
  const QObject* onAgentThread[] = {
      client->getChatAgent(),        client->getBuddyAgent(),     client->getUserInfoAgent(), client->getRoomAgent(),
      client->getRoomManagerAgent(), client->getGroupChatAgent(), client->getProcessAgent(),  client->getUtilAgent(),
      client->getRoomChatAgent(),    client->getLoginAgent()};
  for (const QObject* agent : onAgentThread) {
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->thread(), agentThread) << agent->metaObject()->className();
    // Qt does not move an object that has a parent to another thread, so these agents stand
    // without one.
    EXPECT_EQ(agent->parent(), nullptr);
  }
  ASSERT_NE(client->getHttpAgent(), nullptr);
  EXPECT_EQ(client->getHttpAgent()->thread(), QThread::currentThread());
  // A second call keeps the one set of agents.
  client->initConnect();
  EXPECT_EQ(client->getChatAgent(), onAgentThread[0]);
  EXPECT_EQ(client->getLoginAgent(), onAgentThread[9]);
  // The process does not end while the agent thread is still starting up.
  QMetaObject::invokeMethod(
      client->getLoginAgent(), [] {}, Qt::BlockingQueuedConnection);
}

TEST(VyClient, RequestSignalFromTheUiThreadRunsOnTheAgentThreadAfterTheEmitterReturns) {
  testApp();
  devserver::HttpStandIn server;
  ASSERT_GT(server.start(), 0);
  Webmule::instance()->setServerBases(basesAt(server.baseUrl()));
  VyClient::instance()->initConnect();
  LoginAgent* agent = VyClient::instance()->getLoginAgent();

  // The slot waits for the emitter to return: a queued call sees it return, a direct call
  // would wait in vain.
  std::promise<void> emitterReturned;
  // Shared, because the log sink waits on it from another thread while the promise stays with this
  // test.
  const std::shared_future<void> returned = emitterReturned.get_future().share();
  std::atomic<bool> ranAfterReturn{false};
  std::atomic<QThread*> slotThread{nullptr};
  // The agent's own log line serves as the probe: the sink notes the thread it is called on, which
  // is the thread the slot runs on. Other lines are passed over.
  Logger::instance()->setSink([&](Logger::Level, const QString& line) {
    if (!line.contains("LoginAgent: checking the version")) return;
    slotThread = QThread::currentThread();
    // With a direct call the emitter would be stuck in this wait, the promise could not be set,
    // and after 10 s the result would be false. With a queued call the emit returns at once and
    // the wait ends as ready.
    ranAfterReturn = returned.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  });
  // Connected before the request goes out, so the answer cannot arrive unrecorded.
  SignalRecorder loginWindow(agent, &LoginAgent::sig_showLoginWindow);
  emit agent->checkVersion(true);
  emitterReturned.set_value();

  ASSERT_TRUE(loginWindow.waitFor());  // the answer relayed back from the version check
  Logger::instance()->setSink(nullptr);
  EXPECT_EQ(slotThread.load(), AgentThreadMgr::getAgentThread());
  EXPECT_TRUE(ranAfterReturn.load());
  EXPECT_EQ(std::get<0>(loginWindow.last()), true);
}

TEST(VyClient, HttpAgentReturnsWhatTheHttpClientReturned) {
  testApp();
  devserver::HttpStandIn server;
  ASSERT_GT(server.start(), 0);
  server.putFile("a.png", "bytes");
  VyClient::instance()->initConnect();
  HttpAgent* agent = VyClient::instance()->getHttpAgent();
  QTemporaryDir dir;
  HttpDownloadFile handler;
  SignalRecorder done(&handler, &HttpDownloadFile::sig_downloadHead);

  const QString base = QString::fromStdString(server.baseUrl()) + "/file/download/";
  // The last part decodes to "../", which would lead out of the target folder. It is refused with
  // -1, and the handler is still told, with false and an empty path.
  EXPECT_EQ(agent->downLoadFile(base + "%2e%2e%2f", dir.path(), &handler), -1);
  EXPECT_GT(agent->downLoadFile(base + "a.png", dir.path(), &handler), 0);
  // Two signals are due, one for each call: the refusal first, then the finished download with the
  // path it was stored under.
  ASSERT_TRUE(done.waitFor(2));
  EXPECT_EQ(done.at(0), std::make_tuple(false, QString()));
  EXPECT_EQ(done.at(1), std::make_tuple(true, dir.filePath("a.png")));
}

TEST(UserInfoAgent, CurrentUserIsCopiedInAndOutFromAnyThread) {
  testApp();
  VyClient::instance()->initConnect();
  UserInfoAgent* agent = VyClient::instance()->getUserInfoAgent();
  SHOW_USER_INFO info;
  info.userId = 42;
  info.gender = GenderMale;
  info.token = "t";
  agent->setCurrentUserInfo(info);
  agent->setCurrentUserId(43);

  SHOW_USER_INFO seen;
  quint64 seenId = 0;
  // The getters run on a second thread while the values were set on this one. wait() returns only
  // after that thread has ended, so seen and seenId can then be read here without a lock.
  QThread* reader = QThread::create([&] {
    agent->getCurrentUserInfo(seen);
    seenId = agent->getCurrentUserId();
  });
  reader->start();
  reader->wait();
  delete reader;
  EXPECT_EQ(seen.userId, 42u);
  EXPECT_EQ(seen.token, "t");
  EXPECT_EQ(seenId, 43u);  // the id is kept apart from the record
  EXPECT_EQ(agent->getCurrentUserGender(), GenderMale);
}

}  // namespace
