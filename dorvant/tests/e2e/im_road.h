// The friends-and-chat road's fixture, shared by the end-to-end tests of the IM agents: Alice is
// the facade's agents in this process, Bob the agent driver as a process of its own, both against
// the stand-in service over loopback.
#pragma once

#include "client_home.h"
#include "commands/command_table.h"
#include "directory_profiles.h"
#include "dorvant/agents/buddy_agent.h"
#include "dorvant/agents/chat_agent.h"
#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "http_stand_in.h"
#include "qt_test_support.h"
#include "signalling/signalling_stand_in.h"
#include "transport_harness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace im_road {

constexpr quint64 kAlice = 10001;
constexpr quint64 kBob = 10002;
constexpr uint32_t kRequestTimeoutMs = 10001;

using client_home::digest;

class ImRoad : public testing::Test {
 protected:
  ImRoad() {
    testApp();
    client_home::liveIn(home_, "/nonexistent/hall");

    vytest::DriveAgentsByHand();
    // The second number is the first plus 2^32, for Alice 4294977297: it does not fit in 32 bits,
    // and cutting it to 32 would give 10001 again.
    client_home::addUser(service_.directory(), kAlice, kAlice + 4294967296ull, "alice", "alice123", "Alice");
    client_home::addUser(service_.directory(), kBob, kBob + 4294967296ull, "bob", "bob123", "Bob");
    service_.directory().With([](devserver::DirectoryData& data) { data.Befriend(kAlice, kBob); });
    service_.Start();
    devserver::ServeDirectoryCards(http_, service_.directory());
    EXPECT_GT(http_.start(), 0);
    // The port is read only after Start, and the address is set before initConnect and before Bob
    // is launched.
    http_.setLoginAddress(devserver::SignallingServer::kHost, service_.tas().port());
    serveApiFrom(http_);
    VyClient::instance()->initConnect();
    buddy_ = VyClient::instance()->getBuddyAgent();
    chat_ = VyClient::instance()->getChatAgent();
  }

  ~ImRoad() override {
    if (bob_.state() != QProcess::NotRunning) {
      bob_.write("quit\n");
      bob_.closeWriteChannel();
      bob_.waitForFinished(10000);
    }
    http_.stop();
  }

  // Alice signs in here, Bob in his process; both load their friends.
  void signInBoth() {
    // The recorder is connected before the request is emitted, so even an immediate answer is
    // caught.
    SignalRecorder answers(VyClient::instance()->getLoginAgent(), &LoginAgent::sig_loginResponse);
    emit VyClient::instance()->getLoginAgent()->getLogIp("alice", "alice123", 0);
    ASSERT_TRUE(answers.waitFor());
    ASSERT_EQ(std::get<0>(answers.last()).nResult, 0);

    QProcessEnvironment environment = client_home::secondClientEnvironment(home_, "bob-");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    bob_.setProcessEnvironment(environment);
    bob_.start(VY_AGENT_DRIVER,
               {"--http", QString::fromStdString(http_.baseUrl()), "--account", "bob", "--password", "bob123"});
    ASSERT_TRUE(bob_.waitForStarted());
    ASSERT_TRUE(bobSays("login 0 10002"));
    bobDoes("load");
    ASSERT_TRUE(bobSays("friends "));
    loaded_ = load();
  }

  Vy_GetBranchListResponse load() {
    SignalRecorder complete(buddy_, &BuddyAgent::sig_getBranchListAndDetailInfo);
    emit buddy_->getBranchListAndDetailInfoRequest(Vy_GetBranchListRequest{kAlice, 0});
    EXPECT_TRUE(complete.waitFor());
    // After a timeout there is no last answer to read, so an empty response is returned beside the
    // recorded failure.
    return complete.count() ? std::get<0>(complete.last()) : Vy_GetBranchListResponse();
  }

  void bobDoes(const QString& command) { bob_.write((command + "\n").toUtf8()); }
  // Waits until Bob has printed a line that contains text (after what earlier waits consumed).
  bool bobSays(const QString& text) {
    const bool said = waitUntil(
        [&] {
          bobSaid_ += QString::fromUtf8(bob_.readAllStandardOutput());
          return bobSaid_.indexOf(text, bobRead_) >= 0;
        },
        30000);
    if (!said) {
      ADD_FAILURE() << "Bob did not say " << text.toStdString() << "; he said:\n"
                    << bobSaid_.mid(bobRead_).toStdString() << bob_.readAllStandardError().right(2000).toStdString();
      return false;
    }
    // Starts at the match, not at the line's beginning.
    bobLine_ = bobSaid_.mid(bobSaid_.indexOf(text, bobRead_)).section('\n', 0, 0);
    // Moves past the text only: after "login 0 10002" at offset 0 the next search starts at 13,
    // still on that line. A failed wait leaves the position alone.
    bobRead_ = bobSaid_.indexOf(text, bobRead_) + text.size();
    return true;
  }

  // Bob's address comes from Alice's loaded friends, so signInBoth must have run.
  Vy_SendMsgRequest toBob(int kind, const QString& content, int duration = -1) {
    Vy_FriendBaseInfoData bob;
    bool found = false;
    buddy_->getFriendBaseInfo(kBob, bob, found);
    EXPECT_TRUE(found);
    Vy_SendMsgRequest request;
    request.fromUserId = kAlice;
    request.toUserId = kBob;
    request.mtsIp = bob.mtsIp;
    request.mtsPort = bob.mtsPort;
    request.msgType = kind;
    request.content = content;
    request.duration = duration;
    return request;
  }

  // Declared first, so the directory is removed last, after bob_ is destroyed.
  QTemporaryDir home_;
  devserver::SignallingStandIn service_;
  devserver::HttpStandIn http_;
  BuddyAgent* buddy_ = nullptr;
  ChatAgent* chat_ = nullptr;
  QProcess bob_;
  QString bobSaid_;
  int bobRead_ = 0;
  QString bobLine_;  // the line the last bobSays found
  Vy_GetBranchListResponse loaded_;
};

}  // namespace im_road
