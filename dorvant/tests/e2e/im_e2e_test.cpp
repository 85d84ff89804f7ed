// Friends and one-to-one chat end to end: Alice is the facade's agents in this process, Bob the
// agent driver as a process of its own, both against the stand-in service over loopback.
#include "im_road.h"

#include "commands/command_table.h"
#include "gearbin/file_path_mgr.h"
#include "transport_harness.h"
#include "voice_test_files.h"

#include <gtest/gtest.h>

namespace {

using namespace im_road;

// Bob's state is read two ways here. getFriendBaseInfo fills its out-parameters at once from the
// kept friend data, while getShowUserOnlineStateInfo answers later through a signal. Both are
// checked after each step (sign-in, Busy, offline), so a push that updated only one of them would
// fail the test.
TEST_F(ImRoad, TheLoadEndsWithOnlineFriendsAndAStateChangeAndASignOutArriveAsPushes) {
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
  // The recorder has to exist before Bob changes his state, since a push that arrives earlier
  // would not be counted.
  SignalRecorder pushed(buddy_, &BuddyAgent::sig_friendStateNotify);
  bobDoes(QString("state %1").arg(Busy));
  ASSERT_TRUE(bobSays("result state 0 "));
  ASSERT_TRUE(pushed.waitFor());
  EXPECT_EQ(std::get<0>(pushed.last()).onlineState, Busy);
  buddy_->getFriendBaseInfo(kBob, bob, found);
  EXPECT_EQ(bob.onlineState, Busy);
  emit buddy_->getShowUserOnlineStateInfo(kBob);  // cached, and changed by the push
  // Recorders count from their creation, so the wait names the running total: the answer before
  // the push was the first, this one is the second, and the one after Bob quits is the third.
  ASSERT_TRUE(shown.waitFor(2));
  EXPECT_EQ(std::get<0>(shown.last()).onlineState, Busy);
  EXPECT_FALSE(std::get<0>(shown.last()).mtsIp.isEmpty());

  bobDoes("quit");
  // Waiting for the process to end ties the second push to Bob's departure rather than to a
  // command he answered.
  ASSERT_TRUE(bob_.waitForFinished(10000));
  ASSERT_TRUE(pushed.waitFor(2));
  EXPECT_EQ(std::get<0>(pushed.last()).onlineState, kUnknownOnlineState);  // offline
  buddy_->getFriendBaseInfo(kBob, bob, found);
  EXPECT_EQ(bob.onlineState, kUnknownOnlineState);
  emit buddy_->getShowUserOnlineStateInfo(kBob);
  ASSERT_TRUE(shown.waitFor(3));
  EXPECT_EQ(std::get<0>(shown.last()).onlineState, kUnknownOnlineState);
  EXPECT_TRUE(std::get<0>(shown.last()).mtsIp.isEmpty());
}

TEST_F(ImRoad, RequestsSucceedAndAFailingServerLeavesTheKeptDataAsItWas) {
  signInBoth();
  SignalRecorder remarks(buddy_, &BuddyAgent::sig_updateFriendRemarkResponse);
  SignalRecorder deletions(buddy_, &BuddyAgent::sig_deleteFrientResponse);
  emit buddy_->updateFriendRemarkRequest(Vy_UpdateFriendRemarkRequest{kAlice, kBob, "old friend"});
  ASSERT_TRUE(remarks.waitFor());
  EXPECT_EQ(std::get<0>(remarks.last()).code, 0);

  // With the server answering 500, the deletion must report a nonzero code and Bob must still be
  // found. This holds only if the client drops a friend after the server's success and not when
  // the request is made.
  service_.tas().FailWith(vycmd::kDeleteFriend, 500);
  emit buddy_->deleteFriendRequest(Vy_DeleteFrientRequest{kAlice, kBob});
  ASSERT_TRUE(deletions.waitFor());
  EXPECT_NE(std::get<0>(deletions.last()).code, 0);
  Vy_FriendBaseInfoData bob;
  bool found = false;
  buddy_->getFriendBaseInfo(kBob, bob, found);
  EXPECT_TRUE(found);

  // Code 0 lifts the failure, so the same request now goes through. Only then is Bob gone from
  // Alice's data and told that she deleted him.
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
  // The text mixes a brace-enclosed prefix, Chinese characters, a space and a bracketed face, and
  // Bob's line must carry it unchanged after the sender, the message type 0 and the duration 0.
  const QString text = QString::fromUtf8("{\"font\":1}你好 Bob[微笑]");
  emit chat_->sendText(toBob(TextMessage, text));
  ASSERT_TRUE(sent.waitFor());
  EXPECT_EQ(std::get<0>(sent.last()).code, 0);
  ASSERT_TRUE(bobSays(QString("recv %1 0 0 ").arg(kAlice) + text));

  bobDoes(QString("text %1 hello Alice").arg(kAlice));
  ASSERT_TRUE(got.waitFor());
  EXPECT_EQ(std::get<0>(got.last()).fromUserId, kBob);
  EXPECT_EQ(std::get<0>(got.last()).content, "hello Alice");

  // The length is given explicitly: 8 bytes of PNG signature plus 21 characters of text make 29.
  // There is no real image behind the signature, so the test compares bytes and never decodes the
  // picture.
  const QByteArray picture("\x89PNG\r\n\x1a\n-- Alice's picture --", 29);
  const QString path = QDir(home_.path()).filePath("mine.png");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(picture);
  // Closing writes out buffered bytes, so the whole picture is on disk before the agent is given
  // its path.
  file.close();
  emit chat_->sendPicture(toBob(PictureMessage, path));
  ASSERT_TRUE(sent.waitFor(2));
  // The result names Alice's own copy in her chat pictures, which the history keeps.
  const QString kept = std::get<1>(sent.last()).content;
  EXPECT_TRUE(kept.startsWith(FilePathMgr::instance()->getUserChatPicPath())) << kept.toStdString();
  QFile copy(kept);
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), picture);
  ASSERT_TRUE(bobSays(QString("recv %1 1 0 ").arg(kAlice)));
  // Bob's line reads "recv sender 1 0 path". Section 4 is everything from the fifth word on, so a
  // path containing spaces stays whole.
  QFile received(bobLine_.section(' ', 4));
  ASSERT_TRUE(received.open(QIODevice::ReadOnly)) << bobLine_.toStdString();
  EXPECT_EQ(received.readAll(), picture);
  // The prefix shows that Bob wrote a file of his own; equal bytes alone would also be found if
  // his line named Alice's copy.
  EXPECT_TRUE(received.fileName().startsWith(QDir(home_.path()).filePath("bob-"))) << bobLine_.toStdString();
}

