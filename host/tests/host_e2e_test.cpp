// vy-host end to end: a person's sign-ins through the login window, against the stand-in
// service of this process. Each client is a process of its own in a private D-Bus session
// whose secret store keeps remembered passwords between its runs (or, where a test says so,
// on a desktop without any secret store), started as scripts/run starts it.
#include "directory_profiles.h"
#include "host_client.h"
#include "http_stand_in.h"
#include "qt_test_support.h"
#include "signalling/demo_users.h"
#include "signalling/signalling_stand_in.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

namespace {

// Texts of the login window the user reads.
namespace LoginWindowTexts {
const QString kPasswordNotKept = QStringLiteral("系统密钥环不可用，密码没有被记住，请输入密码后登录。");
}

class HostEndToEnd : public testing::Test {
 protected:
  std::unique_ptr<Client> start(bool restarted = false, SecretStore store = SecretStore::Unlocked) {
    auto client = std::make_unique<Client>(home_.path(), config_, restarted, QProcessEnvironment(), store);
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

// In Chinese, as Qt's own dialogs are from the start.
TEST_F(HostEndToEnd, AWrongPasswordGivesTheLoginPageAndAPromptInChinese) {
  auto client = start();
  client->send("qttext QFileDialog Look in:");
  EXPECT_EQ(client->waitLine("qttext ", kStartMs), "qttext 查找范围：");
  signIn(*client, "bob", "not-bob", false, false);
  EXPECT_EQ(client->waitLine("prompt: ", kAnswerMs), "prompt: 账号或密码错误") << client->lines().join("\n");
  EXPECT_EQ(client->page(), 0);
  EXPECT_FALSE(client->said("signed in"));
}

TEST_F(HostEndToEnd, AStoppedServiceGivesTheLoginPageAndAPrompt) {
  http_.stop();
  auto client = start();
  signIn(*client, "alice", "alice123", false, false);
  EXPECT_EQ(client->waitLine("prompt: ", kAnswerMs), "prompt: 无法获取登录服务器地址，请检查网络后重试。")
      << client->lines().join("\n");
  EXPECT_EQ(client->page(), 0);
}

// Every connection to the sign-in server is refused at once: the attempt ends after the
// client's few retries as unreachable, rather than at its deadline a minute later.
TEST_F(HostEndToEnd, AStoppedSignInServerEndsTheAttemptAsUnreachable) {
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  http_.setLoginAddress(devserver::SignallingServer::kHost, port);
  auto client = start();
  signIn(*client, "alice", "alice123", false, false);
  EXPECT_EQ(client->waitLine("prompt: ", kAnswerMs), "prompt: 无法连接服务器，请检查网络后重试。")
      << client->lines().join("\n");
  EXPECT_EQ(client->page(), 0);
}

// Told once: the login is stored with "记住密码" and "自动登录" unticked, so the next start neither
// signs in with an empty password nor tells it again, and a sign-in with the boxes as they stand
// asks for nothing to be remembered.
TEST_F(HostEndToEnd, WithoutASecretStoreThePasswordIsNotKeptAndTheUserIsToldSoOnce) {
  {
    auto client = start(false, SecretStore::None);
    signIn(*client, "alice", "alice123", true, true);
    EXPECT_EQ(client->waitLine("signed in as", kAnswerMs), "signed in as Alice (10001)") << client->lines().join("\n");
    EXPECT_EQ(client->waitLine("prompt: ", kStartMs), "prompt: " + LoginWindowTexts::kPasswordNotKept)
        << client->lines().join("\n");
    client->quit();
  }
  auto client = start(false, SecretStore::None);
  EXPECT_EQ(client->waitLine("stored login", kStartMs), "stored login alice remember=0 auto=0 password=no")
      << client->lines().join("\n");
  client->send("prompts");
  ASSERT_FALSE(client->waitLine("prompts end", kStartMs).isEmpty()) << client->lines().join("\n");
  EXPECT_FALSE(client->said("shown prompt ")) << client->lines().join("\n");
  EXPECT_EQ(client->page(), 0);
  EXPECT_FALSE(client->said("signed in"));

  client->send("set passwordLineEdit alice123");
  client->send("click loginButton");
  EXPECT_EQ(client->waitLine("signed in as", kAnswerMs), "signed in as Alice (10001)") << client->lines().join("\n");
  EXPECT_FALSE(client->said("prompt: ")) << client->lines().join("\n");
}

// The hall program is found beside the client with no setting, links after the sign-in and asks
// the service for its categories; the client's hall socket is gone once it has quit.
TEST_F(HostEndToEnd, TheHallProgramBesideTheClientLinksAndItsSocketGoesWithTheClient) {
  auto client = start();
  signIn(*client, "alice", "alice123", false, false);
  ASSERT_FALSE(client->waitLine("signed in as", kAnswerMs).isEmpty()) << client->lines().join("\n");
  // The hall is a web program: under a sanitizer on a busy machine it starts slowly.
  ASSERT_TRUE(waitUntil([&] { return !http_.queries("/live/index/channelLabels").empty(); }, kAnswerMs))
      << client->lines().join("\n");
  EXPECT_EQ(http_.queries("/live/index/channelLabels").front().find("token_userid")->second, "10001");
  const QDir run(home_.path() + "/run/vy");
  EXPECT_EQ(run.entryList({"hall-*"}, QDir::System | QDir::Files).size(), 1);
  client->quit();
  EXPECT_TRUE(run.entryList({"hall-*"}, QDir::System | QDir::Files).isEmpty());
}

// Whatever started the client (scripts/run, a desktop session) waits on its process: switching the
// account from the panel's menu, and being signed out elsewhere, start the client again in that
// process, which shows the login window without signing in by itself and signs in again against
// the same service.
TEST_F(HostEndToEnd, SwitchingTheAccountOrBeingSignedOutElsewhereRestartsInTheSameProcess) {
  auto client = start();
  signIn(*client, "alice", "alice123", true, true);
  ASSERT_EQ(client->waitNext("signed in as", kAnswerMs), "signed in as Alice (10001)") << client->lines().join("\n");
  client->send("tray-menu action_switchAccount");
  ASSERT_EQ(client->waitNext("tray-menu", kStartMs), "tray-menu action_switchAccount 1");
  EXPECT_EQ(client->waitNext("quit", kStartMs), "quit");
  EXPECT_EQ(client->waitNext("login window shown", kStartMs), "login window shown") << client->lines().join("\n");
  EXPECT_TRUE(client->running());
  EXPECT_EQ(client->page(), 0);  // Alice's automatic login waits
  signIn(*client, "bob", "bob123", false, false);
  ASSERT_EQ(client->waitNext("signed in as", kAnswerMs), "signed in as Bob (10002)") << client->lines().join("\n");

  ASSERT_NE(demo_.service.tas().Kick(devserver::kDemoBob.user_id, "127.0.0.1", 1), 0u);
  EXPECT_EQ(client->waitNext("quit", kAnswerMs), "quit") << client->lines().join("\n");
  EXPECT_EQ(client->waitNext("login window shown", kStartMs), "login window shown") << client->lines().join("\n");
  EXPECT_TRUE(client->running());
  signIn(*client, "alice", "alice123", false, false);
  EXPECT_EQ(client->waitNext("signed in as", kAnswerMs), "signed in as Alice (10001)") << client->lines().join("\n");
  EXPECT_TRUE(client->running());
}

// The folders and files of a user's home that the client, Qt's file dialog among its parts, and
// the hall program it starts make, not a link among them, have no group or other permissions.
TEST_F(HostEndToEnd, WhatTheClientAndTheHallProgramWriteInTheHomeIsTheUsersAlone) {
  const QString user = home_.path() + "/user";
  ASSERT_TRUE(QDir().mkpath(user + "/.config/vy"));
  for (const QString& folder : {user, user + "/.config", user + "/.config/vy"})
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The hall program asks the test's service.
  ASSERT_TRUE(QFile::copy(home_.path() + "/data/config_home/vy/servers.ini", user + "/.config/vy/servers.ini"));
  QFile::setPermissions(user + "/.config/vy/servers.ini", QFile::ReadOwner | QFile::WriteOwner);
  {
    Client client(home_.path(), config_, false, QProcessEnvironment(), SecretStore::None, Folders::Home);
    ASSERT_FALSE(client.waitLine("login window shown", kStartMs).isEmpty()) << client.lines().join("\n");
    signIn(client, "alice", "alice123", false, false);
    ASSERT_FALSE(client.waitLine("signed in as", kAnswerMs).isEmpty()) << client.lines().join("\n");
    ASSERT_TRUE(waitUntil([&] { return !http_.queries("/live/index/channelLabels").empty(); }, kAnswerMs));
    client.send("filedialog");
    ASSERT_EQ(client.waitLine("filedialog", kStartMs), "filedialog closed");
    client.quit();
  }
  EXPECT_TRUE(QFile::exists(user + "/.config/QtProject.conf"));
  QStringList open;
  QDirIterator made(user, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
  while (made.hasNext()) {
    const QString path = made.next();
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    if (!S_ISLNK(info.st_mode) && (info.st_mode & 077) != 0)
      open << QStringLiteral("%1 %2").arg(path.mid(user.size())).arg(info.st_mode & 0777, 0, 8);
  }
  EXPECT_TRUE(open.isEmpty()) << open.join("\n").toStdString();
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
