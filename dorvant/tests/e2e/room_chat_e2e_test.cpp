// The room's chat over loopback: Bob (the facade's agents) and Carol (a raw client) in Alice's
// room send public and private messages to each other while Bob also chats one to one with
// Alice, and Alice's broadcast reaches them both (the fixture: room_road.h).
#include "MessageTransferServer.pb.h"
#include "dorvant/agents/chat_agent.h"
#include "dorvant/agents/room_chat_agent.h"
#include "room_road.h"

namespace {

using namespace room_road;

// What a raw client was pushed on the message transfer server, by command and content.
template <typename Message>
std::optional<std::pair<Message, uint32_t>> pushed(RawSignallingClient& client, uint16_t cmd, const std::string& text) {
  Message message;
  const auto frame = client.WaitForPush([&](const devserver::WireFrame& f) {
    return f.cmd == cmd && message.ParseFromString(f.body) && message.message() == text;
  });
  if (!frame) return std::nullopt;
  message.ParseFromString(frame->body);
  return std::make_pair(message, frame->cseq);
}

class RoomChat : public RoomRoad {
 protected:
  RoomChat() : chat_(VyClient::instance()->getRoomChatAgent()), oneToOne_(VyClient::instance()->getChatAgent()) {}

  // Carol sends a text to the room's group.
  static void carolSays(RawSignallingClient& carol, const std::string& text) {
    vy_mts::UplinkGroupMessageRequest message;
    message.set_from_user_id(kCarol);
    message.mutable_group_id()->set_number(kRoom);
    message.mutable_group_id()->set_type(vy_im_group::COMPERE_GROUP_TYPE);
    message.set_message(text);
    message.set_message_type(0);
    taken(carol, RawSignallingClient::Server::kMessageTransfer, vycmd::kUplinkGroupMessage, message);
  }

  // Alice in her room before Bob enters it, Carol after him.
  void everyoneIn() {
    bobSignsIn();
    alice_ = joins(kAlice, "alice");
    bobEnters();
    carol_ = joins(kCarol, "carol");
  }

  RoomChatAgent* chat_;
  ChatAgent* oneToOne_;
  std::unique_ptr<RawSignallingClient> alice_;
  std::unique_ptr<RawSignallingClient> carol_;
};

TEST_F(RoomChat, PublicMessagesGoBothWaysAndOnlyTheShowFormIsAnswered) {
  everyoneIn();
  SignalRecorder answered(chat_, &RoomChatAgent::sig_onSendGroupMsg);
  SignalRecorder heard(chat_, &RoomChatAgent::sig_onNotifyRecvGroupMsg);

  emit chat_->sendShowPublicChatMsg(SendGroupMsgRequest{kBob, kRoom, CompereGroup, 100, QStringLiteral("chat form")});
  emit chat_->sendShowPublicMessage(
      Vy_SendShowGroupMessage{kBob, kRoom, QStringLiteral("show form"), QStringLiteral(R"({"font":1})")});
  const auto chatForm = pushed<vy_mts::DownlinkGroupMessageRequest>(*carol_, vycmd::kDownlinkGroupMessage, "chat form");
  ASSERT_TRUE(chatForm);
  EXPECT_EQ(chatForm->first.message_type(), 1u);
  EXPECT_EQ(chatForm->first.from_user_id(), kBob);
  const auto showForm =
      pushed<vy_mts::DownlinkGroupMessageRequest>(*carol_, vycmd::kDownlinkGroupMessage, R"({"font":1}show form)");
  ASSERT_TRUE(showForm);
  EXPECT_EQ(showForm->first.message_type(), 0u);
  ASSERT_TRUE(answered.waitFor());
  EXPECT_EQ(std::get<0>(answered.last()).code, 0);
  EXPECT_EQ(std::get<0>(answered.last()).text, QStringLiteral("success"));
  EXPECT_EQ(std::get<0>(answered.last()).firstText, QStringLiteral("show form"));

  // Carol's messages split after the first "}"; without one the header is empty. A message of
  // group type 0 is no room message.
  devserver::InjectGroupMessageTo(service_.directory(), kBob, {kRoom, 0, kCarol, 0, "{\"font\":2}not a room's"});
  carolSays(*carol_, R"({"font":"宋体","size":{"pt":9}}hello {you})");
  carolSays(*carol_, "no header");
  ASSERT_TRUE(heard.waitFor(2));
  const GroupTextMessageNotify first = std::get<0>(heard.at(0));
  EXPECT_EQ(first.senderId, kCarol);
  EXPECT_EQ(first.groupId, kRoom);
  EXPECT_EQ(first.fontHeader, QString::fromUtf8(R"({"font":"宋体","size":{"pt":9})"));
  EXPECT_EQ(first.text, QStringLiteral("}hello {you}"));
  EXPECT_EQ(std::get<0>(heard.at(1)).fontHeader, QString());
  EXPECT_EQ(std::get<0>(heard.at(1)).text, QStringLiteral("no header"));

  // Every answer of Bob's sends has come by now: the chat form's was not reported.
  EXPECT_EQ(answered.count(), 1u);
  EXPECT_EQ(heard.count(), 2u);
}

TEST_F(RoomChat, PrivateMessagesSentAtOnceArriveInOrderEachWithOneResultBesideOneToOneChat) {
  everyoneIn();
  SignalRecorder privateResults(chat_, &RoomChatAgent::sig_onSendShowPrivateChatMessage);
  SignalRecorder privateReceived(chat_, &RoomChatAgent::sig_recvPrivateMessage);
  SignalRecorder chatResults(oneToOne_, &ChatAgent::sig_onSendChatMessage);
  SignalRecorder chatReceived(oneToOne_, &ChatAgent::sig_recvMessage);

  emit chat_->sendShowPrivateMessage(kBob, kCarol, QStringLiteral("first"));
  emit oneToOne_->sendText(bobsText(kAlice, QStringLiteral("one to one")));
  emit chat_->sendShowPrivateMessage(kBob, kCarol, QStringLiteral("second"));

  const auto first = pushed<vy_mts::DownlinkMessageRequest>(*carol_, vycmd::kDownlinkMessage, "first");
  const auto second = pushed<vy_mts::DownlinkMessageRequest>(*carol_, vycmd::kDownlinkMessage, "second");
  ASSERT_TRUE(first && second);
  EXPECT_LT(first->second, second->second);
  EXPECT_EQ(first->first.message_type(), static_cast<uint32_t>(RoomPrivateMessage));
  EXPECT_EQ(first->first.from_user_id(), kBob);
  const auto text = pushed<vy_mts::DownlinkMessageRequest>(*alice_, vycmd::kDownlinkMessage, "one to one");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->first.message_type(), static_cast<uint32_t>(TextMessage));

