// The hall views end to end: Alice is the login view and the views over the facade's agents in
// this process, Bob the agent driver as a process of its own, both against the stand-in service
// of this process (signalling servers and HTTP API) over loopback. The agent and view libraries'
// objects are linked here, beside the stand-in's, so the process holds one copy of the wire
// messages.
#include "commands/command_table.h"
#include "directory_profiles.h"
#include "dorvant/agents/login_agent.h"
#include "dorvant/vy_client.h"
#include "gearbin/file_path_mgr.h"
#include "http_stand_in.h"
#include "paneva/chat_view.h"
#include "paneva/friend_list_view.h"
#include "paneva/group_cache.h"
#include "paneva/group_chat_view.h"
#include "paneva/group_join_and_invite_view.h"
#include "paneva/group_users_view.h"
#include "paneva/groups_view.h"
#include "paneva/live_notify_view.h"
#include "paneva/login_view.h"
#include "poolrix/app_lifecycle.h"
#include "qt_test_support.h"
#include "recordings.h"
#include "signalling/answer_switches.h"
#include "signalling/features/message_store.h"
#include "signalling/features/push_injection.h"
#include "signalling/signalling_stand_in.h"
#include "transport_harness.h"
#include "webmule/webmule.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr quint64 kAlice = 10001;
constexpr quint64 kBob = 10002;

// The road: both users known to the stand-in and friends; Alice's folders in a temporary home,
// Bob's beside them; the login view makes Alice's agents.
class HallViewsRoad : public testing::Test {
 protected:
  HallViewsRoad() {
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
      QDir().mkpath(QDir(home_.path()).filePath(name));
      qputenv(name, QDir(home_.path()).filePath(name).toUtf8());
    }
    testApp();
    QSettings(QSettings::IniFormat, QSettings::UserScope, "vy", "client").setValue("hallProgram", "/nonexistent/hall");
    vytest::DriveAgentsByHand();
    for (const auto& user : {std::make_tuple(kAlice, "alice", "Alice"), std::make_tuple(kBob, "bob", "Bob")}) {
      devserver::UserProfile profile;
      profile.user_id = std::get<0>(user);
      profile.vy_number = std::get<0>(user) + 4294967296ull;
      profile.account = std::get<1>(user);
      profile.password_digest = QCryptographicHash::hash(QByteArray(std::get<1>(user)) + "123", QCryptographicHash::Md5)
                                    .toHex()
                                    .toStdString();
      profile.nick_name = std::get<2>(user);
      service_.directory().AddUser(profile);
    }
    service_.directory().With([](devserver::DirectoryData& data) { data.Befriend(kAlice, kBob); });
    service_.Start();
    devserver::ServeDirectoryCards(http_, service_.directory());
    EXPECT_GT(http_.start(), 0);
    http_.setLoginAddress(devserver::SignallingServer::kHost, service_.tas().port());
    const QString base = QString::fromStdString(http_.baseUrl());
    Webmule::instance()->setServerBases(
        {base + "/live", base + "/uploadapi", base + "/file", base + "/image/", base + "/balance"});
    login_ = std::make_unique<LoginView>();
  }
  ~HallViewsRoad() override {
    if (bob_.state() != QProcess::NotRunning) {
      bob_.write("quit\n");
      bob_.closeWriteChannel();
      bob_.waitForFinished(10000);
    }
    http_.stop();
  }

  // Alice signs in here, Bob in his process, and Bob loads his friends.
  void signInBoth() {
    SignalRecorder<LoginResponseData> answers(login_.get(), &LoginView::sig_loginResponse);
    login_->loginVy("alice", "alice123", Online);
    ASSERT_TRUE(answers.waitFor());
    ASSERT_EQ(std::get<0>(answers.last()).nResult, 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
      environment.insert(name, QDir(home_.path()).filePath(QStringLiteral("bob-") + name));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    bob_.setProcessEnvironment(environment);
    bob_.start(VY_AGENT_DRIVER,
               {"--http", QString::fromStdString(http_.baseUrl()), "--account", "bob", "--password", "bob123"});
    ASSERT_TRUE(bob_.waitForStarted());
    ASSERT_TRUE(bobSays("login 0 10002"));
    bobDoes("load");
    ASSERT_TRUE(bobSays("friends "));
  }

  void bobDoes(const QString& line) { bob_.write((line + "\n").toUtf8()); }
  // Waits for a line of Bob's output holding text, after what earlier waits took.
  bool bobSays(const QString& text) {
    int at = -1;
    const bool said = waitUntil(
        [&] {
          heard_ += QString::fromUtf8(bob_.readAllStandardOutput());
          at = heard_.indexOf(text, read_);
          return at >= 0;
        },
        30000);
    if (said) read_ = at + text.size();
    EXPECT_TRUE(said) << "Bob did not say " << text << "; he said:\n" << heard_.mid(read_);
    return said;
  }

  QString file(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(home_.path()).filePath(name);
    EXPECT_TRUE(writeFile(path, bytes));
    return path;
  }

  QTemporaryDir home_;
  devserver::SignallingStandIn service_;
  devserver::HttpStandIn http_;
  std::unique_ptr<LoginView> login_;
  QProcess bob_;
  QString heard_;
  int read_ = 0;
};

