// The hall's end of the link against a scripted client: a local server in the test process
// that checks the key, hands over the token and sends commands.
#include "harbel/local_socket_mgr.h"

#include "scripted_client.h"

#include <qt_test_support.h>

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace harbel {
namespace {

// Drives a LocalSocketMgr inside the test process against a scripted local server, and checks the
// exact bytes it sends, the signals it raises and the code it ends with. The fixture exports the
// socket path and key, makeLink() records signals in events_ and end codes in ended_, and linkUp()
// goes through the handshake as far as "linked". The environment has to be set before start(),
// which takes the variables out again. In these tests 0 is the end of a link that had its token, 3
// a link that never got one, and 2 a start that start() itself turns down.
const QString kUserArgument = QStringLiteral("/tokenuserid:1001");

class HallLink : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    ASSERT_TRUE(dir_.isValid());
    // start() answers 2 when this folder is 0755, as BadStartsEndWithTwoAndLeaveNoVariable shows,
    // so the mode is set outright.
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0700), 0);
    socketPath_ = dir_.filePath(QStringLiteral("hall.sock"));
    qputenv("VY_HALL_SOCKET", QFile::encodeName(socketPath_));
    qputenv("VY_HALL_KEY", "k3y-one-time");
  }

  // Connects the recorders before the caller runs start(), so that no early signal is missed. Text
  // signals are stored as "name|argument", which lets one list check both order and content.
  void makeLink(LinkTiming timing = LinkTiming()) {
    link_ = std::make_unique<LocalSocketMgr>(timing);
    QObject::connect(link_.get(), &LocalSocketMgr::sig_linkEnded,
                     [this](int code, const QString&) { ended_.push_back(code); });
    QObject::connect(link_.get(), &LocalSocketMgr::sig_openHall, [this] { events_ << QStringLiteral("openHall"); });
    QObject::connect(link_.get(), &LocalSocketMgr::sig_rebackHall,
                     [this](const QString& s) { events_ << QStringLiteral("rebackHall|") + s; });
    QObject::connect(link_.get(), &LocalSocketMgr::sig_rebackHallSetAnchor,
                     [this](const QString& s) { events_ << QStringLiteral("anchor|") + s; });
    QObject::connect(link_.get(), &LocalSocketMgr::sig_changeSkin,
                     [this](const QString& s) { events_ << QStringLiteral("skin|") + s; });
    QObject::connect(link_.get(), &LocalSocketMgr::sig_changeSkinColor,
                     [this](const QString& s) { events_ << QStringLiteral("color|") + s; });
    QObject::connect(link_.get(), &LocalSocketMgr::sig_linked, [this] { events_ << QStringLiteral("linked"); });
  }

  // Starts the link against the scripted client and hands over the token.
  void linkUp(const QByteArray& token = "tok-1") {
    ASSERT_TRUE(client_.listen(socketPath_));
    makeLink();
    ASSERT_EQ(link_->start({kUserArgument}), 0);
    ASSERT_TRUE(client_.waitForReceived("k3y-one-time\n"));
    client_.send("/token:" + token + "\n");
    ASSERT_TRUE(waitUntil([this] { return events_.contains(QStringLiteral("linked")); }));
    // Drops "linked", so a test sees just the events that follow the handshake.
    events_.clear();
  }

  bool waitEnded() {
    return waitUntil([this] { return !ended_.empty(); });
  }

  QTemporaryDir dir_;
  QString socketPath_;
  ScriptedClient client_;
  std::unique_ptr<LocalSocketMgr> link_;
  std::vector<int> ended_;
  QStringList events_;
};

