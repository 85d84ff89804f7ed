// The hall link seen from hall programs of the test's own (the test process stands for the hall
// program the client started): where the socket lives, who is let in and for how long others
// may wait, the order of what the hall is sent, how texts are cut, what happens when the hall
// goes, and that neither a flood of connections nor the end of the program leaves the link
// broken or its file behind.
#include "dorvant/agents/process_agent.h"
#include "gearbin/logger.h"
#include "hall_link/hall_link.h"
#include "hall_listener.h"
#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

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
  bool isOpen() const { return socket_.state() == QLocalSocket::ConnectedState; }
  void close() { socket_.disconnectFromServer(); }

 private:
  QLocalSocket socket_;
  hall_link::LineReader reader_;
  QStringList lines_;
};

// A socket of raw calls connected to path, for what a Qt socket cannot do (connect from another
// process, use up the descriptors); -1 when no socket can be made. A flood's connections do not
// wait for the link to accept them (nor are they all accepted).
int rawConnection(const QString& path, bool flood = false) {
  const QByteArray native = QFile::encodeName(path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (flood ? SOCK_NONBLOCK : 0), 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
  ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  return fd;
}

// A process forked from this one (as user `uid` when given) connects and sends `line`; true
// when the link closed on it without a byte.
bool anotherProcessIsClosedOnWithoutAWord(const QString& path, const QByteArray& line, int uid = -1) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (uid >= 0 && (::setgid(static_cast<gid_t>(uid)) != 0 || ::setuid(static_cast<uid_t>(uid)) != 0)) ::_exit(2);
    const int fd = rawConnection(path);
    if (fd < 0) ::_exit(3);
    ::send(fd, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL);
    char byte = 0;
    ::_exit(::recv(fd, &byte, 1, 0) > 0 ? 1 : 0);
  }
  if (child < 0) return false;
  int status = 0;
  if (!waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; })) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class HallLink : public testing::Test {
 protected:
  HallLink() {
    testApp();
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    EXPECT_TRUE(agent_.init(kUser, kToken));
    key_ = startHall();
  }

  // As the client starts a hall program, this process being the program; returns its key.
  QByteArray startHall() {
    const QByteArray key = agent_.newHallEnvironment().value(QLatin1String(hall_link::kKeyEnv)).toUtf8();
    agent_.setHallProcess(QCoreApplication::applicationPid());
    return key;
  }

  QTemporaryDir runtime_;
  ProcessAgent agent_{QThread::currentThread()};
  QByteArray key_;
  SignalRecorder<QString> fromHall_{&agent_, &ProcessAgent::sig_dataFromHall};
};

SkinData skin(const QString& picture, const QString& colour) {
  SkinData data;
  data.setBigSkinPath(picture);
  data.setBgColorName(colour);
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
  EXPECT_EQ(agent_.newHallEnvironment().value(QLatin1String(hall_link::kSocketPathEnv)), path);
  EXPECT_EQ(key_.size(), 64);
}