TEST_F(HallViewsRoad, FriendsMessagesAreStoredOnceAndARefusedSendNever) {
  signInBoth();
  FriendListView friends;
  SignalRecorder<Vy_GetBranchListResponse> loaded(&friends, &FriendListView::sig_getBranchListAndDetailInfo);
  friends.getBranchListAndDetailInfo();
  ASSERT_TRUE(loaded.waitFor());
  Vy_FriendBaseInfoData bob;
  for (const BranchDetailInfo& branch : std::get<0>(loaded.last()).branches)
    for (const Vy_FriendBaseInfoData& entry : branch.friends)
      if (entry.userId == kBob) bob = entry;
  EXPECT_EQ(bob.onlineState, Online);
  EXPECT_FALSE(bob.mtsIp.isEmpty());

  // The first list asked the server for the friends' stored messages: none yet, so nothing more
  // is asked.
  ASSERT_TRUE(service_.mts().WaitFor(
      [](const devserver::ReceivedFrame& r) { return r.frame.cmd == vycmd::kHistoryMessageCountInfo; }));

  // Bob's text, picture and voice.
  SignalRecorder<Vy_RecvMsgData, Vy_FriendBaseInfoData> received(login_.get(), &LoginView::sig_recvFriendMessage);
  const QString text = QStringLiteral("{\"f\":\"x\"}<b>hi</b> %1");
  bobDoes("text " + QString::number(kAlice) + " " + text);
  ASSERT_TRUE(received.waitFor(1));
  bobDoes(QString("picture %1 %2").arg(kAlice).arg(file("bob.png", pngOf(6, 6, Qt::blue))));
  ASSERT_TRUE(received.waitFor(2));
  bobDoes(QString("voice %1 2 %2").arg(kAlice).arg(file("bob.wav", recordedWav(2))));
  ASSERT_TRUE(received.waitFor(3));
  EXPECT_EQ(std::get<0>(received.at(0)).content, text);
  EXPECT_FALSE(QImage(std::get<0>(received.at(1)).content).isNull());
  EXPECT_TRUE(QFile::exists(std::get<0>(received.at(2)).content));

  // Two reloads ask the server's history no more: nothing comes back to be stored twice.
  for (int reload = 2; reload <= 3; ++reload) {
    friends.getBranchListAndDetailInfo();
    ASSERT_TRUE(loaded.waitFor(static_cast<size_t>(reload)));
  }
  waitUntil([] { return false; }, 500);

  // A text the service refuses is told to the window and not kept.
  ChatView chat(kBob, nullptr);
  SignalRecorder<Vy_ChatResult, Vy_SendMsgRequest> failed(&chat, &ChatView::sig_sendMsgFailed);
  SignalRecorder<ChatContentInfo> sent(&chat, &ChatView::sig_sendTextMsg);
  devserver::RunAnswerCommand(service_, "answer UplinkMessage fail 500");
  chat.sendText(QString(), "refused");
  ASSERT_TRUE(failed.waitFor());
  EXPECT_NE(std::get<0>(failed.last()).code, 0);
  devserver::RunAnswerCommand(service_, "answer UplinkMessage now");
  chat.sendText(QString(), "taken");
  ASSERT_TRUE(sent.waitFor());
  ASSERT_TRUE(bobSays(QString("recv %1 0 0 taken").arg(kAlice)));

  SignalRecorder<QList<MessageInfo>> page(&chat, &ChatView::sig_onGetDBMessages);
  chat.getDBMessages(1, 10);
  ASSERT_TRUE(page.waitFor());
  QStringList kinds;
  for (const MessageInfo& row : std::get<0>(page.last()))
    kinds << QString("%1:%2").arg(row.type).arg(row.type == TextMessage ? row.content : QString());
  EXPECT_EQ(kinds, (QStringList{"0:" + text, "1:", "2:", "0:taken"}));
  size_t asked = 0;
  for (const devserver::ReceivedFrame& frame : service_.mts().frames())
    asked += frame.frame.cmd == vycmd::kHistoryMessageCountInfo && frame.user_id == kAlice ? 1 : 0;
  EXPECT_EQ(asked, 1u);  // one per sign-in, whatever the reloads
}

