// The room chat agent on a recording signalling client and hubs of its own, living on the
// test's thread: public messages in both forms and their answers, received room messages,
// private messages waiting for their receiver's address, and broadcasts.
#include "dorvant/agents/room_chat_agent.h"
#include "dorvant/agents/buddy_agent.h"
#include "dorvant/hubs/buddy_sig_sender.h"
#include "dorvant/hubs/chat_sig_sender.h"
#include "dorvant/hubs/group_chat_sig_sender.h"
#include "dorvant/records/group_callback_records.h"
#include "dorvant/records/room_callback_records.h"
#include "korvo_common_holder.h"
#include "packed_value.h"
#include "pending_request_cache.h"
#include "qt_test_support.h"
#include "recording_korvo.h"

#include <gtest/gtest.h>
#include <QThread>

#include <cstring>

namespace {

// Bob is the sender in the sending tests. Carol receives the private messages and is also the
// author of the received room messages.
constexpr quint64 kBob = 10002;
constexpr quint64 kCarol = 10003;
constexpr quint64 kRoom = 20001;

class RoomChatAgentTest : public ::testing::Test {
 protected:
  // The chat agent holds a pointer to the buddy agent, so it is deleted first. Both go in this
  // body because the holder, the hubs and the recorder they were built on are members, which C++
  // destroys only after the body has run.
  ~RoomChatAgentTest() override {
    delete chat_;
    delete buddies_;
  }

  // Returns the recorded requests of one method in the order they were recorded, each with its
  // cseq. A test puts that cseq into a hub signal to answer exactly this request. Record has to be
  // the structure that belongs to the method, since the bytes are read as whatever type is named
  // here.
  template <typename Record>
  std::vector<std::pair<int, Record>> sent(const std::string& method) const {
    return korvo_.Read([&](const std::vector<RecordedRequest>& calls) {
      std::vector<std::pair<int, Record>> out;
      for (const auto& call : calls)
        if (call.method == method) out.emplace_back(call.cseq, call.As<Record>());
      return out;
    });
  }

  // Makes a user's address known by emitting the buddy agent's own signal, so no look-up has to be
  // answered first. The address and port are the ones the tests later expect inside the sent
  // message.
  void address(quint64 user) {
    Vy_UserOnlineStateInfo state;
    state.userId = user;
    state.onlineState = 1;
    state.mtsIp = QStringLiteral("127.0.0.1");
    state.mtsPort = 7100;
    emit buddies_->sig_showUserOnlineStateInfo(state);
  }

  // Delivers a room message as if the server had pushed it. The text must be shorter than the
  // message field: the copy leaves out the closing zero and relies on the zeroed structure to
  // supply it, and message_len counts the characters alone, 9 for "no header".
  void groupMessage(uint32_t groupType, const char* text) {
    GroupChatMessage_s message{};
    message.group_id = kRoom;
    message.from_user_id = kCarol;
    message.group_type = groupType;
    message.message_len = static_cast<uint32_t>(std::strlen(text));
    std::memcpy(message.message, text, message.message_len);
    emit groupHub_.sig_onNotifyRecvGroupMsg(RecvGroupMsgRequest_t(message));
  }

