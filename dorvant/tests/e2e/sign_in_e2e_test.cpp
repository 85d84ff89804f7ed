// The login road end to end over loopback: the agents of the facade against the stand-in
// signalling servers and HTTP API in this process, the hall stand-in program and a second
// client (the agent driver) as processes of their own.
#include "client_home.h"
#include "commands/command_table.h"
#include "directory_profiles.h"
#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/process_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "gearbin/file_path_mgr.h"
#include "hall_link/hall_link.h"
#include "http_stand_in.h"
#include "qt_test_support.h"
#include "signalling/signalling_stand_in.h"
#include "transport_harness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Two literals in the hall program test, "login 0 10001 " and "/tokenuserid:10001", spell this id
// out, so they have to change with it.
constexpr quint64 kAlice = 10001;
// This is 2^32 + 1. Cut to 32 bits anywhere on its way it would read 1, and the comparisons with
// the answer and the record would fail.
constexpr quint64 kAliceNumber = 4294967297ull;  // beyond 32 bits
const char kAlicePassword[] = "alice123";
// The directory holds this as Alice's password digest. It belongs to kAlicePassword: change one
// without the other and the sign-ins meant to succeed are refused.
const char kAliceDigest[] = "7abdccbea8473767e91378e37850d296";
constexpr uint32_t kRequestTimeoutMs = 10001;

class SignIn : public testing::Test {
 protected:
  SignIn() {
    testApp();
    client_home::liveIn(home_, VY_HALL_STANDIN);
    hallRecord_ = QDir(home_.path()).filePath("hall.txt");
    // Child processes inherit the environment, so this has to be set before a sign-in starts the
    // hall.
    qputenv("VY_HALL_STANDIN_RECORD", hallRecord_.toUtf8());

    vytest::DriveAgentsByHand();
    devserver::UserProfile alice;
    alice.user_id = kAlice;
    alice.vy_number = kAliceNumber;
    alice.account = "alice";
    alice.password_digest = kAliceDigest;
    alice.nick_name = "Alice";
    // The user is in the directory before the service starts, so no sign-in can arrive ahead of
    // her.
    service_.directory().AddUser(alice);
    service_.Start();
    devserver::ServeDirectoryCards(http_, service_.directory());
    // Level 5 here and the 2 hearts sent, set below, give the heart count the first test expects:
    // 5 + 3 - 2 = 6.
    devserver::SetCardMember(service_.directory(), kAlice, "userLevel", "5");
    EXPECT_GT(http_.start(), 0);
    // The login address carries the port of the running signalling server, so this comes after
    // service_.Start().
    http_.setLoginAddress(devserver::SignallingServer::kHost, service_.tas().port());
    serveApiFrom(http_);

    // Connects only now that the API address is in place. VyClient is one instance per process,
    // which is why the tests needing a second client run it as a process of its own.
    VyClient::instance()->initConnect();
    login_ = VyClient::instance()->getLoginAgent();
    users_ = VyClient::instance()->getUserInfoAgent();
    VyClient::instance()->getRoomAgent()->setSentHeart(2);
  }

  ~SignIn() override { http_.stop(); }

