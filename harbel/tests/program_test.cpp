// The hall program as a process, started as the client starts it (the user id argument, the
// socket path and one-time key in the environment, offscreen), against a scripted client and
// the HTTP stand-in; and a window on the hall's widgets whose confirm box is open when the
// link goes down.
#include "probe_support.h"
#include "scripted_client.h"

#include <qt_test_support.h>

#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

class HallProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    ASSERT_GT(stand_.start(), 0);
    ASSERT_TRUE(home_.isValid());
    ASSERT_TRUE(place_.valid());
  }

  void start(const char* program, bool withLink) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    useProbeHome(home_, stand_, &environment);
    QSettings servers(home_.filePath(QStringLiteral("config/vy/servers.ini")), QSettings::IniFormat);
    servers.setValue(QStringLiteral("roomPageBase"), QString::fromStdString(stand_.baseUrl()));
    servers.sync();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Qt's offscreen platform never frees its screen; the widget tests check our leaks with
    // that suppressed, the process here would report Qt's alone.
    const QString leaks = environment.value(QStringLiteral("LSAN_OPTIONS"));
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       (leaks.isEmpty() ? QString() : leaks + QLatin1Char(':')) + QStringLiteral("detect_leaks=0"));
    if (withLink) {
      environment.insert(QStringLiteral("VY_HALL_SOCKET"), place_.socketPath());
      environment.insert(QStringLiteral("VY_HALL_KEY"), QLatin1String(LinkPlace::kKey));
    }
    process_.setProcessEnvironment(environment);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                     [this] { out_ += process_.readAllStandardOutput(); });
    process_.start(QString::fromUtf8(program), {QStringLiteral("/tokenuserid:7")});
    ASSERT_TRUE(process_.waitForStarted());
  }

  bool waitExit(int ms) {
    return waitUntil([this] { return process_.state() == QProcess::NotRunning; }, ms);
  }

  devserver::HttpStandIn stand_;
  QTemporaryDir home_;
  LinkPlace place_;
  ScriptedClient client_;
  QProcess process_;
  QByteArray out_;
};

TEST_F(HallProcess, AsksForCategoriesWithTheTokenShowsTheHotPageAndEndsWithTheLink) {
  ASSERT_TRUE(client_.listen(place_.socketPath()));
  start(HARBEL_PATH, true);
  ASSERT_TRUE(client_.waitForReceived(QByteArray(LinkPlace::kKey) + "\n"));
  // The window is built and fetches the hot page; no category request before the token.
  ASSERT_TRUE(waitUntil([this] { return !stand_.queries("/index/roomlist").empty(); }, 20000));
  EXPECT_TRUE(stand_.queries("/live/index/channelLabels").empty());
  client_.send("/token:tok-31\n");
  ASSERT_TRUE(waitUntil([this] { return !stand_.queries("/live/index/channelLabels").empty(); }, 20000));
  const auto query = stand_.queries("/live/index/channelLabels").front();
  EXPECT_EQ(query.find("token")->second, "tok-31");
  EXPECT_EQ(query.find("token_userid")->second, "7");
  EXPECT_FALSE(procFile(process_, "cmdline").contains("tok-31"));
  EXPECT_FALSE(procFile(process_, "environ").contains("tok-31"));
  ASSERT_TRUE(client_.waitForReceived("getskin\n"));

  client_.closeHall();
  ASSERT_TRUE(waitExit(5000));
  EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process_.exitCode(), 0);
}

TEST_F(HallProcess, ABadStartEndsWithTwoAndNoServerWithThree) {
  start(HARBEL_PATH, false);
  ASSERT_TRUE(waitExit(15000));
  EXPECT_EQ(process_.exitCode(), 2);
  EXPECT_TRUE(stand_.queries("/index/roomlist").empty());  // no window was built

  start(HARBEL_PATH, true);  // nobody listens
  ASSERT_TRUE(waitExit(30000));
  EXPECT_EQ(process_.exitCode(), 3);
}

TEST_F(HallProcess, TheLinkGoingDownEndsTheProcessWhileTheConfirmBoxIsOpen) {
  ASSERT_TRUE(client_.listen(place_.socketPath()));
  start(CONFIRM_EXIT_PATH, true);
  ASSERT_TRUE(client_.waitForReceived(QByteArray(LinkPlace::kKey) + "\n"));
  client_.send("/token:tok\n");
  ASSERT_TRUE(waitUntil([this] { return out_.contains("confirm-open\n"); }, 20000));
  client_.closeHall();
  ASSERT_TRUE(waitExit(5000));
  EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process_.exitCode(), 0);
}

}  // namespace