  // Stays the first member: members are initialised in the order of declaration, so the Qt
  // application exists before the hubs and agents below are built.
  const bool appReady_ = [] {
    testApp();
    return true;
  }();
  RecordingKorvo korvo_;
  KorvoCommonHolder holder_{korvo_};
  ChatSigSender chatHub_;
  GroupChatSigSender groupHub_;
  BuddySigSender buddyHub_;
  // Declared after the holder and hub it takes and before chat_, whose constructor receives this
  // pointer. Moving it below chat_ would pass on an uninitialised pointer.
  BuddyAgent* buddies_ = new BuddyAgent(holder_, buddyHub_, QThread::currentThread());
  RoomChatAgent* chat_ =
      new RoomChatAgent({&holder_, &chatHub_, &groupHub_, buddies_, nullptr}, QThread::currentThread());
};

// Two messages to Carol are held until her address arrives, then leave in the order they were
// given. Their results follow the order of the answers instead, so the second message is reported
// first.
TEST_F(RoomChatAgentTest, PrivateMessagesWaitForTheAddressInOrderAndEachIsAnsweredOnce) {
  SignalRecorder results(chat_, &RoomChatAgent::sig_onSendShowPrivateChatMessage);
  emit chat_->sendShowPrivateMessage(kBob, kCarol, QStringLiteral("one"));
  emit chat_->sendShowPrivateMessage(kBob, kCarol, QStringLiteral("two"));
  EXPECT_TRUE(sent<UplinkMessageRequest_s>("UplinkMessage").empty());
  address(kCarol);
  const auto messages = sent<UplinkMessageRequest_s>("UplinkMessage");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_STREQ(messages[0].second.message, "one");
  EXPECT_STREQ(messages[1].second.message, "two");
  EXPECT_EQ(messages[1].second.message_type, 100u);
  // The length leaves out the closing zero: "two" gives 3.
  EXPECT_EQ(messages[1].second.message_length, 3u);
  EXPECT_STREQ(messages[1].second.mts_ip, "127.0.0.1");
  EXPECT_EQ(messages[1].second.mts_port, 7100u);
  address(kCarol);  // nothing is left waiting
  EXPECT_EQ(sent<UplinkMessageRequest_s>("UplinkMessage").size(), 2u);

  // A one-to-one message waits beside them in the shared cache: it is not this agent's.
  Vy_SendMsgRequest friendMessage;
  friendMessage.msgType = TextMessage;
  // The entry is put in by hand under a number of its own, so that the answer to 9999 below finds
  // a request in the cache which is not a room message.
  PendingRequestCache::instance()->insert(9999, QVariant::fromValue(friendMessage));
  Vy_ChatResult ok;
  emit chatHub_.sig_onSendChatMessage(9999, ok);
  // The second message fails before the first is answered. Each result must therefore be matched
  // by cseq and not by position: "two" comes out with the time-out, then "one" with code 0.
  emit chatHub_.sig_requestFailed(0, messages[1].first, kRequestTimedOut);
  emit chatHub_.sig_onSendChatMessage(messages[0].first, ok);
  emit chatHub_.sig_onSendChatMessage(messages[1].first, ok);  // already answered by its time-out
  ASSERT_TRUE(results.waitFor(2));
  // waitFor(2) can return as soon as two results are in. Running the remaining events gives a
  // surplus result, from 9999 or from the late answer, the chance to arrive before the exact count
  // is checked.
  QCoreApplication::processEvents();
  ASSERT_EQ(results.count(), 2u);
  EXPECT_EQ(std::get<0>(results.at(0)).code, kRequestTimedOut);
  EXPECT_EQ(std::get<1>(results.at(0)).content, QStringLiteral("two"));
  EXPECT_EQ(std::get<0>(results.at(1)).code, 0);
  EXPECT_EQ(std::get<1>(results.at(1)).content, QStringLiteral("one"));
  // kept starts out invalid, so it is valid at the end only if the answer to 9999 left the entry
  // where it was.
  QVariant kept;
  PendingRequestCache::instance()->take(9999, &kept);
  EXPECT_TRUE(kept.isValid());
}

// How a look-up of the receiver's address ends without the address, and the result each
// waiting message gets.
struct LookUpEnd {
  const char* name;
  // A plain function pointer is enough because the lambdas in the rows capture nothing. The hub
  // and the cseq of the look-up to be ended come in as arguments.
  void (*end)(BuddySigSender& hub, int cseq);
  int code;
  const char* text;
};

// GoogleTest finds this by argument-dependent look-up and shows the row's name in its output.
// Without it the structure would be printed as raw bytes.
void PrintTo(const LookUpEnd& row, std::ostream* out) { *out << row.name; }

// WithParamInterface is added instead of deriving from TestWithParam, because the fixture already
// brings in ::testing::Test and a second copy of that base would be ambiguous.
class LookUpWithoutAddress : public RoomChatAgentTest, public ::testing::WithParamInterface<LookUpEnd> {};

// Runs once for each row of the table at the end. Two messages wait for the same receiver, the row
// ends the look-up in its own way, and both messages must come back with the row's code and text.
TEST_P(LookUpWithoutAddress, AnswersEachWaitingPrivateMessageOnceWithTheFailure) {
  SignalRecorder results(chat_, &RoomChatAgent::sig_onSendShowPrivateChatMessage);
  emit chat_->sendShowPrivateMessage(kBob, kCarol, QStringLiteral("one"));
  emit chat_->sendShowPrivateMessage(kBob, kCarol, QStringLiteral("two"));
  const auto lookUps = sent<GetUserOnlineStateRequest_s>("GetUserOnlineState");
  ASSERT_FALSE(lookUps.empty());

  // Another kind of look-up failing for the same user leaves the messages waiting.
  Vy_GetUserOnlineStateRequest groupLookUp;
  // The user is the same and just the type differs, 1 here against 2 in the two-receiver test. The
  // agent has to check the type as well as the user id before it gives up the waiting messages.
  groupLookUp.userIds = {kCarol};
  groupLookUp.type = 1;
  emit buddies_->sig_requestFailed(Vy_ChatResult(), QVariant::fromValue(groupLookUp));
  QCoreApplication::processEvents();
  EXPECT_EQ(results.count(), 0u);

  // Just the first look-up is ended, yet both messages must be answered: the failure counts for
  // the receiver, not for a single message.
  GetParam().end(buddyHub_, lookUps.front().first);
  ASSERT_TRUE(results.waitFor(2));
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(std::get<0>(results.at(i)).code, GetParam().code);
    EXPECT_EQ(std::get<0>(results.at(i)).msg, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(std::get<1>(results.at(i)).toUserId, kCarol);
    EXPECT_EQ(std::get<1>(results.at(i)).msgType, RoomPrivateMessage);
  }
  // Failures are reported in the order the messages were given.
  EXPECT_EQ(std::get<1>(results.at(0)).content, QStringLiteral("one"));
  EXPECT_EQ(std::get<1>(results.at(1)).content, QStringLiteral("two"));

  // Later answers find nothing waiting: each message has its one result.
  for (const auto& lookUp : sent<GetUserOnlineStateRequest_s>("GetUserOnlineState"))
    emit buddyHub_.sig_getUserOnlineStateResponse(lookUp.first, Vy_GetUserOnlineStateResponse());
  // Even a usable address arriving now must not send the messages, since their failure has already
  // been reported.
  address(kCarol);
  QCoreApplication::processEvents();
  EXPECT_TRUE(sent<UplinkMessageRequest_s>("UplinkMessage").empty());
  EXPECT_EQ(results.count(), 2u);
}

// The last argument makes the row's name the end of the test's name, for example .../TimedOut.
// Names must therefore be unique and consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(EachEnd, LookUpWithoutAddress,
                         ::testing::Values(LookUpEnd{"TimedOut",
                                                     [](BuddySigSender& hub, int cseq) {
                                                       emit hub.sig_requestFailed(0, cseq, kRequestTimedOut);
                                                     },
                                                     kRequestTimedOut, "the server did not answer in time"},
                                           LookUpEnd{"NotSent",
                                                     [](BuddySigSender& hub, int cseq) {
                                                       emit hub.sig_requestFailed(0, cseq, kRequestNotSent);
                                                     },
                                                     kRequestNotSent, "the request could not be sent"},
                                           // The service leaves users it does not know out of its answer.
                                           LookUpEnd{"AnsweredWithoutTheReceiver",
                                                     [](BuddySigSender& hub, int cseq) {
                                                       Vy_UserOnlineStateInfo someoneElse;
                                                       // The answer itself succeeds but lists Bob, while
                                                       // Carol was asked for. The agent has to notice her
                                                       // absence, as no failure signal is emitted in this
                                                       // case.
                                                       someoneElse.userId = kBob;
                                                       Vy_GetUserOnlineStateResponse answer;
                                                       answer.states = {someoneElse};
                                                       emit hub.sig_getUserOnlineStateResponse(cseq, answer);
                                                     },
                                                     kRequestUserNotFound, "the receiver could not be found"}),
                         [](const ::testing::TestParamInfo<LookUpEnd>& row) { return std::string(row.param.name); });

