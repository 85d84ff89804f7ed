// The private chat pane over the facade's agents: the whisper partner follows received and own
// confirmed messages and goes with the room, rejected senders change nothing, and each line names its sender as the
// room's audience knows him (by his number when it does not), as text.
#include "stagery/private_chat_display_view.h"
#include "chat_pane_test.h"
#include "packed_value.h"
#include "poolrix/shared_view_sig_sender.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

using namespace room_view_test;

class PrivateChatViewTest : public ChatPaneTest {
 protected:
  // The receiver's address, then the server's answer to the message.
  void sendAnswered(quint64 receiver, int code, std::size_t sends) {
    // The number is the total of sends in the test so far, and it serves for both the address
    // lookup and the message. The lookup must be answered first, because the message is awaited
    // only after it.
    ASSERT_TRUE(rig_.waitForRequest("GetUserOnlineState", sends));
    UserOnlineState_s user{};
    user.user_id = receiver;
    std::strcpy(user.mts_ip, "10.0.0.9");
    user.mts_port = 7100;
    UserOnlineStateList_s head{};
    head.count = 1;
    // The reply is one block of bytes with the head at the front and the user at the offset of its
    // list. The head is copied first: should its size already cover part of the list, the user
    // written afterwards still ends up whole.
    std::vector<char> states(sizeof(UserOnlineStateList_s) + sizeof(UserOnlineState_s));
    std::memcpy(states.data(), &head, sizeof head);
    std::memcpy(states.data() + offsetof(UserOnlineStateList_s, users), &user, sizeof user);
    const int stateCseq = rig_.lastCseq("GetUserOnlineState");
    rig_.play(
        [&](IKorvoCallBackNotify& server) { server.RecvMsg_GetUserOnlineStateResponse(states.data(), stateCseq); });
    answerLast(
        "UplinkMessage",
        [code](IKorvoCallBackNotify& server, int cseq) {
          // Code 0 confirms the message, while another code, such as the 5 used below, refuses it.
          const Result_t answer = result(code);
          server.RecvMsg_RecvSendMessageResponse(bytes(answer), cseq);
        },
        sends);
  }

  // Declared before the recorders because members are initialised in the order of declaration and
  // each recorder needs this pointer.
  PrivateChatDisplayView* pane_ = PrivateChatDisplayView::instance();
  // The signal has two forms, so the overload must be named. This one carries the finished line
  // and the sender's name, and the next recorder takes the form without arguments.
  SignalRecorder<QString, QString> lines_{pane_,
                                          qOverload<QString, QString>(&PrivateChatDisplayView::sig_recvPrivateMsg)};
  SignalRecorder<> ends_{pane_, qOverload<>(&PrivateChatDisplayView::sig_recvPrivateMsg)};
  SignalRecorder<qulonglong> partners_{pane_, &PrivateChatDisplayView::sig_setCurPrivateChatUser};
};

TEST_F(PrivateChatViewTest, ARejectedSenderChangesNothingAnotherBecomesThePartner) {
  arrives(kCarol, QStringLiteral("Carol"));
  arrives(kDave, QStringLiteral("<i>Dave</i>"));
  rejects(kCarol);
  // The text starts with a JSON object, here an empty one, and what follows the closing brace is
  // the message. The same shape is used by the other whispers.
  whispered(kCarol, QStringLiteral("{}rejected"));
  whispered(kDave, QStringLiteral(R"({"nickname":"Mallory"}<script>x()</script>)"));
  // Dave whispers after Carol, so once his line is there and the pane has settled, a line from her
  // would have been counted too.
  ASSERT_TRUE(lines_.waitFor() && ends_.waitFor());
  rig_.settle();
  ASSERT_EQ(lines_.count(), 1u);
  EXPECT_EQ(std::get<1>(lines_.last()), QStringLiteral("<i>Dave</i>"));
  const QString line = std::get<0>(lines_.last());
  // Reading the line as HTML gives the tags back as visible characters, so both the name and the
  // message must have been escaped. The nickname claimed in the text appears nowhere.
  EXPECT_EQ(html_text::plainTextOf(line), "<i>Dave</i> 悄悄说：<script>x()</script>");
  EXPECT_EQ(pane_tags::strayTag(line), QString()) << line;
  EXPECT_EQ(ends_.count(), 1u);
  EXPECT_EQ(partners_.count(), 1u);
  EXPECT_EQ(pane_->getCurPirvateChatUser(), kDave);

  // One the audience does not hold yet is named by his number, not by what his text claims.
  const quint64 stranger = kDave + 1;
  whispered(stranger, QStringLiteral(R"({"nickname":"Carol"}who am I)"));
  ASSERT_TRUE(lines_.waitFor(2));
  EXPECT_EQ(std::get<1>(lines_.last()), QString::number(stranger));
  EXPECT_EQ(html_text::plainTextOf(std::get<0>(lines_.last())), QString::number(stranger) + " 悄悄说：who am I");
  // Not being known to the audience does not keep a sender from becoming the partner. Being
  // rejected does.
  EXPECT_EQ(pane_->getCurPirvateChatUser(), stranger);
}

