// The one-to-one chat view over the facade's agents: each send's answer is drawn and stored by
// its friend's view alone, and only when it was delivered; pages of the history reach the view
// that asked for them.
#include "paneva/chat_view.h"

#include "commands/command_table.h"
#include "dorvant/vy_client.h"
#include "gearbin/file_path_mgr.h"
#include "hall_view_test.h"
#include "packed_value.h"
#include "paneva/friend_list_view.h"
#include "paneva/group_chat_view.h"

#include <QDir>
#include <QImage>

#include <functional>

namespace {

using namespace hall_test;

// Someone who is no friend of the signed-in user.
constexpr quint64 kStranger = (quint64(11) << 32) + 2002;

class ChatViewTest : public HallViewTest {
 protected:
  // Loads the friend list before each test, as a send to someone who is not in it fails with
  // kRequestUserNotFound. The recorder is attached before the request, so the answer cannot be
  // missed, and the test goes on only after the list has arrived.
  ChatViewTest() {
    FriendListView friends;
    SignalRecorder<Vy_GetBranchListResponse> loaded(&friends, &FriendListView::sig_getBranchListAndDetailInfo);
    friends.getBranchListAndDetailInfo();
    answerLoad({{1, "Friends", {{kBob, ""}, {kBobTwin, ""}}}}, {{kBob, "Bob"}, {kBobTwin, "Twin"}});
    EXPECT_TRUE(loaded.waitFor());
  }

  // The number of rows stored for a friend.
  int storedFor(ChatView& view, quint64 friendId) {
    SignalRecorder<int, quint64> counts(&view, &ChatView::sig_onGetDBMessageCount);
    view.getDBMessageCount();
    // A count asked for earlier by another view may come first: wait for this friend's own.
    int stored = -1;
    // The start value -1 means no count yet, because 0 is a valid answer. With the answers (3,
    // twin) and (1, Bob) waiting, a call for Bob gives 1.
    EXPECT_TRUE(waitUntil([&] {
      for (size_t i = 0; i < counts.count(); ++i)
        if (std::get<1>(counts.at(i)) == friendId) stored = std::get<0>(counts.at(i));
      return stored >= 0;
    }));
    return stored;
  }