// A look-up that asked for two receivers and was answered for one: that one's message leaves,
// the other's is answered with the failure.
TEST_F(RoomChatAgentTest, ALookUpAnsweredForOneOfTwoReceiversSendsOneAndFailsTheOther) {
  constexpr quint64 kDave = 10004;
  constexpr int kBothLookUp = 9998;
  SignalRecorder results(chat_, &RoomChatAgent::sig_onSendShowPrivateChatMessage);
  emit chat_->sendShowPrivateMessage(kBob, kCarol, QStringLiteral("to carol"));
  emit chat_->sendShowPrivateMessage(kBob, kDave, QStringLiteral("to dave"));
  Vy_GetUserOnlineStateRequest both;
  both.userIds = {kCarol, kDave};
  both.type = 2;
  // The answer names just the users that were found, so Dave's absence can be seen only against
  // the request kept under the same number. Asked for {Carol, Dave} and answered with {Carol}, the
  // look-up leaves Dave over.
  PendingRequestCache::instance()->insert(kBothLookUp, QVariant::fromValue(both));

  Vy_UserOnlineStateInfo carol;
  carol.userId = kCarol;
  carol.onlineState = 1;
  carol.mtsIp = QStringLiteral("127.0.0.1");
  carol.mtsPort = 7100;
  Vy_GetUserOnlineStateResponse answer;
  answer.states = {carol};
  emit buddyHub_.sig_getUserOnlineStateResponse(kBothLookUp, answer);
  ASSERT_TRUE(results.waitFor());
  const auto messages = sent<UplinkMessageRequest_s>("UplinkMessage");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(vytest::Value(messages[0].second.to_user_id), kCarol);
  EXPECT_STREQ(messages[0].second.message, "to carol");
  QCoreApplication::processEvents();
  // Carol's message has been sent but not answered, so it has no result yet. The single result is
  // Dave's failure.
  ASSERT_EQ(results.count(), 1u);
  EXPECT_EQ(std::get<0>(results.last()).code, kRequestUserNotFound);
  EXPECT_EQ(std::get<1>(results.last()).toUserId, kDave);
  EXPECT_EQ(std::get<1>(results.last()).content, QStringLiteral("to dave"));
}

