// The hall link seen from hall programs of the test's own: where the socket lives, who is let
// in, the order of what the hall is sent, how texts are cut, and what happens when the hall goes.
#include "dorvant/agents/process_agent.h"
#include "hall_link/hall_link.h"
#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr quint64 kUser = 4294967297ull;  // beyond 32 bits
const QString kToken = QStringLiteral("secret-token");

// A hall program of the test's: connects, may send the key, collects the lines it is sent.
class Hall {
 public:
  explicit Hall(const QString& path) {
    QObject::connect(&socket_, &QLocalSocket::readyRead, [this] { reader_.feed(socket_.readAll(), lines_); });
    socket_.connectToServer(path);
  }
  bool connected() { return socket_.waitForConnected(10000); }
  void send(const QByteArray& bytes) {
    socket_.write(bytes);
    socket_.flush();
  }
  bool waitForLines(int count) {
    return waitUntil([&] { return lines_.size() >= count; });
  }
  bool waitForClose() {
    return waitUntil([&] { return socket_.state() == QLocalSocket::UnconnectedState; });
  }
  QStringList lines() const { return lines_; }
  void close() { socket_.disconnectFromServer(); }

 private:
  QLocalSocket socket_;
  hall_link::LineReader reader_;
  QStringList lines_;
};

class HallLink : public testing::Test {
 protected:
  HallLink() {
    testApp();
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    EXPECT_TRUE(agent_.init(kUser, kToken));
    key_ = agent_.hallEnvironment().value(QLatin1String(hall_link::kKeyEnv)).toUtf8();
  }

  QTemporaryDir runtime_;
  ProcessAgent agent_{QThread::currentThread()};
  QByteArray key_;
  SignalRecorder<QString> fromHall_{&agent_, &ProcessAgent::sig_dataFromHall};
};

SkinData skin(const QString& picture, const QString& colour) {
  SkinData data;
  data.backgroundPicture = picture;
  data.backgroundColor = colour;
  return data;
}