  // Writes the same 8 by 8 red image to the same path on each call, so a later call can serve as
  // the expected picture.
  QString picture() {
    const QString path = QDir(rig_.home()).filePath("sent.png");
    writeFile(path, pngOf(8, 8, Qt::red));
    return path;
  }
  // The length is part of the file name, giving voice0.wav and voice7.wav. A second call with the
  // same length returns the same path, which the check of voicePath relies on.
  QString recording(int seconds) {
    const QString path = QDir(rig_.home()).filePath(QStringLiteral("voice%1.wav").arg(seconds));
    writeFile(path, recordedWav(seconds));
    return path;
  }
};

// Runs one table of sends through Bob's view and keeps running totals, so a send drawn, reported
// or stored twice upsets a later check. The twin's view listens all the while and must stay
// silent.
TEST_F(ChatViewTest, OnlyADeliveredSendIsDrawnAndStoredAndOnlyByItsFriendsView) {
  ChatView bob(kBob, nullptr);
  ChatView twin(kBobTwin, nullptr);
  SignalRecorder<ChatContentInfo> texts(&bob, &ChatView::sig_sendTextMsg);
  SignalRecorder<ChatPicInfo> pictures(&bob, &ChatView::sig_sendPictureMsg);
  SignalRecorder<ChatVoiceInfo> voices(&bob, &ChatView::sig_sendSoundMsg);
  SignalRecorder<Vy_ChatResult, Vy_SendMsgRequest> failures(&bob, &ChatView::sig_sendMsgFailed);
  SignalRecorder<ChatContentInfo> twinTexts(&twin, &ChatView::sig_sendTextMsg);
  SignalRecorder<Vy_ChatResult, Vy_SendMsgRequest> twinFailures(&twin, &ChatView::sig_sendMsgFailed);

  // An upload failure ends the send before the chat server is asked; the other three outcomes are
  // decided by the server's answer or its absence.
  enum Outcome { kDelivered, kServerRefused, kUploadFailed, kTimedOut };
  struct Case {
    const char* name;
    int kind;
    int seconds;
    Outcome outcome;
  };
  // Twelve sends, of which four are delivered: one text, one picture and two voices. The other
  // eight must each give one failure and leave the stored count as it was.
  const Case cases[] = {
      {"text delivered", TextMessage, -1, kDelivered},
      {"text refused by the server", TextMessage, -1, kServerRefused},
      {"text timed out", TextMessage, -1, kTimedOut},
      {"picture delivered", PictureMessage, -1, kDelivered},
      {"picture refused by the server", PictureMessage, -1, kServerRefused},
      {"picture never uploaded", PictureMessage, -1, kUploadFailed},
      {"picture timed out", PictureMessage, -1, kTimedOut},
      {"voice of 0 s delivered", VoiceMessage, 0, kDelivered},
      {"voice of 7 s delivered", VoiceMessage, 7, kDelivered},
      {"voice refused by the server", VoiceMessage, 7, kServerRefused},
      {"voice never uploaded", VoiceMessage, 7, kUploadFailed},
      {"voice timed out", VoiceMessage, 7, kTimedOut},
  };
  size_t drawn = 0;
  size_t failed = 0;
  int stored = 0;
  // The JSON object in front is the font header. The view is expected to split it off, giving the
  // font family from "f" and only the rest as content.
  const QString text = QStringLiteral(R"({"f":"宋体","s":"12"}hello [微笑])");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t sends = rig_.count("UplinkMessage");
    // Set anew in each round, so that a failing upload does not carry over into the next case.
    rig_.http().setFailure(devserver::Route::Upload,
                           c.outcome == kUploadFailed ? devserver::Failure::ServerError : devserver::Failure::None);
    if (c.kind == TextMessage) bob.sendText(QString(), text);
    if (c.kind == PictureMessage) bob.sendPicture(QString(), picture());
    if (c.kind == VoiceMessage) bob.sendSound(QString(), recording(c.seconds), c.seconds);
    // After a failed upload no message is expected at the server, so there is nothing to answer.
    if (c.outcome != kUploadFailed) {
      answerNext("UplinkMessage", [&](IKorvoCallBackNotify& server, int cseq) {
        if (c.outcome == kTimedOut)
          server.OnTimeOut(vycmd::kUplinkMessage, cseq);
        else
          server.RecvMsg_RecvSendMessageResponse(bytes(result(c.outcome == kDelivered ? 0 : 5)), cseq);
      });
      ASSERT_EQ(rig_.count("UplinkMessage"), sends + 1);
      const UplinkMessageRequest_s wire = rig_.requests<UplinkMessageRequest_s>("UplinkMessage").back();
      EXPECT_EQ(vytest::Value(wire.to_user_id), kBob);  // all 64 bits
      EXPECT_STREQ(wire.mts_ip, "10.0.0.9");
    }
    if (c.outcome == kDelivered) {
      ++drawn;
      ++stored;
      // The sum over the three recorders has to equal the total so far, so a message drawn under
      // an extra signal would not match.
      ASSERT_TRUE(waitUntil([&] { return texts.count() + pictures.count() + voices.count() == drawn; }));
    } else {
      ++failed;
      ASSERT_TRUE(failures.waitFor(failed));
      const Vy_ChatResult why = std::get<0>(failures.last());
      // A refusal gives code 5 and a timeout kRequestTimedOut, both with spareCode 0. A failed
      // upload is the reverse: code 0 and spareCode kSpareSendFailed, so code alone does not tell
      // success.
      EXPECT_EQ(why.code, c.outcome == kServerRefused ? 5 : c.outcome == kTimedOut ? kRequestTimedOut : 0);
      EXPECT_EQ(why.spareCode, c.outcome == kUploadFailed ? kSpareSendFailed : 0);
      EXPECT_EQ(std::get<1>(failures.last()).msgType, c.kind);
    }
    // Lets pending work finish first, so that a row stored by mistake after a failure is counted
    // too.
    rig_.settle();
    EXPECT_EQ(storedFor(bob, kBob), stored);
  }
  rig_.http().setFailure(devserver::Route::Upload, devserver::Failure::None);

  ASSERT_EQ(texts.count(), 1u);
  EXPECT_EQ(std::get<0>(texts.last()).content, QStringLiteral("hello [微笑]"));
  EXPECT_EQ(std::get<0>(texts.last()).fontFamily, QStringLiteral("宋体"));
  EXPECT_TRUE(std::get<0>(texts.last()).title.contains("Alice"));
  ASSERT_EQ(pictures.count(), 1u);
  // The user's own copy of the picture is drawn (and stored), as a received one is.
  EXPECT_EQ(QImage(std::get<0>(pictures.last()).picturePath), QImage(picture()));
  EXPECT_TRUE(std::get<0>(pictures.last()).picturePath.startsWith(FilePathMgr::instance()->getUserChatPicPath()));
  ASSERT_EQ(voices.count(), 2u);
  EXPECT_EQ(std::get<0>(voices.at(0)).duration, "0");
  EXPECT_EQ(std::get<0>(voices.at(1)).duration, "7");
  EXPECT_EQ(std::get<0>(voices.at(1)).voicePath, recording(7));

  EXPECT_EQ(twinTexts.count() + twinFailures.count(), 0u);
  EXPECT_EQ(storedFor(twin, kBobTwin), 0);
}