TEST_F(HallLink, KeyFirstThenTokenThenGetskin) {
  ASSERT_TRUE(client_.listen(socketPath_));
  makeLink();
  ASSERT_EQ(link_->start({kUserArgument}), 0);
  // The variables are gone as soon as start() returns, before any connection is made, so a process
  // started later does not inherit the key.
  EXPECT_FALSE(qEnvironmentVariableIsSet("VY_HALL_SOCKET"));
  EXPECT_FALSE(qEnvironmentVariableIsSet("VY_HALL_KEY"));
  ASSERT_TRUE(client_.waitForReceived("\n"));
  // The whole buffer is compared, not searched: anything sent besides the key before the token
  // would fail here.
  EXPECT_EQ(client_.received(), QByteArray("k3y-one-time\n"));
  link_->sendMsg(QStringLiteral("openchannelid:5"));  // not linked yet: dropped

  QElapsedTimer sinceToken;
  // The token holds a space and the characters &, = and #, which mean something in a URL. It must
  // be taken as it stands up to the newline and encoded only when it goes into a query.
  client_.send("/token:a&b=c#d e\n");
  sinceToken.start();
  ASSERT_TRUE(client_.waitForReceived("getskin\n"));
  const qint64 elapsed = sinceToken.elapsed();
  // getskin follows the token after a delay. The clock starts after the send, so it may read
  // slightly less than the real delay; the bounds leave room for that and for a busy machine.
  EXPECT_GE(elapsed, 700);
  EXPECT_LE(elapsed, 2000);
  EXPECT_EQ(client_.received(), QByteArray("k3y-one-time\ngetskin\n"));
  EXPECT_EQ(events_, QStringList{QStringLiteral("linked")});
  EXPECT_EQ(link_->getUserId(), QStringLiteral("1001"));
  EXPECT_EQ(link_->getToken(), QStringLiteral("a&b=c#d e"));
  // The page already has a query, so the link's values must be joined with "&" and not with a
  // second "?".
  QString page = QStringLiteral("http://h/p?x=1");
  link_->tokenQueryString(page);
  EXPECT_EQ(page, QStringLiteral("http://h/p?x=1&token_userid=1001&token=a%26b%3Dc%23d%20e&device=6&version=1"));
}

TEST_F(HallLink, ReceiveTable) {
  linkUp();
  client_.send("OpenHall\nrebackHall:Room 1\n");
  // The command is cut in the middle of its word and finished by the next send, so the link has to
  // keep an incomplete line until its newline comes.
  client_.send("skinbgp");
  ASSERT_TRUE(waitUntil([this] { return events_.size() == 2; }));
  // Commands match exactly: "OpenHall " with a trailing space raises nothing. A command name
  // inside an argument stays part of that argument, so the rebackHall line gives one event and not
  // two.
  client_.send("ath:/skins/a.png\nOpenHall \nrebackHall:x rebackHallSetAnchor:1\nrebackHallSetAnchor:0\n");
  client_.send("bgcolor:#102030\nunknown\n/token:\n");
  // The empty token is the last line sent, so once getToken() is empty every line before it has
  // been handled. Six events then means that "unknown" raised none.
  ASSERT_TRUE(waitUntil([this] { return events_.size() == 6 && link_->getToken().isEmpty(); }));
  EXPECT_EQ(events_,
            (QStringList{QStringLiteral("openHall"), QStringLiteral("rebackHall|Room 1"),
                         QStringLiteral("skin|/skins/a.png"), QStringLiteral("rebackHall|x rebackHallSetAnchor:1"),
                         QStringLiteral("anchor|0"), QStringLiteral("color|#102030")}));
}

TEST_F(HallLink, MessagesGoOutAsOneLineEach) {
  linkUp();
  // A newline inside a message goes out as a space, otherwise the client would read one message as
  // two commands.
  link_->sendMsg(QStringLiteral("openchannelid:5\nCloseCurShow"));
  link_->sendMsg(QStringLiteral("openchannelid:7"));
  link_->sendMsg(QStringLiteral("OpenCurShow"));
  ASSERT_TRUE(client_.waitForReceived("OpenCurShow\n"));
  // No getskin is expected yet: these messages go out at once, well within the delay that follows
  // the token.
  EXPECT_EQ(client_.received(),
            QByteArray("k3y-one-time\nopenchannelid:5 CloseCurShow\nopenchannelid:7\nOpenCurShow\n"));
}

TEST_F(HallLink, LinkDownAfterTheTokenEndsWithZeroPromptly) {
  linkUp();
  client_.closeHall();
  ASSERT_TRUE(waitUntil([this] { return !ended_.empty(); }, 2000));
  EXPECT_EQ(ended_, std::vector<int>{0});
  EXPECT_EQ(link_->state(), LocalSocketMgr::State::Ended);
}

TEST_F(HallLink, AnOverlongLineClosesTheLink) {
  linkUp();
  // The line is 8 + 65536 characters long and properly ended, yet it must close the link and raise
  // no colour event. The code is still 0 because the token had arrived.
  client_.send("bgcolor:" + QByteArray(64 * 1024, 'x') + "\n");
  ASSERT_TRUE(waitEnded());
  EXPECT_EQ(ended_, std::vector<int>{0});
  EXPECT_TRUE(events_.isEmpty());
}

TEST_F(HallLink, ClosedBeforeTheTokenMeansTheKeyWasRefused) {
  ASSERT_TRUE(client_.listen(socketPath_));
  makeLink();
  ASSERT_EQ(link_->start({kUserArgument}), 0);
  ASSERT_TRUE(client_.waitForReceived("\n"));
  client_.closeHall();
  ASSERT_TRUE(waitEnded());
  EXPECT_EQ(ended_, std::vector<int>{3});
}