  // Reads the whole record afresh on each call. A file that is not there yet gives an empty list,
  // so callers can poll before the hall has started.
  QStringList hallLines() {
    QFile file(hallRecord_);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  // The match is on a whole line, so a line still being written does not count until it is
  // complete. Gives false when the wait runs out.
  bool hallHeard(const QString& line) {
    return waitUntil([&] { return hallLines().contains(line); });
  }

  // The recorder exists before the request goes out, so the answer cannot be missed, and last() is
  // read only once an answer came. It waits for the login answer alone: a test that needs the hall
  // or the own card waits for those itself.
  bool signsInAsAlice() {
    SignalRecorder answers(login_, &LoginAgent::sig_loginResponse);
    emit login_->getLogIp("alice", kAlicePassword, 0);
    return answers.waitFor() && std::get<0>(answers.last()).nResult == 0;
  }

  // A copy as of this call. After anything that may change the record, call it again rather than
  // keep the old copy.
  SHOW_USER_INFO currentUser() {
    SHOW_USER_INFO user;
    users_->getCurrentUserInfo(user);
    return user;
  }

  // What a failed sign-in must leave: no session of any kind.
  void expectNoSession() {
    // Use this only in a test where no sign-in has succeeded yet: the hall's record and the list
    // of HTTP requests cover the whole test, so an earlier success would fail the checks below.
    const SHOW_USER_INFO user = currentUser();
    EXPECT_EQ(user.userId, 0u);
    EXPECT_TRUE(user.token.isEmpty());
    EXPECT_EQ(users_->getCurrentUserId(), 0u);
    EXPECT_FALSE(QFile::exists(hallRecord_));
    EXPECT_TRUE(VyClient::instance()->getProcessAgent()->socketPath().isEmpty());
    EXPECT_FALSE(QDir(QDir(home_.path()).filePath("XDG_DATA_HOME/vy/") + QString::number(kAlice)).exists());
    for (const std::string& request : http_.requests()) EXPECT_EQ(request.find("token="), std::string::npos) << request;
  }

  QTemporaryDir home_;
  QString hallRecord_;
  devserver::SignallingStandIn service_;
  devserver::HttpStandIn http_;
  // Both agents are fetched from VyClient in the constructor and are not deleted here.
  LoginAgent* login_ = nullptr;
  UserInfoAgent* users_ = nullptr;
};

// All three recorders are connected before the sign-in is sent, because the transfer server's
// answer and the own card arrive by themselves, without a further request from the test.
TEST_F(SignIn, ASignInSetsUpTheSessionAndStartsTheHallWithoutTheToken) {
  SignalRecorder answers(login_, &LoginAgent::sig_loginResponse);
  SignalRecorder mtsAnswers(login_, &LoginAgent::sig_RecvMsg_LoginMtsResponse);
  SignalRecorder ownCards(users_, &UserInfoAgent::sig_onGetSelfVcard);
  emit login_->getLogIp("alice", kAlicePassword, 0);

  ASSERT_TRUE(answers.waitFor());
  const LoginResponseData answer = std::get<0>(answers.last());
  ASSERT_EQ(answer.nResult, 0) << answer.strResultMsg;
  EXPECT_EQ(answer.nVyNum, kAliceNumber);
  ASSERT_TRUE(mtsAnswers.waitFor());
  EXPECT_EQ(std::get<0>(mtsAnswers.last()).nResult, 0);

  const SHOW_USER_INFO user = currentUser();
  EXPECT_EQ(user.userId, kAlice);
  EXPECT_EQ(user.vyNum, kAliceNumber);
  EXPECT_FALSE(user.token.isEmpty());
  EXPECT_EQ(user.token, answer.strToken);
  EXPECT_EQ(users_->getCurrentUserId(), kAlice);

  // The user's folders, owner-only.
  struct stat folder {};
  ASSERT_EQ(::stat(QFile::encodeName(FilePathMgr::instance()->getUserPath()).constData(), &folder), 0);
  // The mask keeps the nine permission bits; 0700 leaves group and others with none.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  // The own card merged: hearts are the level, plus 3, less those sent.
  ASSERT_TRUE(ownCards.waitFor());
  EXPECT_EQ(std::get<0>(ownCards.last()).heartCount, 6);
  EXPECT_EQ(currentUser().heartCount, 6);
  // The card is merged into the record that already holds the session, and the merge must not wipe
  // the token.
  EXPECT_EQ(currentUser().token, answer.strToken);
  const std::string tokenQuery = "token=" + answer.strToken.toStdString();
  // Path and token must occur in the same request, so both are tested within one turn of the loop.
  // A token in some other request does not count.
  bool cardAskedWithToken = false;
  for (const std::string& request : http_.requests())
    cardAskedWithToken |=
        request.find("/live/user/info") != std::string::npos && request.find(tokenQuery) != std::string::npos;
  EXPECT_TRUE(cardAskedWithToken);

  // The hall: the token first, and never where other processes can read it.
  ASSERT_TRUE(hallHeard("text /token:" + answer.strToken));
  const QStringList lines = hallLines();
  // The filter keeps the order of the file, so first() is the earliest text the hall received.
  EXPECT_EQ(lines.filter("text ").first(), "text /token:" + answer.strToken);
  EXPECT_TRUE(lines.contains("arg /tokenuserid:" + QString::number(kAlice)));
  // A line such as "pid 1234" loses its first four characters and leaves "1234".
  const QString pid = lines.filter("pid ").value(0).mid(4);
  QFile cmdline("/proc/" + pid + "/cmdline");
  if (cmdline.open(QIODevice::ReadOnly)) {
    EXPECT_FALSE(cmdline.readAll().contains(answer.strToken.toUtf8()));
  }
  EXPECT_FALSE(VyClient::instance()->getProcessAgent()->socketPath().contains(answer.strToken));
  // The hall asks for the skin once connected.
  SignalRecorder fromHall(VyClient::instance()->getProcessAgent(), &ProcessAgent::sig_dataFromHall);
  ASSERT_TRUE(fromHall.waitFor());
  EXPECT_EQ(std::get<0>(fromHall.last()), "getskin");
}

// The token of the second session must reach the hall process that the first one started.
TEST_F(SignIn, ASecondSignInHandsTheHallTheNewTokenAndStartsNoOther) {
  SignalRecorder answers(login_, &LoginAgent::sig_loginResponse);
  emit login_->getLogIp("alice", kAlicePassword, 0);
  ASSERT_TRUE(answers.waitFor());
  ASSERT_EQ(std::get<0>(answers.last()).nResult, 0);
  ASSERT_TRUE(hallHeard("text /token:" + std::get<0>(answers.last()).strToken));

  // The first session ends (the client signs in again only once it has), then a new one begins.
  SignalRecorder kicks(login_, &LoginAgent::sig_KickUserOfflineUI);
  ASSERT_NE(service_.tas().Kick(kAlice, "127.0.0.1", 1), 0u);
  ASSERT_TRUE(kicks.waitFor());
  // Fixes the next token, so the hall's line and the record can be compared with a known value.
  service_.tas().IssueToken("second-token");
  emit login_->getLogIp("alice", kAlicePassword, 0);
  // The recorder counts from its creation and already holds the first answer, hence 2.
  ASSERT_TRUE(answers.waitFor(2));
  ASSERT_EQ(std::get<0>(answers.last()).nResult, 0) << std::get<0>(answers.last()).strResultMsg;
  EXPECT_TRUE(hallHeard("text /token:second-token"));
  // A hall writes its pid line when it starts, so a second process would have added a second one
  // to the same file.
  EXPECT_EQ(hallLines().filter("pid ").size(), 1);
  EXPECT_EQ(currentUser().token, "second-token");
}

TEST_F(SignIn, EveryFailedAttemptEndsInOneFailureAndLeavesNoSession) {
  const struct {
    const char* name;
    std::function<void(devserver::HttpStandIn&)> arrange;
    QString account;
    QString password;
    int result;
  } cases[] = {
      {"wrong password", [](devserver::HttpStandIn&) {}, "alice", "wrong", 2},
      {"lookup answers 500",
       [](devserver::HttpStandIn& http) {
         http.setFailure(devserver::Route::LoginAddress, devserver::Failure::ServerError);
       },
       "alice", kAlicePassword, kLoginLookupFailed},
      {"lookup answers no JSON",
       [](devserver::HttpStandIn& http) {
         http.setFailure(devserver::Route::LoginAddress, devserver::Failure::Malformed);
       },
       "alice", kAlicePassword, kLoginLookupFailed},
      {"account of 256 bytes", [](devserver::HttpStandIn&) {}, QString(256, 'a'), kAlicePassword, kLoginInputRefused},
  };
  // One recorder serves all the cases, so a surplus answer from an early case still shows in the
  // final count.
  SignalRecorder answers(login_, &LoginAgent::sig_loginResponse);
  std::size_t expected = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before arranged. Without it the 256-byte account would run against the
    // malformed lookup left by the third case.
    http_.setFailure(devserver::Route::LoginAddress, devserver::Failure::None);
    c.arrange(http_);
    emit login_->getLogIp(c.account, c.password, 0);
    ASSERT_TRUE(answers.waitFor(++expected));
    EXPECT_EQ(std::get<0>(answers.last()).nResult, c.result);
    expectNoSession();
  }
  // Nothing more arrives for any of them.
  waitUntil([] { return false; }, 300);
  // Four cases make expected 4. A second answer to any of them, even one arriving during the pause
  // above, makes the count larger.
  EXPECT_EQ(answers.count(), expected);
}

