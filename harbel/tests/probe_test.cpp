// harbel-probe started as the client starts the hall program: the only argument, the socket
// path and the one-time key in the environment, against a scripted client server and the
// HTTP stand-in.
#include "probe_support.h"

#include <qt_test_support.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QByteArray kKey = "one-time-key-5f2c";
const QByteArray kToken = "session-token-8d1e";

// The client's server: takes the hall's first line as its key, and with the right key hands
// over the token; with a wrong one closes the link.
class ScriptedClient {
 public:
  explicit ScriptedClient(const QString& path) {
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
      hall_ = server_.nextPendingConnection();
      QObject::connect(hall_, &QLocalSocket::readyRead, [this] {
        received_ += hall_->readAll();
        // The key may arrive in pieces, so nothing is decided before the newline. answered_ keeps
        // later lines from being taken for a key.
        if (!answered_ && received_.contains('\n')) {
          answered_ = true;
          // The whole first line must equal the key; one that merely begins with it is refused.
          if (received_.left(received_.indexOf('\n')) == kKey) {
            hall_->write("/token:" + kToken + "\n");
          } else {
            hall_->close();
          }
        }
      });
    });
    listening_ = server_.listen(path);
  }
  bool listening() const { return listening_; }
  bool waitReceived(const QByteArray& text) {
    return waitUntil([&] { return received_.contains(text); });
  }
  // Needs a connected hall: hall_ is null until the server has seen a connection, so call this
  // after waiting for a sign of the link.
  void send(const QByteArray& bytes) { hall_->write(bytes); }
  void closeHall() { hall_->close(); }

 private:
  QLocalServer server_;
  // Owned by server_, which is the parent of the sockets it hands out.
  QLocalSocket* hall_ = nullptr;
  QByteArray received_;
  bool answered_ = false;
  bool listening_ = false;
};

class Probe : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    ASSERT_GT(stand_.start(), 0);
    ASSERT_TRUE(home_.isValid());
    runtime_ = home_.filePath(QStringLiteral("run/vy"));
    ASSERT_TRUE(QDir().mkpath(runtime_));
    ::chmod(QFile::encodeName(runtime_).constData(), 0700);
    socketPath_ = runtime_ + QStringLiteral("/hall.sock");
  }

  // Starts from the system's environment and then overrides the home and the link variables, so
  // the probe reads the test's settings and not the user's.
  void startProbe(const QStringList& arguments, const QByteArray& key) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    useProbeHome(home_, stand_, &environment);
    environment.insert(QStringLiteral("VY_HALL_SOCKET"), socketPath_);
    environment.insert(QStringLiteral("VY_HALL_KEY"), QString::fromLatin1(key));
    probe_.setProcessEnvironment(environment);
    // Reading empties the process's own buffer, so from here on tests look for output in out_.
    QObject::connect(&probe_, &QProcess::readyReadStandardOutput, [this] { out_ += probe_.readAllStandardOutput(); });
    probe_.start(QStringLiteral(HARBEL_PROBE_PATH), arguments);
    ASSERT_TRUE(probe_.waitForStarted());
  }

  bool waitOut(const QByteArray& text) {
    return waitUntil([&] { return out_.contains(text); });
  }
  bool waitExit(int ms = 15000) {
    // Polls the state and does not block, so the scripted server can still answer the probe during
    // the wait.
    return waitUntil([this] { return probe_.state() == QProcess::NotRunning; }, ms);
  }

  devserver::HttpStandIn stand_;
  QTemporaryDir home_;
  QString runtime_;
  QString socketPath_;
  QProcess probe_;
  QByteArray out_;
};

TEST_F(Probe, LinksGetsTheTokenAndKeepsItOutOfSight) {
  ScriptedClient client(socketPath_);
  ASSERT_TRUE(client.listening());
  startProbe({QStringLiteral("/tokenuserid:1001")}, kKey);
  ASSERT_TRUE(waitOut("linked\n"));
  // The token reached the service in the category request, and nowhere else.
  ASSERT_TRUE(waitUntil([this] { return !stand_.queries("/live/index/channelLabels").empty(); }));
  const auto query = stand_.queries("/live/index/channelLabels").front();
  EXPECT_EQ(query.find("token")->second, kToken.toStdString());
  EXPECT_EQ(query.find("token_userid")->second, "1001");
  // Both files are read while the probe still runs, since its /proc entry goes away with it.
  EXPECT_FALSE(procFile(probe_, "cmdline").contains(kToken));
  EXPECT_FALSE(procFile(probe_, "environ").contains(kToken));
  ASSERT_TRUE(waitOut("hallSubClass 2 热门,音乐\n"));

  // Two commands in one write. They are handled in order, so once the colour line is printed,
  // "openHall" must be in out_ already.
  client.send("OpenHall\nbgcolor:#abcdef\n");
  ASSERT_TRUE(waitOut("changeSkinColor #abcdef\n"));
  EXPECT_TRUE(out_.contains("openHall\n"));
  // A "send" line on the probe's standard input goes to the client without that word.
  probe_.write("send openchannelid:801\n");
  ASSERT_TRUE(client.waitReceived("openchannelid:801\n"));
  // getskin is sent after a delay and may fall on either side of the message above, so it is
  // searched for without regard to order.
  ASSERT_TRUE(client.waitReceived("getskin\n"));

  client.closeHall();
  ASSERT_TRUE(waitExit(2000));
  EXPECT_EQ(probe_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(probe_.exitCode(), 0);
  EXPECT_FALSE(out_.contains(kToken));
  EXPECT_FALSE(probe_.readAllStandardError().contains(kToken));
}

TEST_F(Probe, AWrongKeyIsClosedWithoutATokenAndEndsWithThree) {
  ScriptedClient client(socketPath_);
  ASSERT_TRUE(client.listening());
  startProbe({QStringLiteral("/tokenuserid:1001")}, "not-the-key");
  ASSERT_TRUE(waitExit());
  EXPECT_EQ(probe_.exitCode(), 3);
  EXPECT_FALSE(out_.contains("linked"));
  // Without a token the probe must not have asked the HTTP service for anything.
  EXPECT_TRUE(stand_.requests().empty());
}

TEST_F(Probe, BadStartsEndWithTwoAndALine) {
  const QStringList cases[] = {
      {},
      {QStringLiteral("/tokenuserid:1001"), QStringLiteral("/token:abc")},
      {QStringLiteral("/tokenuserid:abc")},
  };
  for (const QStringList& arguments : cases) {
    QProcess probe;
    probe.start(QStringLiteral(HARBEL_PROBE_PATH), arguments);
    // A blocking wait will do here, as no server in this process has to answer these probes.
    ASSERT_TRUE(probe.waitForFinished(15000));
    EXPECT_EQ(probe.exitCode(), 2) << arguments.join(QLatin1Char(' '));
    EXPECT_TRUE(probe.readAllStandardError().startsWith("harbel-probe: ")) << arguments.join(QLatin1Char(' '));
  }
}

TEST_F(Probe, NoServerEndsWithThreeAfterTheRetries) {
  startProbe({QStringLiteral("/tokenuserid:1001")}, kKey);
  // Nobody listens on the socket path, so the limit has to cover the whole time the probe spends
  // retrying.
  ASSERT_TRUE(waitExit(30000));
  EXPECT_EQ(probe_.exitCode(), 3);
}

}  // namespace
