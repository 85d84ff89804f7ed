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
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace {

// Texts of the login window the user reads.
namespace LoginWindowTexts {
const QString kPasswordNotKept = QStringLiteral("系统密钥环不可用，密码没有被记住，请输入密码后登录。");
const QString kSignedOutElsewhere = QStringLiteral("您的账号在别处登录，您已被迫下线。如非本人操作，请尽快修改密码。");
}  // namespace LoginWindowTexts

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
// process with the options it was first given (Qt's among them), which shows the login window
// without signing in by itself, says why after a sign-out elsewhere, and signs in again against
// the same service.
TEST_F(HostEndToEnd, SwitchingTheAccountOrBeingSignedOutElsewhereRestartsInTheSameProcess) {
  Client client(home_.path(), config_, false, QProcessEnvironment(), SecretStore::Unlocked, Folders::DataDir, QString(),
                {"-style", "windows"});
  ASSERT_FALSE(client.waitNext("login window shown", kStartMs).isEmpty()) << client.lines().join("\n");
  signIn(client, "alice", "alice123", true, true);
  ASSERT_EQ(client.waitNext("signed in as", kAnswerMs), "signed in as Alice (10001)") << client.lines().join("\n");
  client.send("tray-menu action_switchAccount");
  ASSERT_EQ(client.waitNext("tray-menu", kStartMs), "tray-menu action_switchAccount 1");
  EXPECT_EQ(client.waitNext("quit", kStartMs), "quit");
  EXPECT_EQ(client.waitNext("login window shown", kStartMs), "login window shown") << client.lines().join("\n");
  EXPECT_TRUE(client.running());
  EXPECT_EQ(client.page(), 0);  // Alice's automatic login waits
  client.send("style");
  EXPECT_EQ(client.waitNext("style", kStartMs), "style windows");
  signIn(client, "bob", "bob123", false, false);
  ASSERT_EQ(client.waitNext("signed in as", kAnswerMs), "signed in as Bob (10002)") << client.lines().join("\n");
  EXPECT_FALSE(client.said("prompt: " + LoginWindowTexts::kSignedOutElsewhere)) << "not after a switch";

  ASSERT_NE(demo_.service.tas().Kick(devserver::kDemoBob.user_id, "127.0.0.1", 1), 0u);
  EXPECT_EQ(client.waitNext("quit", kAnswerMs), "quit") << client.lines().join("\n");
  EXPECT_EQ(client.waitNext("login window shown", kStartMs), "login window shown") << client.lines().join("\n");
  EXPECT_EQ(client.waitNext("prompt: ", kStartMs), "prompt: " + LoginWindowTexts::kSignedOutElsewhere);
  EXPECT_TRUE(client.running());
  client.send("style");
  EXPECT_EQ(client.waitNext("style", kStartMs), "style windows");
  signIn(client, "alice", "alice123", false, false);
  EXPECT_EQ(client.waitNext("signed in as", kAnswerMs), "signed in as Alice (10001)") << client.lines().join("\n");
  EXPECT_TRUE(client.running());
}

// A client run from a folder of its own, which the test changes under it as an update or a
// removal would.
class MovedClientEndToEnd : public HostEndToEnd {
 protected:
  MovedClientEndToEnd() {
    QDir().mkpath(home_.path() + "/bin");
    EXPECT_TRUE(QFile::copy(VY_HOST_DRIVEN, program_));
  }
  std::unique_ptr<Client> startAndSignIn(const QString& account, const QString& password) {
    auto client = std::make_unique<Client>(home_.path(), config_, false, QProcessEnvironment(), SecretStore::None,
                                           Folders::DataDir, QString(), QStringList(), program_);
    EXPECT_FALSE(client->waitNext("login window shown", kStartMs).isEmpty()) << client->lines().join("\n");
    signIn(*client, account, password, false, false);
    EXPECT_FALSE(client->waitNext("signed in as", kAnswerMs).isEmpty()) << client->lines().join("\n");
    return client;
  }

  const QString program_ = home_.path() + "/bin/vy-host-driven";
};

// The program is replaced, after the ask and before the exec, by a file that is no program: the
// exec fails once the client has ended, and the user is told so in a window rather than seeing his
// client vanish; it then ends with an error.
TEST_F(MovedClientEndToEnd, ARestartThatCannotRunIsToldInAWindowAndTheClientEndsWithAnError) {
  auto client = startAndSignIn("alice", "alice123");
  const QString notAProgram = home_.path() + "/bin/not-a-program";
  {
    QFile file(notAProgram);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a program\n");
  }
  QFile::setPermissions(notAProgram, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_EQ(::rename(QFile::encodeName(notAProgram).constData(), QFile::encodeName(program_).constData()), 0);
  client->send("tray-menu action_switchAccount");
  ASSERT_EQ(client->waitNext("tray-menu", kStartMs), "tray-menu action_switchAccount 1");
  EXPECT_EQ(client->waitNext("quit", kStartMs), "quit");
  EXPECT_TRUE(client->waitNext("prompt: ", kStartMs).startsWith("prompt: Vy未能重新启动（"))
      << client->lines().join("\n");
  client->send("prompts");
  EXPECT_TRUE(client->waitNext("shown prompt ", kStartMs).startsWith("shown prompt Vy未能重新启动（"));
  client->send("click okButton");
  EXPECT_EQ(client->exitCode(kStartMs), 3);
}

// The program is gone when the sign-out elsewhere comes (its version folder removed): the client
// cannot start again, and goes back to its login window in this process, saying why, where the
// user signs in again.
TEST_F(MovedClientEndToEnd, SignedOutElsewhereWhenTheClientCannotStartAgainGoesBackToTheLoginWindow) {
  auto client = startAndSignIn("bob", "bob123");
  ASSERT_FALSE(client->waitNext("groups loaded", kAnswerMs).isEmpty()) << client->lines().join("\n");
  ASSERT_TRUE(QFile::remove(program_));
  ASSERT_NE(demo_.service.tas().Kick(devserver::kDemoBob.user_id, "127.0.0.1", 1), 0u);
  EXPECT_EQ(client->waitNext("login window shown", kAnswerMs), "login window shown") << client->lines().join("\n");
  EXPECT_EQ(client->waitNext("prompt: ", kStartMs), "prompt: " + LoginWindowTexts::kSignedOutElsewhere);
  EXPECT_FALSE(client->said("quit"));
  client->send("visible VyMainPanel");
  EXPECT_EQ(client->waitNext("visible", kStartMs), "visible VyMainPanel 0");
  EXPECT_EQ(client->page(), 0);
  signIn(*client, "bob", "bob123", false, false);
  EXPECT_EQ(client->waitNext("signed in as", kAnswerMs), "signed in as Bob (10002)") << client->lines().join("\n");
  ASSERT_FALSE(client->waitNext("groups loaded", kAnswerMs).isEmpty()) << client->lines().join("\n");
  client->page();  // what the same answer told is out
  EXPECT_EQ(client->lines().filter(QRegularExpression("^groups loaded")).size(), 2) << "once a session";
  client->quit();
  EXPECT_EQ(client->exitCode(kStartMs), 0);
}

// Another user who signs in there sees none of the first one's chat windows, and the hall program
// of the first one gives way to one of his own.
TEST_F(MovedClientEndToEnd, AfterTheSignOutElsewhereAnotherUserFindsNoneOfTheFirstUsersWindowsNorHisHall) {
  auto client = startAndSignIn("bob", "bob123");
  ASSERT_FALSE(client->waitNext("groups loaded", kAnswerMs).isEmpty()) << client->lines().join("\n");
  client->send("chat 10001");
  ASSERT_FALSE(client->waitNext("chat 10001 open", kAnswerMs).isEmpty()) << client->lines().join("\n");
  client->send("gchat 70001");
  ASSERT_FALSE(client->waitNext("gchat 70001 open", kAnswerMs).isEmpty()) << client->lines().join("\n");
  const QDir run(home_.path() + "/run/vy");
  ASSERT_EQ(run.entryList({"hall-10002-*"}, QDir::System | QDir::Files).size(), 1);

  ASSERT_TRUE(QFile::remove(program_));
  ASSERT_NE(demo_.service.tas().Kick(devserver::kDemoBob.user_id, "127.0.0.1", 1), 0u);
  EXPECT_EQ(client->waitNext("login window shown", kAnswerMs), "login window shown") << client->lines().join("\n");
  for (const QString window : {"BuddyChatMain", "GroupChatMain"}) {
    client->send("visible " + window);
    EXPECT_EQ(client->waitNext("visible", kStartMs), "visible " + window + " 0");
  }
  signIn(*client, "alice", "alice123", false, false);
  EXPECT_EQ(client->waitNext("signed in as", kAnswerMs), "signed in as Alice (10001)") << client->lines().join("\n");
  EXPECT_TRUE(waitUntil([&] { return run.entryList({"hall-10001-*"}, QDir::System | QDir::Files).size() == 1; }));
  EXPECT_TRUE(run.entryList({"hall-10002-*"}, QDir::System | QDir::Files).isEmpty());
  client->quit();
  EXPECT_EQ(client->exitCode(kStartMs), 0);
}

// The folders and files of a user's home that the client, Qt's file dialog among its parts, and
// the hall program it starts make, not a link among them, have no group or other permissions,
// under the umask most users have.
TEST_F(HostEndToEnd, WhatTheClientAndTheHallProgramWriteInTheHomeIsTheUsersAlone) {
  const QString user = home_.path() + "/user";
  ASSERT_TRUE(QDir().mkpath(user + "/.config/vy"));
  for (const QString& folder : {user, user + "/.config", user + "/.config/vy"})
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The hall program asks the test's service.
  ASSERT_TRUE(QFile::copy(home_.path() + "/data/config_home/vy/servers.ini", user + "/.config/vy/servers.ini"));
  QFile::setPermissions(user + "/.config/vy/servers.ini", QFile::ReadOwner | QFile::WriteOwner);
  {
    const mode_t before = ::umask(022);
    Client client(home_.path(), config_, false, QProcessEnvironment(), SecretStore::None, Folders::Home);
    ::umask(before);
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

// A command line the client cannot read is refused before anything is made: an option without its
// value, or followed by another option, and a folder named in bytes that the system's encoding
// cannot name again (Qt would make and use another folder than the one named).
TEST(HostCommandLine, AnOptionWithoutItsValueOrANameTheSystemCannotReadIsRefused) {
  QTemporaryDir home;
  struct Case {
    QString arguments;  // as the shell is to give them, "$1" the home
    QString told;       // what standard error begins with
  };
  const Case cases[] = {
      {"--config", "vy-host: --config needs a value"},
      {"--config --data-dir \"$1/data\"", "vy-host: --config needs a value"},
      {"--data-dir \"$1/vy-$(printf '\\377')\"", "vy-host: --data-dir " + home.path() + "/vy-\uFFFD: the name cannot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.toStdString());
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LANG", "C.UTF-8");
    env.insert("LSAN_OPTIONS", "detect_leaks=0");
    client.setProcessEnvironment(env);
    client.start("sh", {"-c", "exec \"$0\" " + c.arguments, VY_HOST_DRIVEN, home.path()});
    ASSERT_TRUE(client.waitForFinished(kStartMs));
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(client.readAllStandardError()).startsWith(c.told));
  }
  EXPECT_TRUE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
      << "nothing made";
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
