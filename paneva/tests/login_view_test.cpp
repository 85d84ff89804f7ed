// The login view over the facade's agents: requests leave as the agents' signals, answers are
// told to the host after the view did its part, and received messages leave the agents here.
#include "paneva/login_view.h"

#include "dorvant/agents/chat_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "hall_view_test.h"
#include "packed_value.h"
#include "paneva/chat_view.h"
#include "paneva/friend_list_view.h"
#include "poolrix/app_lifecycle.h"

#include <QDateTime>
#include <QFileInfo>

#include <ctime>

namespace {

using namespace hall_test;

class LoginViewTest : public HallViewTest {
 protected:
  // Both seams are static and outlive a test, while the kick test's lambdas hold its local
  // variables by reference. Passing null puts the real restart and quit back before a later test
  // could call into variables that are gone.
  ~LoginViewTest() override {
    AppLifecycle::setRestarter(nullptr);
    AppLifecycle::setQuitter(nullptr);
  }

  // The view lives only for this call, so the names later messages are stored under come from what
  // the load left behind. The recorder has to exist before the request, and the request before its
  // answer.
  void loadBobAsFriend(const QString& remark) {
    FriendListView friends;
    SignalRecorder<Vy_GetBranchListResponse> loaded(&friends, &FriendListView::sig_getBranchListAndDetailInfo);
    friends.getBranchListAndDetailInfo();
    answerLoad({{1, "Friends", {{kBob, remark}}}}, {{kBob, "Bob"}});
    ASSERT_TRUE(loaded.waitFor());
  }

  void receive(quint64 from, const QString& text, uint32_t sentAt) {
    ChatMessage_s message{};
    message.from_user_id = from;
    message.to_user_id = rig_.userId();
    message.message_pts = sentAt;
    message.message_type = TextMessage;
    const QByteArray bytes = text.toUtf8();
    std::memcpy(message.message, bytes.constData(), static_cast<size_t>(bytes.size()));
    message.message_len = static_cast<uint32_t>(bytes.size());
    rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_RecvMessage(hall_test::bytes(message)); });
  }
};

TEST_F(LoginViewTest, ASignInAsksTheServerWithTheThreeValuesAndTheUserIdIsSetBeforeTheHostHears) {
  // The id needs more than 32 bits: cut to its low half it would arrive as 5 and fail the
  // comparisons below.
  const quint64 other = (quint64(1) << 40) + 5;
  quint64 seen = 0;
  SignalRecorder<LoginResponseData> answers(login_.get(), &LoginView::sig_loginResponse);
  // Reads the agent's id while the signal is being delivered. Asking only after the wait would
  // pass just as well if the id were set after the host had heard.
  QObject::connect(login_.get(), &LoginView::sig_loginResponse, [&](const LoginResponseData&) {
    seen = VyClient::instance()->getUserInfoAgent()->getCurrentUserId();
  });
  login_->loginVy("bob", "bob123", Busy);
  answer("Login", 2, [&](IKorvoCallBackNotify& server, int cseq) {
    LoginResponse_s accepted{};
    accepted.user_id = other;
    server.RecvMsg_LoginResponse(bytes(accepted), cseq);
  });
  const LoginRequest_s sent = rig_.requests<LoginRequest_s>("Login").back();
  EXPECT_STREQ(sent.login_name, "bob");
  EXPECT_EQ(vytest::Value(sent.online_state), Busy);
  ASSERT_TRUE(answers.waitFor());
  EXPECT_EQ(std::get<0>(answers.last()).nUserId, other);
  EXPECT_EQ(seen, other);
  EXPECT_EQ(login_->getCurUserId(), other);
}