TEST_F(SignIn, ASwallowedSignInTimesOutOnTheClientsTick) {
  service_.tas().Swallow(vycmd::kLogin, true);
  SignalRecorder answers(login_, &LoginAgent::sig_loginResponse);
  emit login_->getLogIp("alice", kAlicePassword, 0);
  // The request must be on its way before time is advanced; otherwise the advance could pass
  // before there was anything to time out.
  ASSERT_TRUE(service_.tas().WaitFor([](const devserver::ReceivedFrame& r) { return r.frame.cmd == vycmd::kLogin; }));
  vytest::TransportRig::Advance(kRequestTimeoutMs);
  ASSERT_TRUE(answers.waitFor());
  EXPECT_EQ(std::get<0>(answers.last()).nResult, kRequestTimedOut);
  expectNoSession();
}

TEST_F(SignIn, TheSameAccountSigningInElsewhereKicksThisClient) {
  SignalRecorder answers(login_, &LoginAgent::sig_loginResponse);
  SignalRecorder kicks(login_, &LoginAgent::sig_KickUserOfflineUI);
  emit login_->getLogIp("alice", kAlicePassword, 0);
  ASSERT_TRUE(answers.waitFor());
  ASSERT_EQ(std::get<0>(answers.last()).nResult, 0);

  QProcess driver;
  driver.setProcessEnvironment(client_home::secondClientEnvironment(home_, "driver-"));
  // The driver signs in with Alice's number while this client used her account name. Both lead to
  // the same user, so the service ends the earlier session.
  driver.start(VY_AGENT_DRIVER, {"--http", QString::fromStdString(http_.baseUrl()), "--account",
                                 QString::number(kAliceNumber), "--password", kAlicePassword});
  ASSERT_TRUE(driver.waitForStarted());
  QByteArray said;
  const bool signedIn = waitUntil(
      [&] {
        // Output arrives in pieces, so it is collected across polls; "login 0 " may be split
        // between two reads.
        said += driver.readAllStandardOutput();
        return said.contains("login 0 ");
      },
      30000);
  ASSERT_TRUE(signedIn) << said.toStdString() << driver.readAllStandardError().right(2000).toStdString();

  ASSERT_TRUE(kicks.waitFor());
  EXPECT_EQ(std::get<0>(kicks.last()).nResult, 1);
  driver.write("quit\n");
  driver.closeWriteChannel();
  EXPECT_TRUE(driver.waitForFinished(10000));
}

}  // namespace