// Every sign-in fetches what the friends sent in the last 60 days, read or not. Alice reads
// Bob's text and picture, is signed out, and Bob sends a picture and a text while she is away:
// her second sign-in announces and stores those two alone, the picture first.
TEST_F(HallViewsRoad, ASecondSignInAnnouncesAndStoresOnlyWhatCameWhileAway) {
  AppLifecycle::setRestarter([](const AppLifecycle::NextRun&) { return true; });
  AppLifecycle::setQuitter([] {});
  signInBoth();
  FriendListView friends;
  SignalRecorder<Vy_GetBranchListResponse> loaded(&friends, &FriendListView::sig_getBranchListAndDetailInfo);
  friends.getBranchListAndDetailInfo();
  ASSERT_TRUE(loaded.waitFor());
  SignalRecorder<Vy_RecvMsgData, Vy_FriendBaseInfoData> received(login_.get(), &LoginView::sig_recvFriendMessage);
  bobDoes(QString("text %1 read before").arg(kAlice));
  ASSERT_TRUE(received.waitFor(1));
  bobDoes(QString("picture %1 %2").arg(kAlice).arg(file("bob.png", pngOf(6, 6, Qt::blue))));
  ASSERT_TRUE(received.waitFor(2));

  ASSERT_NE(service_.tas().Kick(kAlice, "127.0.0.1", 1), 0u);
  http_.putFile("away.png", pngOf(4, 4, Qt::red).toStdString());
  service_.directory().With([](devserver::DirectoryData& data) {
    data.Extension<devserver::MessageStore>().AddMessage(kBob, kAlice, PictureMessage, "away.png");
    data.Extension<devserver::MessageStore>().AddMessage(kBob, kAlice, TextMessage, "sent while away");
  });
  // The period asked for ends at the second of the sign-in, that second left out.
  waitUntil([] { return false; }, 1100);

  SignalRecorder<LoginResponseData> answers(login_.get(), &LoginView::sig_loginResponse);
  login_->loginVy("alice", "alice123", Online);
  ASSERT_TRUE(answers.waitFor());
  ASSERT_EQ(std::get<0>(answers.last()).nResult, 0);
  friends.getBranchListAndDetailInfo();
  ASSERT_TRUE(loaded.waitFor(2));
  ASSERT_TRUE(received.waitFor(4));
  waitUntil([] { return false; }, 1000);
  ASSERT_EQ(received.count(), 4u);
  EXPECT_EQ(std::get<0>(received.at(2)).msgType, PictureMessage);
  EXPECT_FALSE(QImage(std::get<0>(received.at(2)).content).isNull());
  EXPECT_EQ(std::get<0>(received.at(3)).content, "sent while away");

  ChatView chat(kBob, nullptr);
  SignalRecorder<QList<MessageInfo>> page(&chat, &ChatView::sig_onGetDBMessages);
  chat.getDBMessages(1, 20);
  ASSERT_TRUE(page.waitFor());
  QStringList stored;
  for (const MessageInfo& row : std::get<0>(page.last()))
    stored << QString("%1:%2").arg(row.type).arg(row.type == TextMessage ? row.content : QString());
  EXPECT_EQ(stored, (QStringList{"0:read before", "1:", "1:", "0:sent while away"}));
}