// The hub delivers both kinds of message through one signal, and msgType alone decides. The
// friend's message goes first, so if it were let through the count would be 2.
TEST_F(RoomChatAgentTest, OnlyRoomPrivateMessagesAreReported) {
  SignalRecorder received(chat_, &RoomChatAgent::sig_recvPrivateMessage);
  Vy_RecvMsgData message;
  message.msgType = TextMessage;
  message.content = QStringLiteral("friend");
  emit chatHub_.sig_RecvMsg_RecvMessage(message);
  message.msgType = RoomPrivateMessage;
  message.content = QStringLiteral("room");
  emit chatHub_.sig_RecvMsg_RecvMessage(message);
  ASSERT_TRUE(received.waitFor());
  QCoreApplication::processEvents();
  ASSERT_EQ(received.count(), 1u);
  EXPECT_EQ(std::get<0>(received.last()).content, QStringLiteral("room"));
}

// Both forms go out as the same UplinkGroupMessage request and are told apart by message_type, 0
// for the show form and 1 for the chat form. Only the show form leads to an answer signal.
TEST_F(RoomChatAgentTest, TheShowFormIsAnsweredAndTheChatFormIsNot) {
  SignalRecorder answers(chat_, &RoomChatAgent::sig_onSendGroupMsg);
  Vy_SendShowGroupMessage show;
  show.senderId = kBob;
  show.groupNumber = kRoom;
  show.firstText = QStringLiteral("hello");
  // The second text goes out in front of the first: {"font":1} and hello become {"font":1}hello,
  // the form that received messages are split from.
  show.secondText = QStringLiteral("{\"font\":1}");
  emit chat_->sendShowPublicMessage(show);
  SendGroupMsgRequest chat;
  chat.senderId = kBob;
  chat.groupId = kRoom;
  chat.text = QStringLiteral("plain words");
  // The length decides how much of the text is sent: 5 of the 11 characters of "plain words" leave
  // "plain".
  chat.length = 5;
  emit chat_->sendShowPublicChatMsg(chat);
  const auto messages = sent<UplinkGroupMessageRequest_s>("UplinkGroupMessage");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_STREQ(messages[0].second.message, "{\"font\":1}hello");
  EXPECT_EQ(messages[0].second.message_type, 0u);
  EXPECT_EQ(messages[0].second.group_type, 1u);
  EXPECT_STREQ(messages[1].second.message, "plain");
  EXPECT_EQ(messages[1].second.message_type, 1u);

  // A chat group's request shares the cache and the answer signal: it stays for its agent.
  GroupPendingRequestCache::instance()->insert(8888, QVariant::fromValue(QStringLiteral("group request")));
  Result_t success{};
  emit groupHub_.sig_onSendGroupMsg(8888, success);
  // This answers the chat form and must stay silent. The refusal below answers the show form and
  // is the one signal expected.
  emit groupHub_.sig_onSendGroupMsg(messages[1].first, success);
  Result_t refused{};
  refused.code = 403;
  std::strcpy(refused.text, "forbidden");
  emit groupHub_.sig_onSendGroupMsg(messages[0].first, refused);
  ASSERT_TRUE(answers.waitFor());
  QCoreApplication::processEvents();
  ASSERT_EQ(answers.count(), 1u);
  EXPECT_EQ(std::get<0>(answers.last()).code, 403);
  EXPECT_EQ(std::get<0>(answers.last()).text, QStringLiteral("forbidden"));
  // The answer carries the text of the request it belongs to, although the hub's signal brought
  // just a cseq and a result.
  EXPECT_EQ(std::get<0>(answers.last()).firstText, QStringLiteral("hello"));
  QVariant kept;
  GroupPendingRequestCache::instance()->take(8888, &kept);
  EXPECT_TRUE(kept.isValid());
}