namespace {

// The id of the running process whose command line is `program` with `argument`, or 0.
qint64 runningProcess(const QString& program, const QByteArray& argument) {
  // Goes through /proc because the hall sought is a child of the driver, not of this test, so no
  // QProcess here knows its id.
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    // Some folders in /proc belong to no process, and a process may end between the listing and
    // this open. Both are passed over.
    if (!cmdline.open(QIODevice::ReadOnly)) continue;
    // The kernel ends each argument with a NUL, so a program with one argument splits into three
    // words, the last one empty.
    const QList<QByteArray> words = cmdline.readAll().split('\0');
    if (words.size() >= 2 && words[0] == QFile::encodeName(program) && words[1] == argument) return pid.toLongLong();
  }
  return 0;
}

bool processGone(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.readAll();
  // The program name stands in parentheses and may contain some itself, so the last one is sought.
  // In "77 (hall) Z 1" it is at index 8, and 8 + 2 is the state letter.
  return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";  // ended, not yet reaped
}

// The real hall program, started by a client that runs as a process of its own.
TEST_F(SignIn, TheClientStartsTheHallProgramWhichLinksAndAsksForTheSkin) {
  const QByteArray token = "hall-road-token-5e1c";
  service_.tas().IssueToken(token.toStdString());
  const QString base = QString::fromStdString(http_.baseUrl());
  const QString config = QDir(home_.path()).filePath("driver-XDG_CONFIG_HOME");
  // The temporary QSettings writes its file when it is destroyed at the end of this statement,
  // well before the driver starts.
  QSettings(config + "/vy/client.ini", QSettings::IniFormat).setValue("hallProgram", HARBEL_PROGRAM);
  QSettings servers(config + "/vy/servers.ini", QSettings::IniFormat);
  servers.setValue("roomPageBase", base);
  servers.setValue("liveApiBase", base + "/live");
  servers.setValue("imageBase", base + "/image");
  // This object lives until the end of the test, so its values are written out now for the driver
  // to read.
  servers.sync();

  QProcess driver;
  QProcessEnvironment environment = client_home::secondClientEnvironment(home_, "driver-");
  environment.insert("HOME", QDir(home_.path()).filePath("driver-home"));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  driver.setProcessEnvironment(environment);
  driver.start(VY_AGENT_DRIVER,
               {"--http", base, "--account", QString::number(kAliceNumber), "--password", kAlicePassword});
  ASSERT_TRUE(driver.waitForStarted());
  QByteArray said;
  const bool linked = waitUntil(
      [&] {
        said += driver.readAllStandardOutput();
        return said.contains("hall getskin\n");
      },
      90000);  // the hall is a web program: under a sanitizer on a busy machine it starts slowly
  ASSERT_TRUE(linked) << said.toStdString() << driver.readAllStandardError().right(2000).toStdString();
  EXPECT_TRUE(said.contains("login 0 10001 "));

  const qint64 hall = runningProcess(HARBEL_PROGRAM, "/tokenuserid:10001");
  ASSERT_NE(hall, 0);
  for (const char* file : {"cmdline", "environ"}) {
    QFile seen(QStringLiteral("/proc/%1/%2").arg(hall).arg(QLatin1String(file)));
    // An assertion, because a file that could not be read would otherwise pass as one without the
    // token.
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly)) << file;
    EXPECT_FALSE(seen.readAll().contains(token)) << file;
  }
  // The hall asked the service for its categories with the token.
  ASSERT_TRUE(waitUntil([&] { return !http_.queries("/live/index/channelLabels").empty(); }));
  EXPECT_EQ(http_.queries("/live/index/channelLabels").front().find("token")->second, token.toStdString());

  driver.write("quit\n");
  driver.closeWriteChannel();
  EXPECT_TRUE(driver.waitForFinished(10000));
  // The hall is not stopped by the test; it has to end by itself once its client has quit.
  EXPECT_TRUE(waitUntil([hall] { return processGone(hall); }, 10000));
}