  ASSERT_TRUE(privateResults.waitFor(2));
  ASSERT_TRUE(chatResults.waitFor());
  EXPECT_EQ(std::get<1>(privateResults.at(0)).content, QStringLiteral("first"));
  EXPECT_EQ(std::get<1>(privateResults.at(1)).content, QStringLiteral("second"));
  for (std::size_t i = 0; i < privateResults.count(); ++i) {
    EXPECT_EQ(std::get<0>(privateResults.at(i)).code, 0);
    EXPECT_EQ(std::get<1>(privateResults.at(i)).toUserId, kCarol);
  }
  EXPECT_EQ(std::get<0>(chatResults.last()).code, 0);
  EXPECT_EQ(std::get<1>(chatResults.last()).content, QStringLiteral("one to one"));

  // Carol answers privately and Alice one to one: each reaches only its own agent.
  for (const auto& [from, kind, words] : {std::make_tuple(carol_.get(), RoomPrivateMessage, "back to you"),
                                          std::make_tuple(alice_.get(), TextMessage, "hi")}) {
    vy_mts::UplinkMessageRequest message;
    message.set_from_user_id(from->user_id());
    message.set_to_user_id(kBob);
    message.set_is_online(1);
    message.set_message(words);
    message.set_message_type(static_cast<uint32_t>(kind));
    ASSERT_NO_FATAL_FAILURE(
        taken(*from, RawSignallingClient::Server::kMessageTransfer, vycmd::kUplinkMessage, message));
  }
  ASSERT_TRUE(privateReceived.waitFor());
  ASSERT_TRUE(chatReceived.waitFor());
  EXPECT_EQ(std::get<0>(privateReceived.last()).fromUserId, kCarol);
  EXPECT_EQ(std::get<0>(privateReceived.last()).content, QStringLiteral("back to you"));
  EXPECT_EQ(std::get<0>(chatReceived.last()).fromUserId, kAlice);

  // One more round trip behind everything: no send was answered twice or to the other agent.
  emit chat_->sendShowPrivateMessage(kBob, kCarol, QStringLiteral("last"));
  ASSERT_TRUE(privateResults.waitFor(3));
  EXPECT_EQ(privateResults.count(), 3u);
  EXPECT_EQ(chatResults.count(), 1u);
  EXPECT_EQ(privateReceived.count(), 1u);
  EXPECT_EQ(chatReceived.count(), 1u);
}