TEST_F(PrivateChatViewTest, AnOwnConfirmedMessageMakesItsReceiverThePartnerARefusedOneDoesNot) {
  pane_->sendPrivateMsg(kCarol, QStringLiteral("x"), QStringLiteral(R"({"s":"9"})"));
  // An ASSERT that fails inside the helper only leaves the helper. This wrapper makes the test
  // stop as well, instead of going on without an answer.
  ASSERT_NO_FATAL_FAILURE(sendAnswered(kCarol, 0, 1));
  ASSERT_TRUE(lines_.waitFor());
  // An own message is shown under the user's own name, although it is the receiver who becomes the
  // partner.
  EXPECT_EQ(std::get<1>(lines_.last()), QStringLiteral("Bob"));
  EXPECT_EQ(html_text::plainTextOf(std::get<0>(lines_.last())), "Bob 悄悄说：x");
  EXPECT_EQ(pane_->getCurPirvateChatUser(), kCarol);
  EXPECT_EQ(std::get<0>(partners_.last()), kCarol);
  const auto sent = rig_.requests<UplinkMessageRequest_s>("UplinkMessage");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(vytest::Value(sent[0].to_user_id), kCarol);
  EXPECT_STREQ(sent[0].message, R"({"s":"9"}x)");  // the second text first

  pane_->sendPrivateMsg(kDave, QStringLiteral("no"), QString());
  // This is the second send of the test, hence the 2. Its refusal adds no line and leaves Carol as
  // the partner.
  ASSERT_NO_FATAL_FAILURE(sendAnswered(kDave, 5, 2));
  rig_.settle();
  EXPECT_EQ(lines_.count(), 1u);
  EXPECT_EQ(pane_->getCurPirvateChatUser(), kCarol);
}

TEST_F(PrivateChatViewTest, HubRequestsNeedTheUserInTheRoom) {
  SignalRecorder asked(pane_, &PrivateChatDisplayView::sig_showPrivateChatHtml);
  SignalRecorder names(pane_, &PrivateChatDisplayView::sig_showPrivateNickName);
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  arrives(kCarol, QStringLiteral("Carol"));

  emit hub->sig_ShowPrivateChatMsg(kDave, QStringLiteral("{}to someone gone"));
  emit hub->sig_ShowPrivateChatMsg(kCarol, QStringLiteral("{}<b>hi</b>"));
  ASSERT_TRUE(asked.waitFor(2));
  // A request for someone who is not in the room is still answered, but with an empty text. That
  // is why two signals are awaited above.
  EXPECT_EQ(std::get<0>(asked.at(0)), QString());
  EXPECT_EQ(html_text::plainTextOf(std::get<0>(asked.at(1))), "Bob 悄悄说：<b>hi</b>");

  emit hub->showSendPrivateMsg(kCarol);
  emit hub->showSendPrivateMsg(kDave);  // not in the room: the prompt, and Carol stays
  ASSERT_TRUE(names.waitFor(2));
  EXPECT_EQ(names.at(0), std::make_tuple(true, QStringLiteral("Carol")));
  // The flag is true in both answers, so the prompt differs from a real name only by its text.
  EXPECT_EQ(names.at(1), std::make_tuple(true, QStringLiteral("请选择私聊对象")));
  EXPECT_EQ(pane_->getCurPirvateChatUser(), kCarol);
  // Four requests from the hub lead to a single change of partner in all.
  EXPECT_EQ(partners_.count(), 1u);
}

TEST_F(PrivateChatViewTest, EachRoomStartsWithoutAPartner) {
  arrives(kCarol, QStringLiteral("Carol"));
  whispered(kCarol, QStringLiteral("{}hi"));
  // The recorder's totals mark the steps of this test: 1 for the first whisper, 2 for leaving, 3
  // for the second whisper and 4 for entering the next room.
  ASSERT_TRUE(partners_.waitFor());
  ASSERT_EQ(pane_->getCurPirvateChatUser(), kCarol);
  emit SharedViewSigSender::instance()->sig_exitChannel();
  ASSERT_TRUE(partners_.waitFor(2));
  EXPECT_EQ(std::get<0>(partners_.last()), 0u);
  EXPECT_EQ(pane_->getCurPirvateChatUser(), 0u);

  // Entered without leaving (the window of the last room went another way): none either.
  whispered(kCarol, QStringLiteral("{}again"));
  // Carol is announced again although she was the last partner, since leaving had set the partner
  // back to 0.
  ASSERT_TRUE(partners_.waitFor(3));
  // No exit signal comes before this one, so entering has to clear the partner by itself.
  emit SharedViewSigSender::instance()->sig_enterChannelSucced(80002, 802, QStringLiteral("next"));
  ASSERT_TRUE(partners_.waitFor(4));
  EXPECT_EQ(pane_->getCurPirvateChatUser(), 0u);
}

}  // namespace