// A one-second recording each way: encoded and sent as its duration and net name, fetched and
// decoded on the other side into a WAV of the sender's length inside the receiver's folders.
TEST_F(ImRoad, VoicesTravelBothWays) {
  signInBoth();
  const QString recording = QDir(home_.path()).filePath("said.wav");
  // A count of 8000 gives one second of sound, which is why 1000 milliseconds is both the duration
  // sent and the length expected on each side.
  ASSERT_TRUE(voicetest::writeFile(recording, voicetest::wavFile({}, voicetest::sine(8000, 2))));
  SignalRecorder sent(chat_, &ChatAgent::sig_onSendChatMessage);
  SignalRecorder got(chat_, &ChatAgent::sig_recvMessage);

  emit chat_->sendSound(toBob(VoiceMessage, recording, 1000));
  ASSERT_TRUE(sent.waitFor());
  EXPECT_EQ(std::get<0>(sent.last()).code, 0);
  // Unlike a picture, whose result names a copy, a voice result names the recording that was
  // passed in.
  EXPECT_EQ(std::get<1>(sent.last()).content, recording);
  ASSERT_TRUE(bobSays(QString("recv %1 %2 1000 ").arg(kAlice).arg(VoiceMessage)));
  const QString bobHeard = bobLine_.section(' ', 4);
  EXPECT_TRUE(bobHeard.startsWith(QDir(home_.path()).filePath("bob-"))) << bobLine_.toStdString();
  EXPECT_EQ(voicetest::wavMilliseconds(bobHeard), 1000) << bobLine_.toStdString();

  // Bob sends the very file Alice just sent, so this step also relies on her send leaving the
  // recording in place.
  bobDoes(QString("voice %1 1000 %2").arg(kAlice).arg(recording));
  ASSERT_TRUE(bobSays(QString("sent 0 0 %1 %2").arg(VoiceMessage).arg(recording)));
  ASSERT_TRUE(got.waitFor());
  const Vy_RecvMsgData heard = std::get<0>(got.last());
  EXPECT_EQ(heard.fromUserId, kBob);
  EXPECT_EQ(heard.duration, 1000);
  EXPECT_TRUE(heard.content.startsWith(FilePathMgr::instance()->getUserChatAudioPath())) << heard.content.toStdString();
  EXPECT_EQ(voicetest::wavMilliseconds(heard.content), 1000) << heard.content.toStdString();
}