// The service leaves users it does not know out of the address look-up's answer: the messages
// for such a user are answered with that failure instead of waiting for good.
TEST_F(RoomChat, PrivateMessagesToAUserTheServiceDoesNotKnowAreEachAnsweredOnceWithTheFailure) {
  constexpr quint64 kNobody = 10099;
  bobSignsIn();
  bobEnters();
  SignalRecorder privateResults(chat_, &RoomChatAgent::sig_onSendShowPrivateChatMessage);
  emit chat_->sendShowPrivateMessage(kBob, kNobody, QStringLiteral("anyone there?"));
  ASSERT_TRUE(privateResults.waitFor());
  emit chat_->sendShowPrivateMessage(kBob, kNobody, QStringLiteral("hello?"));
  ASSERT_TRUE(privateResults.waitFor(2));
  EXPECT_EQ(privateResults.count(), 2u);
  for (std::size_t i = 0; i < privateResults.count(); ++i) {
    EXPECT_EQ(std::get<0>(privateResults.at(i)).code, kRequestUserNotFound);
    EXPECT_EQ(std::get<1>(privateResults.at(i)).toUserId, kNobody);
  }
  EXPECT_EQ(std::get<1>(privateResults.at(0)).content, QStringLiteral("anyone there?"));
  EXPECT_EQ(std::get<1>(privateResults.at(1)).content, QStringLiteral("hello?"));
}

// A known user who has signed out is looked up without an address; the messages still go out,
// and the message server answers them at once and keeps them until she reads her history.
TEST_F(RoomChat, PrivateMessagesToASignedOutUserAreAnsweredByTheServerAndKeptForHer) {
  bobSignsIn();
  bobEnters();
  auto carol = std::make_unique<RawSignallingClient>(service_.tas().port(), service_.mts().port());
  ASSERT_TRUE(carol->SignIn("carol", client_home::digest("carol123")));
  carol.reset();
  ASSERT_TRUE(service_.tas().WaitForOpenConnections(1));  // Bob's alone

  SignalRecorder privateResults(chat_, &RoomChatAgent::sig_onSendShowPrivateChatMessage);
  emit chat_->sendShowPrivateMessage(kBob, kCarol, QStringLiteral("see you later"));
  emit chat_->sendShowPrivateMessage(kBob, kCarol, QStringLiteral("call me"));
  ASSERT_TRUE(privateResults.waitFor(2));
  for (std::size_t i = 0; i < privateResults.count(); ++i) {
    EXPECT_EQ(std::get<0>(privateResults.at(i)).code, 0);
    EXPECT_EQ(std::get<1>(privateResults.at(i)).mtsIp, QString());
  }
  EXPECT_EQ(std::get<1>(privateResults.at(0)).content, QStringLiteral("see you later"));
  EXPECT_EQ(std::get<1>(privateResults.at(1)).content, QStringLiteral("call me"));

  carol = std::make_unique<RawSignallingClient>(service_.tas().port(), service_.mts().port());
  ASSERT_TRUE(carol->SignIn("carol", client_home::digest("carol123")));
  vy_mts::HistoryMessageFromUserRequest history;
  history.set_to_user_id(kCarol);
  history.set_from_user_id(kBob);
  history.add_message_types(static_cast<uint32_t>(RoomPrivateMessage));
  const auto answer =
      carol->Request(RawSignallingClient::Server::kMessageTransfer, vycmd::kHistoryMessageFromUser, history);
  ASSERT_TRUE(answer && answer->status == 200);
  vy_mts::HistoryMessageFromUserResponse kept;
  ASSERT_TRUE(kept.ParseFromString(answer->body));
  ASSERT_EQ(kept.messages_size(), 2);
  EXPECT_EQ(kept.messages(0).message(), "see you later");
  EXPECT_EQ(kept.messages(1).message(), "call me");
  EXPECT_EQ(kept.messages(1).from_user_id(), kBob);
}

TEST_F(RoomChat, AlicesBroadcastReachesBobAndCarol) {
  everyoneIn();
  SignalRecorder broadcasts(chat_, &RoomChatAgent::sig_onNotifySetBroadcast);

  rs::channel_broadcast broadcast;
  broadcast.set__channel_id(kRoom);
  broadcast.add__channel_manage_level(rs::manage_level(0));
  broadcast.set__broadcast_msg("doors close at ten");
  broadcast.set__uid(kAlice);
  broadcast.set__calias("Alice");
  ASSERT_NO_FATAL_FAILURE(
      taken(*alice_, RawSignallingClient::Server::kTerminalAccess, vycmd::kSetBroadcast, broadcast));

  ASSERT_TRUE(broadcasts.waitFor());
  EXPECT_EQ(std::get<0>(broadcasts.last())._broadcast_msg, QStringLiteral("doors close at ten"));
  EXPECT_EQ(std::get<0>(broadcasts.last())._uid, kAlice);
  const auto carolHeard = carol_->WaitForPush([](const devserver::WireFrame& f) {
    vy_mts::DownlinkGroupMessageRequest message;
    rs::channel_broadcast heard;
    return f.cmd == vycmd::kDownlinkGroupMessage && message.ParseFromString(f.body) &&
           heard.ParseFromString(message.message()) && heard._broadcast_msg() == "doors close at ten";
  });
  EXPECT_TRUE(carolHeard);
}

}  // namespace