TEST_F(HallLink, TheSocketIsPrivateAndNamedWithoutTheToken) {
  const QString path = agent_.socketPath();
  EXPECT_EQ(QFileInfo(path).absolutePath(), runtime_.path() + "/vy");
  EXPECT_FALSE(path.contains(kToken));
  EXPECT_TRUE(path.contains(QString::number(kUser)));
  EXPECT_TRUE(path.endsWith("-" + QString::number(QCoreApplication::applicationPid())));
  struct stat folder {};
  ASSERT_EQ(::stat(QFile::encodeName(runtime_.path() + "/vy").constData(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(agent_.hallEnvironment().value(QLatin1String(hall_link::kSocketPathEnv)), path);
  EXPECT_EQ(key_.size(), 64);
}

TEST_F(HallLink, SocketsLeftByEndedProcessesGoAndOthersStay) {
  const QDir folder(runtime_.path() + "/vy");
  const quint64 user = kUser + 1;
  const QString ended = folder.filePath(QString("hall-%1-999999999").arg(user));
  const QString living = folder.filePath(QString("hall-%1-1").arg(user));  // init, always running
  for (const QString& path : {ended, living}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ProcessAgent second(QThread::currentThread());
  ASSERT_TRUE(second.init(user, "other"));
  EXPECT_FALSE(QFile::exists(ended));
  EXPECT_TRUE(QFile::exists(living));
  EXPECT_TRUE(QFile::exists(second.socketPath()));
}

TEST_F(HallLink, WithoutARuntimeFolderTheSocketGoesUnderThePrivateRoot) {
  QTemporaryDir data;
  qunsetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  ProcessAgent second(QThread::currentThread());
  ASSERT_TRUE(second.init(kUser, kToken));
  EXPECT_TRUE(second.socketPath().startsWith(data.path())) << second.socketPath();
  struct stat folder {};
  ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(second.socketPath()).absolutePath()).constData(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(HallLink, TheHallGetsTheTokenFirstThenTheSkinBeforeAndAfterItConnects) {
  agent_.setHallSkin(skin("/skins/a.png", "#112233"));
  Hall hall(agent_.socketPath());
  ASSERT_TRUE(hall.connected());
  hall.send(key_ + "\n");
  ASSERT_TRUE(hall.waitForLines(3));
  agent_.setHallSkin(skin("/skins/b.png", "#445566"));
  agent_.sendMsgToHarbel("rebackHall:频道\n一");
  ASSERT_TRUE(hall.waitForLines(6));
  EXPECT_EQ(hall.lines(), (QStringList{"/token:" + kToken, "skinbgpath:/skins/a.png", "bgcolor:#112233",
                                       "skinbgpath:/skins/b.png", "bgcolor:#445566", "rebackHall:频道 一"}));
}

TEST_F(HallLink, TextsFromTheHallAreCutIntoLines) {
  Hall hall(agent_.socketPath());
  ASSERT_TRUE(hall.connected());
  hall.send(key_ + "\ngetskin\nopenchannelid:42\nOpenCur");
  ASSERT_TRUE(fromHall_.waitFor(2));
  hall.send("Show\n");
  ASSERT_TRUE(fromHall_.waitFor(3));
  EXPECT_EQ(std::get<0>(fromHall_.at(0)), "getskin");
  EXPECT_EQ(std::get<0>(fromHall_.at(1)), "openchannelid:42");
  EXPECT_EQ(std::get<0>(fromHall_.at(2)), "OpenCurShow");
}

TEST_F(HallLink, AConnectionWithoutTheKeyIsNeverCurrent) {
  const QByteArray wrong[] = {"not-the-key\ngetskin\n", "\n", QByteArray(hall_link::kMaxLineBytes + 10, 'k')};
  for (const QByteArray& bytes : wrong) {
    Hall stranger(agent_.socketPath());
    ASSERT_TRUE(stranger.connected());
    stranger.send(bytes);
    EXPECT_TRUE(stranger.waitForClose());
    agent_.sendMsgToHarbel("OpenHall");
    EXPECT_TRUE(stranger.lines().isEmpty());
  }
  EXPECT_EQ(fromHall_.count(), 0u);

  // The real hall, admitted after them, is unaffected.
  Hall hall(agent_.socketPath());
  ASSERT_TRUE(hall.connected());
  hall.send(key_ + "\n");
  ASSERT_TRUE(hall.waitForLines(1));
  EXPECT_EQ(hall.lines().first(), "/token:" + kToken);
}

TEST_F(HallLink, AfterTheHallLeavesTextsDropAndTheNextHallGetsTheSkin) {
  {
    Hall hall(agent_.socketPath());
    ASSERT_TRUE(hall.connected());
    hall.send(key_ + "\n");
    ASSERT_TRUE(hall.waitForLines(1));
    hall.close();
  }
  agent_.sendMsgToHarbel("OpenHall");  // nobody to hear it
  agent_.setHallSkin(skin("/skins/c.png", "#778899"));
  agent_.updateToken("new-token");

  Hall next(agent_.socketPath());
  ASSERT_TRUE(next.connected());
  next.send(key_ + "\n");
  ASSERT_TRUE(next.waitForLines(3));
  EXPECT_EQ(next.lines(), (QStringList{"/token:new-token", "skinbgpath:/skins/c.png", "bgcolor:#778899"}));
}

TEST_F(HallLink, AHallThatStopsReadingIsDisconnectedInsteadOfWaitedFor) {
  // A hall of raw calls that shows the key and then reads nothing.
  const QByteArray native = QFile::encodeName(agent_.socketPath());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const QByteArray line = key_ + "\n";
  ASSERT_EQ(::send(fd, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL), line.size());

  const QString text(60000, QLatin1Char('x'));
  const qint64 texts = 2 * ProcessAgent::kMaxUnreadBytes / text.size();
  for (qint64 i = 0; i < texts; ++i) {
    agent_.sendMsgToHarbel(text);  // never waits, however full the hall's side is
    QCoreApplication::processEvents();
  }
  // What was written reaches the hall, and then the end: the agent let it go.
  char buffer[65536];
  bool closed = false;
  ASSERT_TRUE(waitUntil([&] {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    closed = got == 0;
    return closed;
  }));
  ::close(fd);
}

TEST_F(HallLink, AnotherUsersProcessIsRefusedEvenWithTheKey) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  // Let the other user reach the socket, so only the peer check stands in its way.
  const QString path = agent_.socketPath();
  ASSERT_EQ(::chmod(QFile::encodeName(runtime_.path()).constData(), 0711), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(runtime_.path() + "/vy").constData(), 0711), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);

  const QByteArray native = QFile::encodeName(path);
  const QByteArray line = key_ + "\n";
  const pid_t child = ::fork();
  if (child == 0) {
    // Another user: connect, show the key, and report whether anything came back.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(3);
    ::send(fd, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL);
    char byte = 0;
    ::_exit(::recv(fd, &byte, 1, 0) > 0 ? 1 : 0);  // 0: closed without a word
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_TRUE(waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(fromHall_.count(), 0u);
}

}  // namespace
