// Friends and one-to-one chat end to end: Alice is the facade's agents in this process, Bob the
// agent driver as a process of its own, both against the stand-in service over loopback.
#include "commands/command_table.h"
#include "directory_profiles.h"
#include "dorvant/agents/buddy_agent.h"
#include "dorvant/agents/chat_agent.h"
#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "http_stand_in.h"
#include "qt_test_support.h"
#include "signalling/signalling_stand_in.h"
#include "transport_harness.h"
#include "webmule/webmule.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

namespace {

constexpr quint64 kAlice = 10001;
constexpr quint64 kBob = 10002;
constexpr uint32_t kRequestTimeoutMs = 10001;

std::string digest(const char* password) {
  return QCryptographicHash::hash(password, QCryptographicHash::Md5).toHex().toStdString();
}

class ImRoad : public testing::Test {
 protected:
  ImRoad() {
    testApp();
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
      qputenv(name, QDir(home_.path()).filePath(name).toUtf8());
    QDir().mkpath(QDir(home_.path()).filePath("XDG_RUNTIME_DIR"));
    QSettings(QSettings::IniFormat, QSettings::UserScope, "vy", "client").setValue("hallProgram", "/nonexistent/hall");

    vytest::DriveAgentsByHand();
    for (const auto& [id, account, password, nick] :
         {std::make_tuple(kAlice, "alice", "alice123", "Alice"), std::make_tuple(kBob, "bob", "bob123", "Bob")}) {
      devserver::UserProfile user;
      user.user_id = id;
      user.vy_number = id + 4294967296ull;
      user.account = account;
      user.password_digest = digest(password);
      user.nick_name = nick;
      service_.directory().AddUser(user);
    }
    service_.directory().With([](devserver::DirectoryData& data) { data.Befriend(kAlice, kBob); });
    service_.Start();
    devserver::ServeDirectoryCards(http_, service_.directory());
    EXPECT_GT(http_.start(), 0);
    http_.setLoginAddress(devserver::SignallingServer::kHost, service_.tas().port());
    const QString base = QString::fromStdString(http_.baseUrl());
    Webmule::instance()->setServerBases({base + "/live", base + "/uploadapi", base + "/file", base + "/image/",
                                         base + "/balance"});
    VyClient::instance()->initConnect();
    buddy_ = VyClient::instance()->getBuddyAgent();
    chat_ = VyClient::instance()->getChatAgent();
  }

  ~ImRoad() override {
    if (bob_.state() != QProcess::NotRunning) {
      bob_.write("quit\n");
      bob_.closeWriteChannel();
      bob_.waitForFinished(10000);
    }
    http_.stop();
  }

  // Alice signs in here, Bob in his process; both load their friends.
  void signInBoth() {
    SignalRecorder answers(VyClient::instance()->getLoginAgent(), &LoginAgent::sig_loginResponse);
    emit VyClient::instance()->getLoginAgent()->getLogIp("alice", "alice123", 0);
    ASSERT_TRUE(answers.waitFor());
    ASSERT_EQ(std::get<0>(answers.last()).nResult, 0);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
      environment.insert(name, QDir(home_.path()).filePath(QString("bob-") + name));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    bob_.setProcessEnvironment(environment);
    bob_.start(VY_AGENT_DRIVER, {"--http", QString::fromStdString(http_.baseUrl()), "--account", "bob", "--password",
                                 "bob123"});
    ASSERT_TRUE(bob_.waitForStarted());
    ASSERT_TRUE(bobSays("login 0 10002"));
    bobDoes("load");
    ASSERT_TRUE(bobSays("friends "));
    loaded_ = load();
  }

  Vy_GetBranchListResponse load() {
    SignalRecorder complete(buddy_, &BuddyAgent::sig_getBranchListAndDetailInfo);
    emit buddy_->getBranchListAndDetailInfoRequest(Vy_GetBranchListRequest{kAlice, 0});
    EXPECT_TRUE(complete.waitFor());
    return complete.count() ? std::get<0>(complete.last()) : Vy_GetBranchListResponse();
  }