// A send the server swallows times out on the client's own tick: one result, code 408.
TEST_F(ImRoad, ASwallowedSendTimesOutOnce) {
  signInBoth();
  service_.mts().Swallow(vycmd::kUplinkMessage, true);
  SignalRecorder sent(chat_, &ChatAgent::sig_onSendChatMessage);
  emit chat_->sendText(toBob(TextMessage, "lost"));
  // The request must have reached the server before time is moved forward; otherwise the advance
  // could pass before there is a pending request to time out.
  ASSERT_TRUE(
      service_.mts().WaitFor([](const devserver::ReceivedFrame& r) { return r.frame.cmd == vycmd::kUplinkMessage; }));
  vytest::TransportRig::Advance(kRequestTimeoutMs);
  ASSERT_TRUE(sent.waitFor());
  EXPECT_EQ(std::get<0>(sent.last()).code, kRequestTimedOut);
  // A second full timeout, followed by a run of the event loop, gives a repeated result the chance
  // to show up before the count is checked.
  vytest::TransportRig::Advance(kRequestTimeoutMs);
  QCoreApplication::processEvents();
  EXPECT_EQ(sent.count(), 1u);
}

// Adding a friend under each of Bob's verification settings, Alice asking: every flow ends in its
// tips on both sides, and in a friendship kept by both exactly when it was granted.
struct AddFriendFlow {
  const char* name;
  uint32_t bobTakes;    // Bob's verification setting on the server
  bool bobConfirms;     // under a verification message: Bob's decision
  const char* message;  // the verification message or the answer to Bob's question
  // The expected end state, checked against both Alice's kept data and Bob's reloaded list.
  bool befriended;
};

constexpr uint32_t kBobsQuestion = 7;
const char* const kBobsAnswer = "green";

class AddFriend : public ImRoad, public testing::WithParamInterface<AddFriendFlow> {};