// The hall stand-in started for a client that is already gone finds no link and ends, rather
// than outliving the test and holding its output open (which keeps ctest waiting for it).
TEST(HallStandIn, EndsWhenItsClientIsAlreadyGone) {
  QTemporaryDir home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(hall_link::kSocketPathEnv, home.filePath("gone"));
  environment.insert(hall_link::kKeyEnv, "key");
  environment.insert("VY_HALL_STANDIN_RECORD", home.filePath("hall.txt"));
  QProcess hall;
  hall.setProcessEnvironment(environment);
  hall.start(VY_HALL_STANDIN, {QLatin1String(hall_link::kUserIdArgument) + "10001"});
  ASSERT_TRUE(hall.waitForFinished(30000));
  EXPECT_EQ(hall.exitStatus(), QProcess::NormalExit);
  QFile record(home.filePath("hall.txt"));
  ASSERT_TRUE(record.open(QIODevice::ReadOnly));
  EXPECT_TRUE(record.readAll().endsWith("closed\n"));
}

TEST_F(SignIn, ARefusedEditGivesTheRecordTheServicesValuesBack) {
  SignalRecorder answers(login_, &LoginAgent::sig_loginResponse);
  SignalRecorder ownCards(users_, &UserInfoAgent::sig_onGetSelfVcard);
  SignalRecorder refused(users_, &UserInfoAgent::sig_onEditUserInfoFailed);
  emit login_->getLogIp("alice", kAlicePassword, 0);
  // The first card must be in before the edit, or the wait for a second card below could be met by
  // the sign-in's own.
  ASSERT_TRUE(answers.waitFor() && ownCards.waitFor());

  // Held until it has been seen applied at once, then refused.
  http_.setFailure(devserver::Route::ProfileEdit, devserver::Failure::Hang);
  users_->editSimpleUserInfo(kAlice, "Mallory", "new sign");
  // Checked with no wait after the call: the edit shows in the record while the service's answer
  // is still held back.
  EXPECT_EQ(currentUser().nickName, "Mallory");
  http_.releaseHung();
  ASSERT_TRUE(refused.waitFor());
  EXPECT_EQ(std::get<0>(refused.last()), kAlice);
  // The second card is the one read after the refusal; it puts "Alice" and the empty sign back
  // over the edited values.
  ASSERT_TRUE(ownCards.waitFor(2));
  EXPECT_EQ(currentUser().nickName, "Alice");
  EXPECT_EQ(currentUser().sign, "");

  // An edit the service takes stays, and the card read after it says the same.
  http_.setFailure(devserver::Route::ProfileEdit, devserver::Failure::None);
  // Starts from the full current record, so the edit carries the other fields unchanged.
  SHOW_USER_INFO edit = currentUser();
  edit.nickName = "Alicia";
  users_->editUserInfo(edit);
  ASSERT_TRUE(ownCards.waitFor(3));
  EXPECT_EQ(currentUser().nickName, "Alicia");
}