// Kind 1 restarts the client as signed out elsewhere; a restart refused is told to the host,
// which takes the user back to the login window in this process.
TEST_F(LoginViewTest, AKickOfKindOneRestartsThroughTheSeamAndOtherKindsDoNothing) {
  QList<AppLifecycle::NextRun> starts;
  bool startWorks = true;
  int quits = 0;
  AppLifecycle::setRestarter([&](const AppLifecycle::NextRun& run) {
    starts << run;
    return startWorks;
  });
  AppLifecycle::setQuitter([&] { ++quits; });
  SignalRecorder<> notRestarted(login_.get(), &LoginView::sig_signedOutWithoutRestart);
  const auto kick = [this](uint16_t kind) {
    KickUserOffline_s notice{};
    notice.code = kind;
    rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_KickUserOffline(bytes(notice)); });
    rig_.settle();
  };
  kick(2);
  EXPECT_TRUE(starts.isEmpty());
  kick(1);
  ASSERT_EQ(starts.size(), 1);
  // A next run carries the program's options and then the marker; with no options set, the marker
  // stands alone.
  EXPECT_EQ(starts.at(0).arguments, QList<QByteArray>{"Vy is a good Application"});
  EXPECT_EQ(starts.at(0).cause, AppLifecycle::Cause::SignedOutElsewhere);
  // A restart that was taken quits after a delay, not inside the call, so the count is waited for.
  EXPECT_TRUE(waitUntil([&] { return quits == 1; }));
  EXPECT_EQ(notRestarted.count(), 0);

  // The second kick still asks, which makes two starts, but the refusal means no quit follows: the
  // count stays at 1 and the signal goes out instead.
  startWorks = false;
  kick(1);
  EXPECT_EQ(starts.size(), 2);
  EXPECT_TRUE(notRestarted.waitFor());
  EXPECT_EQ(quits, 1);
}

TEST_F(LoginViewTest, AFriendsMessageIsStoredUnderHisNameAtItsTimeAndHandedOnAndAStrangersIsDropped) {
  loadBobAsFriend(QString());  // no remark: his nickname names him
  SignalRecorder<Vy_RecvMsgData, Vy_FriendBaseInfoData> handedOn(login_.get(), &LoginView::sig_recvFriendMessage);
  const QDateTime sentAt(QDate(2015, 3, 1), QTime(8, 9, 10));
  // The stranger goes first: once the friend's later message has come through, a count of one
  // shows that the earlier one was dropped and not merely late.
  receive(kBobTwin, "from the twin, no friend", static_cast<uint32_t>(sentAt.toSecsSinceEpoch()));
  receive(kBob, "hello", static_cast<uint32_t>(sentAt.toSecsSinceEpoch()));
  ASSERT_TRUE(handedOn.waitFor());
  rig_.settle();
  ASSERT_EQ(handedOn.count(), 1u);
  EXPECT_EQ(std::get<0>(handedOn.last()).content, "hello");
  EXPECT_EQ(std::get<1>(handedOn.last()).userId, kBob);

  ChatView bob(kBob, nullptr);
  ChatView twin(kBobTwin, nullptr);
  SignalRecorder<QList<MessageInfo>> bobPage(&bob, &ChatView::sig_onGetDBMessages);
  SignalRecorder<QList<MessageInfo>> twinPage(&twin, &ChatView::sig_onGetDBMessages);
  bob.getDBMessages(1, 10);
  twin.getDBMessages(1, 10);
  ASSERT_TRUE(bobPage.waitFor());
  ASSERT_TRUE(twinPage.waitFor());
  const QList<MessageInfo> rows = std::get<0>(bobPage.last());
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].friendName, "Bob");
  EXPECT_FALSE(rows[0].sendOrRecv);
  EXPECT_EQ(rows[0].thenTime, sentAt);
  // The missing signal alone would not rule out a stored row, so the twin's own page is read too.
  EXPECT_TRUE(std::get<0>(twinPage.last()).isEmpty());
}