TEST_F(HallViewsRoad, AGroupMadeHereGetsBobAndLosesHimAgain) {
  signInBoth();
  GroupsView* groups = GroupsView::instance();
  SignalRecorder<CreateGroupResponse_UI> created(groups, &GroupsView::sig_onCreateGroup);
  groups->createGroup(QString::fromUtf8("粉丝群"), "intro", 1, 0, QString(), 0, 0);
  ASSERT_TRUE(created.waitFor());
  ASSERT_EQ(std::get<0>(created.last()).result, 0);
  const quint64 group = std::get<0>(created.last()).groupId;
  const QString G = QString::number(group);
  EXPECT_EQ(CGroups::instance()->getGroupInfo(group).getGroupName(), QString::fromUtf8("粉丝群"));
  GroupChatView* chat = groups->getGroupChatView(group);
  ASSERT_NE(chat, nullptr);
  GroupUsersView* members = groups->createGroupUsersView(group);
  SignalRecorder<GetGroupUsersInfoResponse_UI> memberAnswers(members, &GroupUsersView::sig_onGetGroupUsersInfo);

  // Bob is invited, accepts and is known to Alice's members view.
  groups->getGroupJoinAndInviteView()->inviteJoinGroup(group, {kBob});
  ASSERT_TRUE(bobSays("group NotifyInviteJoinGroup " + G + " " + QString::number(kAlice)));
  bobDoes("g-invite-reply " + G + " " + QString::number(kAlice) + " 1 glad");
  ASSERT_TRUE(memberAnswers.waitFor());
  EXPECT_EQ(members->getGroupUserNickname(kBob), "Bob");

  // Messages both ways: Bob's is drawn once and stored; Alice's reaches Bob.
  SignalRecorder<GroupTextMessage_UI> heard(groups, &GroupsView::sig_onNotifyGroupMessage);
  SignalRecorder<GroupTextMessage_UI> said(chat, &GroupChatView::sig_onSendGroupMessage);
  bobDoes("g-text " + G + " {\"f\":\"x\"}from Bob");
  ASSERT_TRUE(heard.waitFor());
  EXPECT_EQ(std::get<0>(heard.last()).text, "from Bob");
  EXPECT_EQ(std::get<0>(heard.last()).senderId, kBob);
  chat->sendGroupMessage("from Alice", "{\"f\":\"x\"}from Alice");
  ASSERT_TRUE(said.waitFor());
  EXPECT_EQ(std::get<0>(said.last()).result, 0);
  ASSERT_TRUE(bobSays("group NotifyRecvGroupTextMessage " + G));
  SignalRecorder<QList<GroupMessageInfo>> page(chat, &GroupChatView::sig_onGetDBMessages);
  chat->getDBMessages(1, 10);
  ASSERT_TRUE(page.waitFor());
  ASSERT_EQ(std::get<0>(page.last()).size(), 2);
  EXPECT_EQ(std::get<0>(page.last())[0].userName, "Bob");
  EXPECT_EQ(heard.count(), 1u);

  // Bob leaves: the members view follows; the group stays Alice's.
  SignalRecorder<QuitGroupNotify_UI> left(members, &GroupUsersView::sig_onNotifyQuitGroup);
  bobDoes("g-quit " + G);
  ASSERT_TRUE(left.waitFor());
  EXPECT_EQ(std::get<0>(left.last()).userId, kBob);
  EXPECT_FALSE(members->getGroupUser(kBob).isInitialized4MemberBaseInfo());
  EXPECT_TRUE(CGroups::instance()->getGroupInfo(group).isInitialized4GroupBaseInfo());
}

TEST_F(HallViewsRoad, AFollowedAnchorGoingLiveIsShownOnceWithHisPicture) {
  signInBoth();
  LiveNotifyView* notices = LiveNotifyView::instance();
  SignalRecorder<LiveStartedNotify> shown(notices, &LiveNotifyView::sig_ShowNotifyLive);
  SignalRecorder<qint64, QString> pictures(notices, &LiveNotifyView::sig_onGetAnchorPic);
  const quint64 channel = 4294967297ull + 800;
  const auto started = devserver::EncodeWireMessage(
      "roomserver.live_started_notify",
      QString("_anchor_id: %1 _channel_id: %2 _anchor_calias: 'Bob'").arg(kBob).arg(channel).toStdString());
  ASSERT_TRUE(started.has_value());
  devserver::InjectedGroupMessage push;
  push.group_number = channel;
  push.group_type = 1;  // the room's group
  push.from_user_id = kBob;
  push.message_type = 2033;  // going live
  push.message = *started;
  ASSERT_EQ(devserver::InjectGroupMessageTo(service_.directory(), kAlice, push), 1u);
  ASSERT_TRUE(shown.waitFor());
  EXPECT_EQ(std::get<0>(shown.last())._channel_id, channel);
  EXPECT_EQ(std::get<0>(shown.last())._anchor_id, kBob);

  // The popup asks for his picture.
  Webmule::instance()->getAnchorPic(kBob);
  ASSERT_TRUE(pictures.waitFor());
  EXPECT_EQ(std::get<0>(pictures.last()), static_cast<qint64>(kBob));
  EXPECT_TRUE(std::get<1>(pictures.last()).startsWith(FilePathMgr::instance()->getUserAnchorPicPath()));
  EXPECT_FALSE(QImage(std::get<1>(pictures.last())).isNull());
  waitUntil([] { return false; }, 300);
  EXPECT_EQ(shown.count(), 1u);
}

}  // namespace
