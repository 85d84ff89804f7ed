// harbel-probe started as the client starts the hall program, by the agent library's
// ProcessAgent in the test process: it links, gets the token (never through its command line
// or environment), leaves no key readable in its environment, and with a wrong key is closed
// without one.
#include "dorvant/agents/process_agent.h"

#include "probe_support.h"

#include <qt_test_support.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString kToken = QStringLiteral("client-token-3a9f");

class ClientLink : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    ASSERT_GT(stand_.start(), 0);
    ASSERT_TRUE(home_.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home_.filePath(QStringLiteral("run"))));
    QDir().mkpath(home_.filePath(QStringLiteral("run")));
    QFile::setPermissions(home_.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(agent_.init(1001, kToken));
  }

  void startProbe(QProcessEnvironment environment) {
    useProbeHome(home_, stand_, &environment);
    probe_.setProcessEnvironment(environment);
    probe_.start(QStringLiteral(HARBEL_PROBE_PATH), {QStringLiteral("/tokenuserid:1001")});
    ASSERT_TRUE(probe_.waitForStarted());
    agent_.setHallProcess(probe_.processId());
  }

  devserver::HttpStandIn stand_;
  QTemporaryDir home_;
  ProcessAgent agent_{QThread::currentThread()};
  SignalRecorder<QString> fromHall_{&agent_, &ProcessAgent::sig_dataFromHall};
  QProcess probe_;
};

TEST_F(ClientLink, TheHallLinksAndGetsTheTokenOverTheLinkOnly) {
  const QProcessEnvironment environment = agent_.newHallEnvironment();
  const QByteArray key = environment.value(QStringLiteral("VY_HALL_KEY")).toUtf8();
  startProbe(environment);
  // "getskin" comes only after the token has arrived.
  ASSERT_TRUE(fromHall_.waitFor(1, 15000));
  EXPECT_EQ(std::get<0>(fromHall_.at(0)), QStringLiteral("getskin"));
  EXPECT_FALSE(procFile(probe_, "cmdline").contains(kToken.toUtf8()));
  // The environment block the hall started with is readable in /proc for its whole life: the
  // key is wiped there once read.
  const QByteArray started = procFile(probe_, "environ");
  EXPECT_FALSE(started.contains(kToken.toUtf8()));
  EXPECT_FALSE(started.contains(key));
  ASSERT_TRUE(waitUntil([this] { return !stand_.queries("/live/index/channelLabels").empty(); }));
  EXPECT_EQ(stand_.queries("/live/index/channelLabels").front().find("token")->second, kToken.toStdString());

  probe_.write("send openchannelid:801\n");
  ASSERT_TRUE(fromHall_.waitFor(2));
  EXPECT_EQ(std::get<0>(fromHall_.at(1)), QStringLiteral("openchannelid:801"));
  probe_.closeWriteChannel();
  probe_.kill();
  probe_.waitForFinished();
}

TEST_F(ClientLink, AWrongKeyIsClosedWithoutATokenAndTheHallEndsWithThree) {
  QProcessEnvironment environment = agent_.newHallEnvironment();
  environment.insert(QStringLiteral("VY_HALL_KEY"), QStringLiteral("0123456789abcdef"));
  startProbe(environment);
  ASSERT_TRUE(waitUntil([this] { return probe_.state() == QProcess::NotRunning; }, 30000));
  EXPECT_EQ(probe_.exitCode(), 3);
  EXPECT_FALSE(probe_.readAllStandardOutput().contains("linked"));
  EXPECT_EQ(fromHall_.count(), 0u);
  EXPECT_TRUE(stand_.requests().empty());
}

}  // namespace