// A friend's message is never lost for its time: it is stored at the service's second (the second
// 02:30 of the night the clocks go back included), a wall time the clocks skipped an hour on, and
// one that reads as no time at all when it arrived; each is handed on.
TEST_F(LoginViewTest, AFriendsMessageIsStoredAndHandedOnWhateverItsTime) {
  // The skipped and the repeated hour belong to this zone, and tzset makes the C library read the
  // variable again.
  qputenv("TZ", "Europe/Berlin");
  ::tzset();
  loadBobAsFriend(QString());
  SignalRecorder<Vy_RecvMsgData, Vy_FriendBaseInfoData> handedOn(login_.get(), &LoginView::sig_recvFriendMessage);
  // Cut to whole seconds: with a start at 10:00:00.700, an arrival stored as 10:00:00 would
  // otherwise count as earlier.
  const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
  // These two are emitted as the agent's signal because a count of seconds, which is what receive
  // takes, can express neither an empty time nor a wall time that did not exist.
  for (const char* time : {"", "2026-03-29 02:30:00"}) {
    Vy_RecvMsgData message;
    message.fromUserId = kBob;
    message.toUserId = rig_.userId();
    message.time = QString::fromUtf8(time);
    message.content = QStringLiteral("at ") + time;
    emit VyClient::instance()->getChatAgent()->sig_recvMessage(message);
  }
  // This is 01:30 UTC on 25 October 2026, so 02:30 in winter time; the first 02:30 of that night
  // was 3600 seconds earlier, at 1792888200.
  receive(kBob, "the second 02:30", 1792891800);
  ASSERT_TRUE(handedOn.waitFor(3));
  const QDateTime after = QDateTime::currentDateTime();
  ChatView bob(kBob, nullptr);
  SignalRecorder<QList<MessageInfo>> page(&bob, &ChatView::sig_onGetDBMessages);
  bob.getDBMessages(1, 10);
  ASSERT_TRUE(page.waitFor());
  const QList<MessageInfo> rows = std::get<0>(page.last());
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].content, "at ");
  EXPECT_TRUE(rows[0].thenTime >= before && rows[0].thenTime <= after) << rows[0].thenTime.toString().toStdString();
  // The clocks go from 02:00 straight to 03:00 that night, so 02:30 moves on by the skipped hour.
  EXPECT_EQ(rows[1].thenTime.toString("yyyy-MM-dd hh:mm:ss"), "2026-03-29 03:30:00");
  EXPECT_EQ(rows[2].thenTime.toString("yyyy-MM-dd hh:mm:ss"), "2026-10-25 02:30:00");
  EXPECT_EQ(std::get<0>(handedOn.at(2)).content, "the second 02:30");
}

TEST_F(LoginViewTest, AFriendWithARemarkIsStoredUnderTheRemark) {
  loadBobAsFriend(QStringLiteral("老同学"));
  SignalRecorder<Vy_RecvMsgData, Vy_FriendBaseInfoData> handedOn(login_.get(), &LoginView::sig_recvFriendMessage);
  receive(kBob, "hi", 0);
  ASSERT_TRUE(handedOn.waitFor());
  ChatView bob(kBob, nullptr);
  SignalRecorder<QList<MessageInfo>> page(&bob, &ChatView::sig_onGetDBMessages);
  bob.getDBMessages(1, 10);
  ASSERT_TRUE(page.waitFor());
  ASSERT_EQ(std::get<0>(page.last()).size(), 1);
  EXPECT_EQ(std::get<0>(page.last())[0].friendName, QStringLiteral("老同学"));
}

TEST_F(LoginViewTest, GroupMessagesReachTheHostWithTheirKindAndFile) {
  // A voice message of three frames, on the file server.
  QByteArray amr("#!AMR\n");
  // Each frame is one header byte and 31 zero bytes. Three AMR frames of 20 ms last 60 ms, so the
  // duration of 3 expected below can only come from the message text.
  for (int i = 0; i < 3; ++i) amr.append(char(0x3c)).append(QByteArray(31, '\0'));
  rig_.http().putFile("v1.amr", amr.toStdString());
  SignalRecorder<RecvGroupMessage_UI> messages(login_.get(), &LoginView::sig_recvGroupMessage);
  const auto send = [&](uint32_t kind, const QByteArray& text) {
    GroupChatMessage_s message{};
    message.group_id = kGroupA;
    message.from_user_id = kBob;
    message.message_type = kind;
    std::memcpy(message.message, text.constData(), static_cast<size_t>(text.size()));
    message.message_len = static_cast<uint32_t>(text.size());
    rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_RecvGroupMsg(bytes(message)); });
  };
  send(0, R"({"f":"x"}hello)");
  // The text is waited for before the voice is sent, which fixes their places at 0 and 1.
  ASSERT_TRUE(messages.waitFor());
  // The part before the semicolon becomes the duration, and the name after it is replaced by the
  // path of a local file.
  send(2, "3;v1.amr");
  ASSERT_TRUE(messages.waitFor(2));
  const RecvGroupMessage_UI text = std::get<0>(messages.at(0));
  EXPECT_EQ(text.msgType, 0);
  EXPECT_EQ(text.groupId, kGroupA);
  EXPECT_EQ(text.content, "hello");
  EXPECT_EQ(text.fontHeader, R"({"f":"x"})");
  const RecvGroupMessage_UI voice = std::get<0>(messages.at(1));
  EXPECT_EQ(voice.msgType, 2);
  EXPECT_EQ(voice.duration, 3);
  EXPECT_EQ(voice.spare, 0);
  EXPECT_TRUE(QFileInfo(voice.content).isFile()) << voice.content;
}

}  // namespace