// A program in place of the hall program: a shell script whose body runs first and which then
// becomes the given program, keeping the process the client started.
QString hallWrapper(const QTemporaryDir& home, const QString& name, const QString& body, const QString& program) {
  // Call it before the sign-in that starts the hall. The exec keeps the process id, and "$@" hands
  // on the client's arguments. The program's path is put in single quotes, so it must not contain
  // one.
  const QString path = QDir(home.path()).filePath(name);
  QFile script(path);
  if (!script.open(QIODevice::WriteOnly)) return QString();
  script.write(("#!/bin/sh\n" + body + "\nexec '" + program + "' \"$@\"\n").toUtf8());
  script.close();
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QSettings(QSettings::IniFormat, QSettings::UserScope, "vy", "client").setValue("hallProgram", path);
  return path;
}

// Another program of the user that got hold of everything the hall started with (its wrapper
// kept the key, as /proc/<pid>/environ showed it before) is still not the hall.
TEST_F(SignIn, AProcessOfOurUserWithTheHallsKeyIsRefusedAndTheHallStaysLinked) {
  const QString leak = QDir(home_.path()).filePath("leaked-key");
  // printf '%s' adds no newline, so the file holds exactly the key.
  hallWrapper(home_, "hall.sh", "printf '%s' \"$VY_HALL_KEY\" > '" + leak + "'", VY_HALL_STANDIN);
  ASSERT_TRUE(signsInAsAlice());
  // The hall has its token, so it is linked before the other program tries; the wrapper wrote the
  // key file before becoming the hall.
  ASSERT_TRUE(hallHeard("text /token:" + currentUser().token));
  QFile leaked(leak);
  ASSERT_TRUE(leaked.open(QIODevice::ReadOnly));
  const QByteArray key = leaked.readAll();
  ASSERT_FALSE(key.isEmpty());

  QProcess intruder;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(hall_link::kSocketPathEnv, VyClient::instance()->getProcessAgent()->socketPath());
  environment.insert(hall_link::kKeyEnv, QString::fromLatin1(key));
  const QString intruderRecord = QDir(home_.path()).filePath("intruder.txt");
  environment.insert("VY_HALL_STANDIN_RECORD", intruderRecord);
  intruder.setProcessEnvironment(environment);
  intruder.start(VY_HALL_STANDIN, {QLatin1String(hall_link::kUserIdArgument) + QString::number(kAlice)});
  ASSERT_TRUE(intruder.waitForStarted());
  // Polls instead of blocking in waitForFinished, so the client in this process goes on handling
  // events meanwhile.
  ASSERT_TRUE(waitUntil([&] { return intruder.state() == QProcess::NotRunning; }, 30000));
  QFile heard(intruderRecord);
  ASSERT_TRUE(heard.open(QIODevice::ReadOnly));
  const QString intruderLines = QString::fromUtf8(heard.readAll());
  // It did reach the socket, so the missing text below means it was turned away, not that it never
  // got there.
  EXPECT_TRUE(intruderLines.contains("connected\n")) << intruderLines;
  EXPECT_FALSE(intruderLines.contains("text ")) << intruderLines;

  // The hall is still the one linked: it hears what the client says next.
  VyClient::instance()->getProcessAgent()->sendMsgToHarbel("OpenHall");
  EXPECT_TRUE(hallHeard("text OpenHall"));
  EXPECT_FALSE(hallLines().contains("closed"));
}