  void bobDoes(const QString& command) { bob_.write((command + "\n").toUtf8()); }
  // Waits until Bob has printed a line that contains text (after what earlier waits consumed).
  bool bobSays(const QString& text) {
    const bool said = waitUntil(
        [&] {
          bobSaid_ += QString::fromUtf8(bob_.readAllStandardOutput());
          return bobSaid_.indexOf(text, bobRead_) >= 0;
        },
        30000);
    if (!said) {
      ADD_FAILURE() << "Bob did not say " << text.toStdString() << "; he said:\n"
                    << bobSaid_.mid(bobRead_).toStdString() << bob_.readAllStandardError().right(2000).toStdString();
      return false;
    }
    bobLine_ = bobSaid_.mid(bobSaid_.indexOf(text, bobRead_)).section('\n', 0, 0);
    bobRead_ = bobSaid_.indexOf(text, bobRead_) + text.size();
    return true;
  }

  Vy_SendMsgRequest toBob(int kind, const QString& content, int duration = -1) {
    Vy_FriendBaseInfoData bob;
    bool found = false;
    buddy_->getFriendBaseInfo(kBob, bob, found);
    EXPECT_TRUE(found);
    Vy_SendMsgRequest request;
    request.fromUserId = kAlice;
    request.toUserId = kBob;
    request.mtsIp = bob.mtsIp;
    request.mtsPort = bob.mtsPort;
    request.msgType = kind;
    request.content = content;
    request.duration = duration;
    return request;
  }