TEST_F(RoomChatAgentTest, ReceivedRoomMessagesSplitAfterTheFirstClosingBrace) {
  SignalRecorder received(chat_, &RoomChatAgent::sig_onNotifyRecvGroupMsg);
  groupMessage(0, "{\"font\":2}ignored");  // not a room's group
  // Only the first brace splits: the header is {"font":1} and the text keeps its own brace as
  // "hello}". The next message has no brace, so its header is empty and the whole of it is text.
  groupMessage(1, "{\"font\":1}hello}");
  groupMessage(1, "no header");
  ASSERT_TRUE(received.waitFor(2));
  QCoreApplication::processEvents();
  ASSERT_EQ(received.count(), 2u);
  EXPECT_EQ(std::get<0>(received.at(0)).fontHeader, QStringLiteral("{\"font\":1}"));
  EXPECT_EQ(std::get<0>(received.at(0)).text, QStringLiteral("hello}"));
  EXPECT_EQ(std::get<0>(received.at(0)).senderId, kCarol);
  EXPECT_EQ(std::get<0>(received.at(1)).fontHeader, QString());
  EXPECT_EQ(std::get<0>(received.at(1)).text, QStringLiteral("no header"));
}

// A text longer than its field arrives cut and ended with a zero, with the length of the whole.
TEST_F(RoomChatAgentTest, ATextCutToItsFieldEndsBeforeItsZero) {
  SignalRecorder received(chat_, &RoomChatAgent::sig_onNotifyRecvGroupMsg);
  GroupChatMessage_s message{};
  message.group_id = kRoom;
  message.from_user_id = kCarol;
  message.group_type = 1;
  // The stated length is greater than the field itself, so the agent cannot use it as the number
  // of bytes to read.
  message.message_len = sizeof message.message + 1;
  const QByteArray header("{\"font\":1}");
  std::memcpy(message.message, header.constData(), static_cast<size_t>(header.size()));
  // Fills the field behind the 10-byte header but leaves the last byte at zero. In a field of 100
  // bytes that would be 89 letters with a stated length of 101, and exactly those 89 are expected
  // back.
  std::memset(message.message + header.size(), 'a', sizeof message.message - 1 - static_cast<size_t>(header.size()));
  emit groupHub_.sig_onNotifyRecvGroupMsg(RecvGroupMsgRequest_t(message));
  ASSERT_TRUE(received.waitFor(1));
  const QString text = std::get<0>(received.at(0)).text;
  EXPECT_EQ(text, QString(static_cast<int>(sizeof message.message) - 1 - header.size(), QLatin1Char('a')));
}

TEST_F(RoomChatAgentTest, BroadcastsGoOutAndTheirAnswersAndPushesArePassedOn) {
  SignalRecorder answered(chat_, &RoomChatAgent::sig_onSetBroadcast);
  SignalRecorder pushed(chat_, &RoomChatAgent::sig_onNotifySetBroadcast);
  SetBroadcastRequest broadcast;
  // level_count is derived from the list: three levels give 3.
  broadcast.manage_level = {3, 4, 5};
  broadcast.broadcast_msg = "to the managers";
  broadcast.uid = kBob;
  emit chat_->sendBroadcastRequest(broadcast);
  const auto requests = sent<SetBroadcastRequest_s>("SetBroadcast");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].second.level_count, 3);
  EXPECT_STREQ(requests[0].second.broadcast_msg, "to the managers");

  // The answer and the push are each emitted twice, first with -1 and then with 0. One signal is
  // expected from each pair, so a failure is not passed on.
  emit groupHub_.sig_onSetBroadcast(QVariant::fromValue(SetBroadcastResponse_s{}), requests[0].first, -1, "500");
  emit groupHub_.sig_onSetBroadcast(QVariant::fromValue(SetBroadcastResponse_s{}), requests[0].first, 0, "200");
  SetBroadcastNotify notify;
  notify.group_id = kRoom;
  emit groupHub_.sig_onNotifySetBroadcast(QVariant::fromValue(notify), -1, "500");
  emit groupHub_.sig_onNotifySetBroadcast(QVariant::fromValue(notify), 0, "200");
  ASSERT_TRUE(answered.waitFor() && pushed.waitFor());
  QCoreApplication::processEvents();
  EXPECT_EQ(answered.count(), 1u);
  EXPECT_EQ(pushed.count(), 1u);
  EXPECT_EQ(std::get<0>(pushed.last()).group_id, kRoom);
}

}  // namespace
