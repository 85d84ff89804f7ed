// vy-host end to end: a person's sign-ins through the login window, against the stand-in
// service of this process. Each client is a process of its own in a private D-Bus session
// whose secret store keeps remembered passwords between its runs.
#include "directory_profiles.h"
#include "host_client.h"
#include "http_stand_in.h"
#include "qt_test_support.h"
#include "signalling/demo_users.h"
#include "signalling/signalling_stand_in.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

class HostEndToEnd : public testing::Test {
 protected:
  std::unique_ptr<Client> start(bool restarted = false) {
    auto client = std::make_unique<Client>(home_.path(), config_, restarted);
    EXPECT_FALSE(client->waitLine("login window shown", kStartMs).isEmpty()) << client->lines().join("\n");
    return client;
  }

  QTemporaryDir home_;
  DemoService demo_{home_.path()};
  devserver::HttpStandIn& http_ = demo_.http;
  const QString& config_ = demo_.config;
};

TEST_F(HostEndToEnd, AliceSignsInAndTheNextStartListsHerWithHerPassword) {
  {
    auto client = start();
    signIn(*client, "alice", "alice123", true, false);
    EXPECT_EQ(client->waitLine("signed in as", kAnswerMs), "signed in as Alice (10001)") << client->lines().join("\n");
    client->quit();
  }
  auto client = start();
  EXPECT_EQ(client->waitLine("stored login", kStartMs), "stored login alice remember=1 auto=0 password=yes")
      << client->lines().join("\n");
  EXPECT_EQ(client->page(), 0);
  EXPECT_FALSE(client->said("signed in"));
}

TEST_F(HostEndToEnd, AutoLoginSignsInUntouchedButNotAfterARestart) {
  {
    auto client = start();
    signIn(*client, "alice", "alice123", true, true);
    ASSERT_FALSE(client->waitLine("signed in as", kAnswerMs).isEmpty()) << client->lines().join("\n");
    client->quit();
  }
  {
    auto client = start();
    EXPECT_EQ(client->waitLine("signed in as", kAnswerMs), "signed in as Alice (10001)") << client->lines().join("\n");
    client->quit();
  }
  auto client = start(true);
  EXPECT_EQ(client->waitLine("stored login", kStartMs), "stored login alice remember=1 auto=1 password=yes");
  EXPECT_EQ(client->page(), 0);
  EXPECT_FALSE(client->said("signed in"));
}

TEST_F(HostEndToEnd, AWrongPasswordGivesTheLoginPageAndAPrompt) {
  auto client = start();
  signIn(*client, "bob", "not-bob", false, false);
  EXPECT_FALSE(client->waitLine("prompt: ", kAnswerMs).isEmpty()) << client->lines().join("\n");
  EXPECT_EQ(client->page(), 0);
  EXPECT_FALSE(client->said("signed in"));
}

TEST_F(HostEndToEnd, AStoppedServiceGivesTheLoginPageAndAPrompt) {
  http_.stop();
  auto client = start();
  signIn(*client, "alice", "alice123", false, false);
  EXPECT_FALSE(client->waitLine("prompt: ", kAnswerMs).isEmpty()) << client->lines().join("\n");
  EXPECT_EQ(client->page(), 0);
}

TEST_F(HostEndToEnd, ALateSuccessAfterCancelStaysOnTheLoginPage) {
  http_.setFailure(devserver::Route::LoginAddress, devserver::Failure::Hang);
  auto client = start();
  signIn(*client, "alice", "alice123", false, false);
  EXPECT_EQ(client->page(), 1);
  client->send("click cancelLoginButton");
  EXPECT_EQ(client->page(), 0);
  http_.setFailure(devserver::Route::LoginAddress, devserver::Failure::None);
  http_.releaseHung();
  EXPECT_FALSE(client->waitLine("login answer ignored", kAnswerMs).isEmpty()) << client->lines().join("\n");
  EXPECT_EQ(client->page(), 0);
  EXPECT_FALSE(client->said("signed in"));
}

}  // namespace
