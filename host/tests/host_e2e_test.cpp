// vy-host end to end: a person's sign-ins through the login window, against the stand-in
// service of this process. Each client is a process of its own in a private D-Bus session
// whose secret store keeps remembered passwords between its runs.
#include "directory_profiles.h"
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

// Longer than the login road's own deadline for one attempt.
constexpr int kAnswerMs = 90000;
constexpr int kStartMs = 60000;

class Client {
 public:
  Client(const QString& home, const QString& config, bool restarted) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", home + "/data/data_home");
    env.insert("XDG_CONFIG_HOME", home + "/data/config_home");
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    // Leak checks belong to the tests of the libraries; here a client's exit must stay quick.
    env.insert("LSAN_OPTIONS", "detect_leaks=0");
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setStandardErrorFile(home + "/client.log", QIODevice::Append);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] {
      while (process_.canReadLine()) lines_ << QString::fromUtf8(process_.readLine()).trimmed();
    });
    QStringList arguments{
        "--",
        "sh",
        "-c",
        "printf 'vy-test-keyring' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; "
        "exec \"$@\"",
        "sh",
        VY_HOST_DRIVEN,
        "--config",
        config,
        "--data-dir",
        home + "/data"};
    if (restarted) arguments << "Vy is a good Application";
    process_.start("dbus-run-session", arguments);
  }
  ~Client() {
    if (process_.state() != QProcess::NotRunning) {
      send("quit");
      if (!process_.waitForFinished(10000)) process_.kill();
      process_.waitForFinished(5000);
    }
  }

  void send(const QString& command) { process_.write((command + "\n").toUtf8()); }
  // Waits for a line beginning with the text; returns it, or an empty text on time-out.
  QString waitLine(const QString& start, int ms) {
    QString found;
    waitUntil(
        [&] {
          for (const QString& line : lines_)
            if (line.startsWith(start)) found = line;
          return !found.isEmpty() || process_.state() == QProcess::NotRunning;
        },
        ms);
    return found;
  }
  bool said(const QString& start) const {
    for (const QString& line : lines_)
      if (line.startsWith(start)) return true;
    return false;
  }
  int page() {
    const int asked = lines_.count();
    send("page");
    waitUntil([&] { return lines_.count() > asked && said("page "); }, kStartMs);
    for (int i = lines_.count() - 1; i >= 0; --i)
      if (lines_.at(i).startsWith("page ")) return lines_.at(i).mid(5).toInt();
    return -1;
  }
  void quit() {
    send("quit");
    process_.waitForFinished(30000);
  }
  QStringList lines() const { return lines_; }

 private:
  QProcess process_;
  QStringList lines_;
};

class HostEndToEnd : public testing::Test {
 protected:
  HostEndToEnd() {
    testApp();
    QDir().mkpath(home_.path() + "/run");
    QFile::setPermissions(home_.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    devserver::AddDemoWorld(service_.directory());
    service_.Start();
    devserver::ServeDirectoryCards(http_, service_.directory());
    EXPECT_GT(http_.start(), 0);
    http_.setLoginAddress(devserver::SignallingServer::kHost, service_.tas().port());
    config_ = home_.path() + "/host.ini";
    QSettings ini(config_, QSettings::IniFormat);
    ini.setValue("service/http", QString::fromStdString(http_.baseUrl()));
    ini.sync();
  }
  ~HostEndToEnd() override { http_.stop(); }

  std::unique_ptr<Client> start(bool restarted = false) {
    auto client = std::make_unique<Client>(home_.path(), config_, restarted);
    EXPECT_FALSE(client->waitLine("login window shown", kStartMs).isEmpty()) << client->lines().join("\n");
    return client;
  }
  // Types into the window and presses "登录".
  static void signIn(Client& client, const QString& account, const QString& password, bool remember, bool autoLogin) {
    client.send("set accountLineEdit " + account);
    client.send("set passwordLineEdit " + password);
    client.send(QStringLiteral("tick remberPasswordCheckBox %1").arg(remember ? 1 : 0));
    client.send(QStringLiteral("tick autoLoginCheckBox %1").arg(autoLogin ? 1 : 0));
    client.send("click loginButton");
  }

  QTemporaryDir home_;
  devserver::SignallingStandIn service_;
  devserver::HttpStandIn http_;
  QString config_;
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