// Covers sends that are turned down before they reach the server: a text that is too long and a
// receiver who is no friend.
TEST_F(ChatViewTest, RefusedSendsAndSendsToSomeoneWhoIsNoFriendGoNowhere) {
  ChatView bob(kBob, nullptr);
  ChatView stranger(kStranger, nullptr);
  SignalRecorder<Vy_ChatResult, Vy_SendMsgRequest> bobFailures(&bob, &ChatView::sig_sendMsgFailed);
  SignalRecorder<Vy_ChatResult, Vy_SendMsgRequest> strangerFailures(&stranger, &ChatView::sig_sendMsgFailed);

  // One byte more than fits: each x takes one byte, so the text has 8192 against a limit of 8191.
  bob.sendText(QString(), QString(8192, QLatin1Char('x')));  // over the record's 8191 bytes
  ASSERT_TRUE(bobFailures.waitFor());
  EXPECT_EQ(std::get<0>(bobFailures.last()).code, kRequestRefused);
  EXPECT_EQ(std::get<0>(bobFailures.last()).spareCode, kSpareTextTooLong);

  stranger.sendText(QString(), "hi");
  ASSERT_TRUE(strangerFailures.waitFor());
  EXPECT_EQ(std::get<0>(strangerFailures.last()).code, kRequestUserNotFound);
  EXPECT_EQ(std::get<1>(strangerFailures.last()).toUserId, kStranger);
  Vy_FriendBaseInfoData none;
  EXPECT_FALSE(stranger.getFriendBaseInfo(none));

  // Settling before the counts gives a late request or a second failure the chance to show up;
  // checked at once, the zero would prove little.
  rig_.settle();
  EXPECT_EQ(rig_.count("UplinkMessage"), 0u);  // nothing to receiver 0, nothing cut
  EXPECT_EQ(bobFailures.count(), 1u);
  EXPECT_EQ(strangerFailures.count(), 1u);
}

TEST_F(ChatViewTest, AHistoryPageReachesTheViewOfItsFriendAndAnEmptyOneTheViewThatAsked) {
  ChatView bob(kBob, nullptr);
  ChatView twin(kBobTwin, nullptr);
  SignalRecorder<QList<MessageInfo>> bobPages(&bob, &ChatView::sig_onGetDBMessages);
  SignalRecorder<QList<MessageInfo>> twinPages(&twin, &ChatView::sig_onGetDBMessages);

  SignalRecorder<ChatContentInfo> texts(&bob, &ChatView::sig_sendTextMsg);
  for (const char* text : {"one", "two"}) {
    // Each send is answered before the next one starts, which fixes the stored order as "one",
    // then "two".
    bob.sendText(QString(), text);
    answerNext("UplinkMessage", [](IKorvoCallBackNotify& server, int cseq) {
      server.RecvMsg_RecvSendMessageResponse(bytes(result(0)), cseq);
    });
  }
  // Waits until both are drawn, so the page is asked for only after both deliveries were handled.
  ASSERT_TRUE(texts.waitFor(2));

  bob.getDBMessages(1, 10);
  ASSERT_TRUE(bobPages.waitFor());
  const QList<MessageInfo> page = std::get<0>(bobPages.last());
  ASSERT_EQ(page.size(), 2);
  EXPECT_EQ(page[0].friendID, kBob);
  EXPECT_EQ(page[0].content, "one");
  // A sent message is stored under the sender's own name, here Alice, although friendID is Bob's.
  // sendOrRecv is true for sent rows.
  EXPECT_EQ(page[0].friendName, "Alice");
  EXPECT_TRUE(page[0].sendOrRecv);

  twin.getDBMessages(1, 10);  // nothing stored for the twin: an empty page
  ASSERT_TRUE(twinPages.waitFor());
  EXPECT_TRUE(std::get<0>(twinPages.last()).isEmpty());
  // An empty page has no rows to name its friend, so a wrong route would show as a second page at
  // Bob's view. The exact counts after settling rule that out.
  rig_.settle();
  EXPECT_EQ(bobPages.count(), 1u);
  EXPECT_EQ(twinPages.count(), 1u);
}

}  // namespace

namespace {

// Before the client made its agents (VyClient::initConnect) the chat views ask, send and store
// nothing; a window made that early must not bring the process down.
TEST(ChatViewsWithoutAgentsTest, AskAndSendNothing) {
  // The test means something only while no agents exist; if they were already made in this
  // process, it stops here.
  ASSERT_EQ(VyClient::instance()->getChatAgent(), nullptr);
  ChatView chat(hall_test::kBob, nullptr);
  SignalRecorder<Vy_ChatResult, Vy_SendMsgRequest> failed(&chat, &ChatView::sig_sendMsgFailed);
  chat.getDBMessageCount();
  chat.getDBMessages(1, 10);
  chat.sendText(QString(), QStringLiteral("text"));
  chat.sendPicture(QString(), QStringLiteral("/p.png"));
  chat.sendSound(QString(), QStringLiteral("/v.wav"), 3);
  Vy_FriendBaseInfoData info;
  EXPECT_FALSE(chat.getFriendBaseInfo(info));

  GroupChatView group(hall_test::kGroupA, 0, nullptr);
  group.getDBMessageCount();
  group.getDBMessages(1, 10);
  group.sendGroupMessage(QStringLiteral("text"), QStringLiteral("{}text"));
  group.sendGroupPicture(QStringLiteral("/p.png"), QString());
  group.encodSendGroupAudio(QStringLiteral("/v.wav"), 3, QString());
  EXPECT_TRUE(group.getUserNickName(hall_test::kBob).isEmpty());
  // The condition never holds, so this just waits out its limit and gives a late failure signal
  // time to arrive before the count is checked.
  waitUntil([] { return false; }, 100);
  EXPECT_EQ(failed.count(), 0u);
}

}  // namespace