TEST_F(HallLink, NoTokenWithinTheWindowEndsWithThree) {
  ASSERT_TRUE(client_.listen(socketPath_));
  // The server accepts the link and reads the key but stays silent. The first value is cut to 300
  // so that the wait for the token is short.
  makeLink({300, 50, 800});
  ASSERT_EQ(link_->start({kUserArgument}), 0);
  ASSERT_TRUE(waitEnded());
  EXPECT_EQ(ended_, std::vector<int>{3});
}

TEST_F(HallLink, RetriesUntilTheServerAppearsThenGivesUpWithThree) {
  makeLink({20000, 50, 800});
  ASSERT_EQ(link_->start({kUserArgument}), 0);
  // A missing server is no start error: start() returned 0 and the link goes on trying.
  EXPECT_EQ(link_->state(), LocalSocketMgr::State::Connecting);
  // The server appears 300 ms late, far inside the 20000 given above, so a later attempt must
  // reach it and still send the key.
  QTimer::singleShot(300, [this] { client_.listen(socketPath_); });
  ASSERT_TRUE(client_.waitForReceived("k3y-one-time\n"));
  EXPECT_TRUE(ended_.empty());

  LocalSocketMgr lonely({400, 50, 800});
  std::vector<int> codes;
  QObject::connect(&lonely, &LocalSocketMgr::sig_linkEnded,
                   [&codes](int code, const QString&) { codes.push_back(code); });
  // The first link's start() removed both variables, so they are set again, now with a path where
  // nobody listens.
  qputenv("VY_HALL_SOCKET", QFile::encodeName(dir_.filePath(QStringLiteral("nobody.sock"))));
  qputenv("VY_HALL_KEY", "k");
  QElapsedTimer elapsed;
  elapsed.start();
  ASSERT_EQ(lonely.start({kUserArgument}), 0);
  ASSERT_TRUE(waitUntil([&codes] { return !codes.empty(); }));
  EXPECT_EQ(codes, std::vector<int>{3});
  // Ending at the first failed attempt would take almost no time; 300 ms, a little under the 400
  // configured, shows that the link kept trying.
  EXPECT_GE(elapsed.elapsed(), 300);
}

TEST_F(HallLink, BadStartsEndWithTwoAndLeaveNoVariable) {
  struct Case {
    QStringList arguments;
    bool folderOpen;
    bool withKey;
  };
  // In order: a token on the command line, a user id that is not a plain number, a folder open to
  // others, and no key.
  const Case cases[] = {
      {{kUserArgument, QStringLiteral("/token:x")}, false, true},
      {{QStringLiteral("/tokenuserid:1/../2")}, false, true},
      {{kUserArgument}, true, true},
      {{kUserArgument}, false, false},
  };
  for (const Case& c : cases) {
    qputenv("VY_HALL_SOCKET", QFile::encodeName(socketPath_));
    // Nothing has to be unset for the case without a key, because the start() of the case before
    // it already removed the variable.
    if (c.withKey) qputenv("VY_HALL_KEY", "k");
    ::chmod(QFile::encodeName(dir_.path()).constData(), c.folderOpen ? 0755 : 0700);
    LocalSocketMgr link;
    EXPECT_EQ(link.start(c.arguments), 2) << c.arguments.join(QLatin1Char(' '));
    EXPECT_FALSE(link.startError().isEmpty());
    EXPECT_FALSE(qEnvironmentVariableIsSet("VY_HALL_SOCKET"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("VY_HALL_KEY"));
  }
}

// A server listening as another user, in a forked child that drops root before listen().
TEST_F(HallLink, AServerOfAnotherUserIsRefused) {
  // Changing to another user id in the child needs root, so the test is skipped for an ordinary
  // user.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a server as another user";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(socketPath_);
  // Strictly less, so at least one zero byte of the cleared structure remains behind the path and
  // ends it.
  ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  // Bound before the fork, while still root: the other user could not create a socket in a 0700
  // folder that is not its own.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed first, since after setuid() the process no longer has the right to do
    // it. _exit() leaves without running the copied test program's cleanup.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::listen(fd, 4) != 0) ::_exit(1);
    // The child has to stay alive to keep the socket listening; the parent kills it at the end.
    for (;;) ::pause();
  }
  ::close(fd);
  makeLink();
  // The listener exists once the child has called listen(); until then the hall retries.
  ASSERT_EQ(link_->start({kUserArgument}), 0);
  ASSERT_TRUE(waitEnded());
  EXPECT_EQ(ended_, std::vector<int>{3});
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

}  // namespace
}  // namespace harbel