TEST_F(HallLink, ALinkInPlaceOfTheRuntimeFolderIsRefusedNotFollowed) {
  QTemporaryDir runtime;
  QTemporaryDir elsewhere;  // a folder of the same user, open to others
  QTemporaryDir data;
  ASSERT_TRUE(QFile::setPermissions(
      elsewhere.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
  ASSERT_TRUE(QFile::link(elsewhere.path(), runtime.path() + "/vy"));
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  ProcessAgent second(QThread::currentThread());
  ASSERT_TRUE(second.init(kUser, kToken));
  EXPECT_TRUE(second.socketPath().startsWith(data.path())) << second.socketPath();
  EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
  struct stat target {};
  ASSERT_EQ(::stat(QFile::encodeName(elsewhere.path()).constData(), &target), 0);
  EXPECT_EQ(target.st_mode & 0777, 0705u);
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

  // The next hall is a program started again, with a key of its own.
  const QByteArray key = startHall();
  Hall next(agent_.socketPath());
  ASSERT_TRUE(next.connected());
  next.send(key + "\n");
  ASSERT_TRUE(next.waitForLines(3));
  EXPECT_EQ(next.lines(), (QStringList{"/token:new-token", "skinbgpath:/skins/c.png", "bgcolor:#778899"}));
}

// Another user signs in in the same process: the hall of the one before is closed on, its socket
// and token go, and the next user's hall listens under his id and gets his token alone.
TEST_F(HallLink, AnEndedHallIsClosedOnAndTheNextUsersHallHasASocketAndATokenOfItsOwn) {
  Hall hall(agent_.socketPath());
  ASSERT_TRUE(hall.connected());
  hall.send(key_ + "\n");
  ASSERT_TRUE(hall.waitForLines(1));
  const QString before = agent_.socketPath();

  agent_.endHall();
  EXPECT_TRUE(hall.waitForClose());
  EXPECT_TRUE(agent_.socketPath().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(before));

  constexpr quint64 kNextUser = 4294967298ull;
  ASSERT_TRUE(agent_.init(kNextUser, QStringLiteral("next-token")));
  EXPECT_TRUE(QFileInfo(agent_.socketPath()).fileName().startsWith(QStringLiteral("hall-4294967298-")));
  const QByteArray key = startHall();
  Hall next(agent_.socketPath());
  ASSERT_TRUE(next.connected());
  next.send(key + "\n");
  ASSERT_TRUE(next.waitForLines(1));
  EXPECT_EQ(next.lines(), QStringList{"/token:next-token"});
  EXPECT_EQ(hall.lines(), QStringList{"/token:" + kToken});
}

TEST_F(HallLink, AHallThatStopsReadingIsDisconnectedInsteadOfWaitedFor) {
  // A hall of raw calls that shows the key and then reads nothing.
  const int fd = rawConnection(agent_.socketPath());
  ASSERT_GE(fd, 0);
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
  EXPECT_TRUE(anotherProcessIsClosedOnWithoutAWord(path, key_ + "\n", 65534));
  EXPECT_EQ(fromHall_.count(), 0u);
}

TEST_F(HallLink, TheKeyLetsInTheHallProcessOnceAndNoOtherConnection) {
  // Another process of our user that has the key is not the hall.
  EXPECT_TRUE(anotherProcessIsClosedOnWithoutAWord(agent_.socketPath(), key_ + "\n"));

  Hall hall(agent_.socketPath());
  ASSERT_TRUE(hall.connected());
  hall.send(key_ + "\n");
  ASSERT_TRUE(hall.waitForLines(1));
  // While the hall is linked, no second connection is, whatever it sends.
  Hall second(agent_.socketPath());
  ASSERT_TRUE(second.connected());
  second.send(key_ + "\n");
  EXPECT_TRUE(second.waitForClose());
  agent_.sendMsgToHarbel("OpenHall");
  ASSERT_TRUE(hall.waitForLines(2));
  EXPECT_EQ(hall.lines().last(), "OpenHall");
  EXPECT_TRUE(second.lines().isEmpty());

  // Once the hall has gone its key is worth nothing; a hall started again brings a new one.
  hall.close();
  Hall again(agent_.socketPath());
  ASSERT_TRUE(again.connected());
  again.send(key_ + "\n");
  EXPECT_TRUE(again.waitForClose());
  EXPECT_TRUE(again.lines().isEmpty());
  const QByteArray newKey = startHall();
  EXPECT_NE(newKey, key_);
  Hall restarted(agent_.socketPath());
  ASSERT_TRUE(restarted.connected());
  restarted.send(newKey + "\n");
  ASSERT_TRUE(restarted.waitForLines(1));
  EXPECT_EQ(restarted.lines().first(), "/token:" + kToken);
}

TEST_F(HallLink, ConnectionsThatShowNoKeyAreFewAndClosedInTime) {
  agent_.setKeyWait(3000);
  std::vector<std::unique_ptr<Hall>> silent;
  for (int i = 0; i < ProcessAgent::kMaxUnadmitted + 2; ++i) {
    silent.push_back(std::make_unique<Hall>(agent_.socketPath()));
    ASSERT_TRUE(silent.back()->connected());
  }
  // The oldest make room for newer ones at once; the rest wait out the key wait.
  EXPECT_TRUE(silent[0]->waitForClose());
  EXPECT_TRUE(silent[1]->waitForClose());
  for (std::size_t i = 2; i < silent.size(); ++i) EXPECT_TRUE(silent[i]->isOpen()) << i;
  for (std::size_t i = 2; i < silent.size(); ++i) EXPECT_TRUE(silent[i]->waitForClose()) << i;

  Hall hall(agent_.socketPath());
  ASSERT_TRUE(hall.connected());
  hall.send(key_ + "\n");
  ASSERT_TRUE(hall.waitForLines(1));
  EXPECT_EQ(hall.lines().first(), "/token:" + kToken);
}

TEST_F(HallLink, AFloodPastTheDescriptorLimitLeavesTheLinkListening) {
  // The sanitizer checks a call's dynamic type through a pipe the first time it meets the type;
  // with no descriptor left that check would fail as if the object were broken. What the
  // listener calls when an accept fails is met once before the flood.
  Logger::instance()->LogInfo(QStringLiteral("a flood of connections follows"));
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int open = QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
  struct rlimit low = saved;
  low.rlim_cur = static_cast<rlim_t>(open + 40);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);

  // Silent connections until no descriptor is left to this process, the link's side included.
  std::vector<int> flood;
  for (int fd = rawConnection(agent_.socketPath(), true); fd >= 0; fd = rawConnection(agent_.socketPath(), true)) {
    flood.push_back(fd);
    QCoreApplication::processEvents();
  }
  ASSERT_FALSE(flood.empty());
  // One more waits to be accepted while there is no descriptor to accept it with.
  ::close(flood.back());
  flood.back() = rawConnection(agent_.socketPath(), true);
  waitUntil([] { return false; }, 5 * HallListener::kAcceptPauseMs);
  EXPECT_TRUE(QFile::exists(agent_.socketPath()));

  for (int fd : flood) ::close(fd);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  Hall hall(agent_.socketPath());
  ASSERT_TRUE(hall.connected());
  hall.send(key_ + "\n");
  ASSERT_TRUE(hall.waitForLines(1));
  EXPECT_EQ(hall.lines().first(), "/token:" + kToken);
}

TEST_F(HallLink, TheSocketFileGoesWhenTheProgramQuits) {
  const QString path = agent_.socketPath();
  ASSERT_TRUE(QFile::exists(path));
  QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
  QCoreApplication::exec();
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