TEST_P(AddFriend, EndsInTheTipsOfBothSides) {
  const AddFriendFlow& flow = GetParam();
  // The two start out as friends, so the friendship is removed and Bob's setting written before
  // anyone signs in; the lists loaded at sign-in then already lack the other user.
  service_.directory().With([&](devserver::DirectoryData& data) {
    data.Unfriend(kAlice, kBob);
    data.Find(kBob)->settings = devserver::FriendSettings{flow.bobTakes, kBobsQuestion, kBobsAnswer};
  });
  signInBoth();
  SignalRecorder allowed(buddy_, &BuddyAgent::sig_allowTip);
  SignalRecorder rejected(buddy_, &BuddyAgent::sig_rejectTip);
  SignalRecorder identityAsked(buddy_, &BuddyAgent::sig_veryIdentityTip);
  SignalRecorder questionAsked(buddy_, &BuddyAgent::sig_answerQuestionTip);
  SignalRecorder waiting(buddy_, &BuddyAgent::sig_waitVerify);
  SignalRecorder wrong(buddy_, &BuddyAgent::sig_answerWrong);
  SignalRecorder rightAllowed(buddy_, &BuddyAgent::sig_answerRightAllowTip);
  // Sends the second step of a flow: type 1 with question -1 carries a verification message, type
  // 4 with the question's number carries an answer. The text comes from the flow in both cases.
  const auto askBob = [&](int type, int question) {
    Vy_FriendVerificationRequest request;
    request.userId = kAlice;
    request.friendInfo.userId = kBob;
    request.verifyType = type;
    request.questionType = question;
    request.verifyMsg = QString::fromUtf8(flow.message);
    emit buddy_->sendFriendVerificationRequest(request);
  };
  const QString alice = QString::number(kAlice);

  emit buddy_->addFriendRequest(Vy_AddFriendRequest{kAlice, kBob});
  switch (flow.bobTakes) {
    case devserver::kAnyoneMayAdd:
      ASSERT_TRUE(allowed.waitFor());
      ASSERT_TRUE(bobSays("tip allow " + alice));
      break;
    case devserver::kNobodyMayAdd: ASSERT_TRUE(rejected.waitFor()); break;
    case devserver::kVerificationNeeded:
      ASSERT_TRUE(identityAsked.waitFor());
      askBob(1, -1);  // no question
      ASSERT_TRUE(waiting.waitFor());
      // Bob must have received the request before he can decide on it, so his tip is awaited
      // before the confirm command.
      ASSERT_TRUE(bobSays(QString("tip reply-verify-identity %1 %2").arg(alice, flow.message)));
      bobDoes(QString("confirm %1 %2").arg(alice).arg(flow.bobConfirms ? devserver::kFriendAccepted : 0));
      ASSERT_TRUE(bobSays("result confirm 0 "));
      if (flow.bobConfirms) {
        ASSERT_TRUE(bobSays("tip confirm-allow " + alice));
        ASSERT_TRUE(allowed.waitFor());
      } else {
        ASSERT_TRUE(rejected.waitFor());
      }
      break;
    case devserver::kQuestionAsked:
      ASSERT_TRUE(questionAsked.waitFor());
      EXPECT_EQ(std::get<1>(questionAsked.last()), static_cast<int>(kBobsQuestion));
      // The question number is taken from the tip and sent back, so the server's 7 makes the full
      // round trip.
      askBob(4, std::get<1>(questionAsked.last()));
      if (flow.befriended) {
        ASSERT_TRUE(rightAllowed.waitFor());
        ASSERT_TRUE(bobSays("tip allow " + alice));
      } else {
        ASSERT_TRUE(wrong.waitFor());
      }
      break;
    default: FAIL() << "no flow for setting " << flow.bobTakes;
  }
  for (SignalRecorder<Vy_FriendBaseInfoData>* tip : {&allowed, &rejected, &rightAllowed, &wrong}) {
    // Only one of these tips fires in a flow, so the others are empty and have no last entry to
    // read.
    if (tip->count()) {
      EXPECT_EQ(std::get<0>(tip->last()).userId, kBob);
    }
  }

  Vy_FriendBaseInfoData bob;
  bool found = false;
  buddy_->getFriendBaseInfo(kBob, bob, found);
  EXPECT_EQ(found, flow.befriended);
  // The name counts only when Bob was found. In a refused flow found is false, the left side is
  // false, and that equals befriended.
  EXPECT_EQ(found && bob.nickName == "Bob", flow.befriended);
  // Bob's next list (the refresh after his tip, or this reload) shows whether he keeps Alice.
  bobDoes("load");
  ASSERT_TRUE(bobSays("friends "));
  EXPECT_EQ(bobLine_.contains(alice + "/"), flow.befriended) << bobLine_.toStdString();
  // Exactly one final tip may reach Alice. In VerificationConfirmed allowed gives 1 and the other
  // three 0; the identity, question and waiting tips are steps on the way and stay out of the sum.
  EXPECT_EQ(allowed.count() + rejected.count() + rightAllowed.count() + wrong.count(), 1u);
}

// Settings with two possible outcomes have a row for each. The name becomes the last part of the
// test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EachVerifySetting, AddFriend,
    testing::Values(AddFriendFlow{"Anyone", devserver::kAnyoneMayAdd, false, "", true},
                    AddFriendFlow{"Nobody", devserver::kNobodyMayAdd, false, "", false},
                    AddFriendFlow{"VerificationConfirmed", devserver::kVerificationNeeded, true, "it is me", true},
                    AddFriendFlow{"VerificationRefused", devserver::kVerificationNeeded, false, "it is me", false},
                    AddFriendFlow{"QuestionAnsweredRight", devserver::kQuestionAsked, false, kBobsAnswer, true},
                    AddFriendFlow{"QuestionAnsweredWrong", devserver::kQuestionAsked, false, "red", false}),
    [](const testing::TestParamInfo<AddFriendFlow>& flow) { return std::string(flow.param.name); });

}  // namespace