  QTemporaryDir home_;
  devserver::SignallingStandIn service_;
  devserver::HttpStandIn http_;
  BuddyAgent* buddy_ = nullptr;
  ChatAgent* chat_ = nullptr;
  QProcess bob_;
  QString bobSaid_;
  int bobRead_ = 0;
  QString bobLine_;  // the line the last bobSays found
  Vy_GetBranchListResponse loaded_;
};

TEST_F(ImRoad, TheLoadEndsWithOnlineFriendsAndAStateChangeArrivesAsAPush) {
  signInBoth();
  Vy_FriendBaseInfoData bob;
  bool found = false;
  buddy_->getFriendBaseInfo(kBob, bob, found);
  ASSERT_TRUE(found);
  EXPECT_EQ(bob.nickName, "Bob");
  EXPECT_EQ(bob.onlineState, Online);
  EXPECT_TRUE(bobSaid_.contains(QString("=%1/0").arg(kAlice))) << bobSaid_.toStdString();

  SignalRecorder shown(buddy_, &BuddyAgent::sig_showUserOnlineStateInfo);
  emit buddy_->getShowUserOnlineStateInfo(kBob);
  ASSERT_TRUE(shown.waitFor());
  SignalRecorder pushed(buddy_, &BuddyAgent::sig_friendStateNotify);
  bobDoes(QString("state %1").arg(Busy));
  ASSERT_TRUE(bobSays("result state 0 "));
  ASSERT_TRUE(pushed.waitFor());
  EXPECT_EQ(std::get<0>(pushed.last()).onlineState, Busy);
  buddy_->getFriendBaseInfo(kBob, bob, found);
  EXPECT_EQ(bob.onlineState, Busy);
  emit buddy_->getShowUserOnlineStateInfo(kBob);  // cached, and changed by the push
  ASSERT_TRUE(shown.waitFor(2));
  EXPECT_EQ(std::get<0>(shown.last()).onlineState, Busy);
}

TEST_F(ImRoad, RequestsSucceedAndAFailingServerLeavesTheKeptDataAsItWas) {
  signInBoth();
  SignalRecorder remarks(buddy_, &BuddyAgent::sig_updateFriendRemarkResponse);
  SignalRecorder deletions(buddy_, &BuddyAgent::sig_deleteFrientResponse);
  emit buddy_->updateFriendRemarkRequest(Vy_UpdateFriendRemarkRequest{kAlice, kBob, "old friend"});
  ASSERT_TRUE(remarks.waitFor());
  EXPECT_EQ(std::get<0>(remarks.last()).code, 0);

  service_.tas().FailWith(vycmd::kDeleteFriend, 500);
  emit buddy_->deleteFriendRequest(Vy_DeleteFrientRequest{kAlice, kBob});
  ASSERT_TRUE(deletions.waitFor());
  EXPECT_NE(std::get<0>(deletions.last()).code, 0);
  Vy_FriendBaseInfoData bob;
  bool found = false;
  buddy_->getFriendBaseInfo(kBob, bob, found);
  EXPECT_TRUE(found);

  service_.tas().FailWith(vycmd::kDeleteFriend, 0);
  emit buddy_->deleteFriendRequest(Vy_DeleteFrientRequest{kAlice, kBob});
  ASSERT_TRUE(deletions.waitFor(2));
  EXPECT_EQ(std::get<0>(deletions.last()).code, 0);
  buddy_->getFriendBaseInfo(kBob, bob, found);
  EXPECT_FALSE(found);
  ASSERT_TRUE(bobSays(QString("deleted-by %1").arg(kAlice)));
}

TEST_F(ImRoad, TextAndPicturesTravelBothWays) {
  signInBoth();
  SignalRecorder sent(chat_, &ChatAgent::sig_onSendChatMessage);
  SignalRecorder got(chat_, &ChatAgent::sig_recvMessage);
  const QString text = QString::fromUtf8("{\"font\":1}你好 Bob[微笑]");
  emit chat_->sendText(toBob(TextMessage, text));
  ASSERT_TRUE(sent.waitFor());
  EXPECT_EQ(std::get<0>(sent.last()).code, 0);
  ASSERT_TRUE(bobSays(QString("recv %1 0 0 ").arg(kAlice) + text));

  bobDoes(QString("text %1 hello Alice").arg(kAlice));
  ASSERT_TRUE(got.waitFor());
  EXPECT_EQ(std::get<0>(got.last()).fromUserId, kBob);
  EXPECT_EQ(std::get<0>(got.last()).content, "hello Alice");

  const QByteArray picture("\x89PNG\r\n\x1a\n-- Alice's picture --", 29);
  const QString path = QDir(home_.path()).filePath("mine.png");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(picture);
  file.close();
  emit chat_->sendPicture(toBob(PictureMessage, path));
  ASSERT_TRUE(sent.waitFor(2));
  EXPECT_EQ(std::get<1>(sent.last()).content, path);
  ASSERT_TRUE(bobSays(QString("recv %1 1 0 ").arg(kAlice)));
  QFile received(bobLine_.section(' ', 4));
  ASSERT_TRUE(received.open(QIODevice::ReadOnly)) << bobLine_.toStdString();
  EXPECT_EQ(received.readAll(), picture);
  EXPECT_TRUE(received.fileName().startsWith(QDir(home_.path()).filePath("bob-"))) << bobLine_.toStdString();
}

// A send the server swallows times out on the client's own tick: one result, code 408.
TEST_F(ImRoad, ASwallowedSendTimesOutOnce) {
  signInBoth();
  service_.mts().Swallow(vycmd::kUplinkMessage, true);
  SignalRecorder sent(chat_, &ChatAgent::sig_onSendChatMessage);
  emit chat_->sendText(toBob(TextMessage, "lost"));
  ASSERT_TRUE(service_.mts().WaitFor(
      [](const devserver::ReceivedFrame& r) { return r.frame.cmd == vycmd::kUplinkMessage; }));
  vytest::TransportRig::Advance(kRequestTimeoutMs);
  ASSERT_TRUE(sent.waitFor());
  EXPECT_EQ(std::get<0>(sent.last()).code, kRequestTimedOut);
  vytest::TransportRig::Advance(kRequestTimeoutMs);
  QCoreApplication::processEvents();
  EXPECT_EQ(sent.count(), 1u);
}

}  // namespace