// A thousand connections that never show a key, from another program of the user, while the
// client may hold far fewer descriptors; then the real hall program starts and links.
TEST_F(SignIn, AFloodOfSilentConnectionsLeavesTheHallProgramItsLink) {
  // The wrapper sleeps until this file exists, which holds the hall back until the flood is in
  // place.
  const QString go = QDir(home_.path()).filePath("go");
  hallWrapper(home_, "gated-hall.sh", "while [ ! -e '" + go + "' ]; do sleep 0.05; done", HARBEL_PROGRAM);
  ASSERT_TRUE(signsInAsAlice());
  ProcessAgent* hall = VyClient::instance()->getProcessAgent();
  ASSERT_TRUE(waitUntil([&] { return !hall->socketPath().isEmpty(); }));

  constexpr int kFlood = 1000;
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int open = QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
  struct rlimit client = saved;
  // With 40 descriptors open the limit becomes 40 + 500 = 540, too few for a thousand connections.
  // The hard limit caps it, since a soft limit may not exceed that.
  client.rlim_cur = std::min<rlim_t>(saved.rlim_max, static_cast<rlim_t>(open + kFlood / 2));
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &client), 0);

  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  // Encoded before the fork. The child has only the forking thread, so it keeps to plain system
  // calls and leaves Qt alone.
  const QByteArray path = QFile::encodeName(hall->socketPath());
  const pid_t flooder = ::fork();
  if (flooder == 0) {
    struct rlimit many = saved;
    // The child inherited the lowered limit and needs room for a thousand sockets, so it raises
    // its own to 4000 or the hard limit.
    many.rlim_cur = std::min<rlim_t>(saved.rlim_max, 4 * kFlood);
    ::setrlimit(RLIMIT_NOFILE, &many);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure was zeroed, so the copied path is followed by a NUL. The path has to be
    // shorter than sun_path.
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    // Each connect waits for room in the link's queue, but not for ever.
    const timeval patience{2, 0};
    int made = 0;
    for (int i = 0; i < kFlood; ++i) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      // A socket that cannot be made is not counted, so made ends below kFlood and the child
      // reports 'n'.
      if (fd < 0) continue;
      ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) ++made;
    }
    const char count = made == kFlood ? 'y' : 'n';
    ::write(ready[1], &count, 1);
    // The child holds a copy of the pipe's writing end too, so the parent closing its end would
    // not wake this read. It takes the byte written below.
    char byte = 0;
    ::read(release[0], &byte, 1);  // holds every connection until the test is done
    ::_exit(0);
  }
  ASSERT_GT(flooder, 0);
  char flooded = 0;
  // The client keeps running while the flood arrives.
  EXPECT_TRUE(waitUntil(
      [&] {
        // A poll with no timeout comes before the read, so the condition never blocks and the
        // client's events keep being handled.
        pollfd readable{ready[0], POLLIN, 0};
        return ::poll(&readable, 1, 0) == 1 && ::read(ready[0], &flooded, 1) == 1;
      },
      60000));
  EXPECT_EQ(flooded, 'y');
  waitUntil([] { return false; }, 500);

  // Connected before the gate opens, so the hall's first message cannot slip by.
  SignalRecorder fromHall(hall, &ProcessAgent::sig_dataFromHall);
  // Opening for writing creates the empty file, and that alone lets the wrapper go on.
  QFile(go).open(QIODevice::WriteOnly);
  // The hall is a web program: under a sanitizer on a busy machine it starts slowly.
  const bool linked = fromHall.waitFor(1, 90000);

  ::write(release[1], "x", 1);
  int status = 0;
  // WNOHANG keeps each try from blocking. A child that does not end in time is killed and reaped,
  // so it does not outlive the test.
  if (!waitUntil([&] { return ::waitpid(flooder, &status, WNOHANG) == flooder; })) {
    ::kill(flooder, SIGKILL);
    ::waitpid(flooder, &status, 0);
  }
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
  // The limit belongs to the whole process, so later tests would inherit it. The link's result is
  // asserted only after this, so a failed link still leaves everything cleaned up.
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  ASSERT_TRUE(linked);
  EXPECT_EQ(std::get<0>(fromHall.last()), "getskin");
}

}  // namespace
