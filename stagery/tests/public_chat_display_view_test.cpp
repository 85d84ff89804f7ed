// The public chat pane over the facade's agents: which messages, broadcasts, flowers, red
// packets, arrivals and manager lines reach the pane, and that every text another user wrote
// stays text in them.
#include "stagery/public_chat_display_view.h"
#include "chat_pane_test.h"
#include "gearbin/logger.h"
#include "korvo/notify_records.h"
#include "packed_value.h"
#include "poolrix/room_common_data_mgr.h"
#include "poolrix/shared_view_sig_sender.h"
#include "stagery/gift_web_control_view.h"

#include <QMutex>

#include <vector>

namespace {

using namespace room_view_test;

// Plays what the service would send into the recording client, lets the agents carry it to the
// pane, and compares the lines the pane emits. The fixture keeps one recorder for each of the
// pane's chat, flower and broadcast signals, and these keep their lines for the whole of a test,
// so waits and counts are running totals. A test feeds the rig through a push, an answer to a
// request or a signal of the shared hub, then waits for the expected number of lines. Settling
// afterwards lets a surplus line arrive, so that the comparison catches it.
class PublicChatViewTest : public ChatPaneTest {
 protected:
  // Declared ahead of the recorders because members are initialised in the order of declaration
  // and each recorder connects to this pointer.
  PublicChatDisPlayView* pane_ = PublicChatDisPlayView::instance();
  SignalRecorder<QString> lines_{pane_, &PublicChatDisPlayView::sig_showPublicChatHtml};
  SignalRecorder<QString> flowers_{pane_, &PublicChatDisPlayView::sig_showPublicChatSendFlowerHtml};
  SignalRecorder<QString> broadcasts_{pane_, &PublicChatDisPlayView::sig_setPublicChatUI};
};

// Covers the three ways a chat line comes in: a room message, a hub signal and the own message
// answered by the service. The reject list applies to the first two.
TEST_F(PublicChatViewTest, RejectedUsersAreDroppedAndTheOwnMessageShowsOnceTheServiceTookIt) {
  arrives(kCarol, QStringLiteral("Carol"));
  arrives(kDave, QStringLiteral("Dave"));
  rejects(kCarol);
  rejects(rig_.userId());  // the own lines do not ask the list

  // A room text is a JSON object with the message right behind it. The nickname in the object
  // becomes the name before the colon, as "Dave：from Dave" shows below.
  roomHears(kCarol, QStringLiteral(R"({"nickname":"Carol"}rejected)"));
  roomHears(kDave, QStringLiteral(R"({"nickname":"Dave"}from Dave)"));
  emit SharedViewSigSender::instance()->sig_ShowPublicChatMsg(kCarol, QStringLiteral("also rejected"));
  emit SharedViewSigSender::instance()->sig_ShowPublicChatMsg(kDave, QStringLiteral("asked for"));
  RoomChatAgent* chat = VyClient::instance()->getRoomChatAgent();
  // Code 0 is the accepted send and gives "Bob：mine"; code 7 is a refusal, and its text must not
  // appear.
  for (const auto& [text, code] : {std::make_pair("mine", 0), std::make_pair("refused", 7)}) {
    emit chat->sendShowPublicMessage(Vy_SendShowGroupMessage{rig_.userId(), kRoom, QString::fromLatin1(text),
                                                             QStringLiteral(R"({"nickname":"Bob"})")});
    // The last argument says which request of this name to answer: the first for "mine", the
    // second for "refused". The init capture copies the code, since a lambda cannot portably
    // capture a structured binding by its name.
    answerLast(
        "UplinkGroupMessage",
        [code = code](IKorvoCallBackNotify& server, int cseq) {
          const Result_t answer = result(code);
          server.RecvMsg_RecvSendGroupMsgResponse(bytes(answer), cseq);
        },
        text == std::string("mine") ? 1 : 2);
  }
  // The wait ends as soon as three lines are there. Without the settling after it, a line from
  // Carol or the refused text could still come in unnoticed.
  ASSERT_TRUE(lines_.waitFor(3));
  rig_.settle();
  QStringList texts = shown(lines_);
  // The lines come by different routes, so their order is not part of this test. Sorting is by
  // code unit, which puts "asked for" after the names in capitals.
  texts.sort();
  EXPECT_EQ(texts, (QStringList{"Bob：mine", "Dave：from Dave", "asked for"}));
}

// A burst of room texts that the UI thread has not turned through waits for it as no more than
// the pane shows: the newest lines, in order, where a rejected sender's texts take no place; a
// text after the burst follows them.
TEST_F(PublicChatViewTest, ABurstAheadOfTheUiThreadWaitsAsTheNewestLinesThePaneShows) {
  arrives(kCarol, QStringLiteral("Carol"));
  arrives(kDave, QStringLiteral("Dave"));
  rejects(kDave);
  // Three times the limit leaves more than two panes full of accepted texts once Dave's quarter is
  // taken out, so older lines have to give way.
  const int burst = 3 * PublicChatDisPlayView::kLinesShown;
  // Dave, who is rejected, sends numbers 3, 7, 11 and so on; Carol sends the rest.
  const auto sender = [](int i) { return i % 4 == 3 ? kDave : kCarol; };
  rig_.play([&](IKorvoCallBackNotify& server) {
    for (int i = 0; i < burst; ++i) {
      GroupChatMessage_s message{};
      message.group_id = kRoom;
      message.from_user_id = sender(i);
      message.group_type = 1;
      put(message.message, QStringLiteral(R"({"nickname":"N"})") + QString::number(i));
      // The length is counted in encoded bytes, so it has to be taken from the filled buffer and
      // not from the QString.
      message.message_len = static_cast<uint32_t>(std::strlen(message.message));
      server.RecvMsg_RecvGroupMsg(bytes(message));
    }
  });
  // Every text has left the room chat agent before the UI thread turns at all.
  QMetaObject::invokeMethod(
      VyClient::instance()->getRoomChatAgent(), [] {}, Qt::BlockingQueuedConnection);
  // Here the UI thread gets its first turn since the burst, and takes what is waiting.
  rig_.settle();
  QStringList newest;
  // Walks back from the newest text, skipping Dave's, and prepends to restore the order of
  // arrival. With a limit of 4 the burst would be 12: 11 is Dave's, 10, 9 and 8 are taken, 7 is
  // Dave's, 6 is taken, giving 6 8 9 10.
  for (int i = burst - 1; i >= 0 && newest.size() < PublicChatDisPlayView::kLinesShown; --i) {
    if (sender(i) == kCarol) newest.prepend(QStringLiteral("N：") + QString::number(i));
  }
  EXPECT_EQ(shown(lines_).join(QLatin1Char(' ')), newest.join(QLatin1Char(' ')));

  // The recorder still holds the burst's lines, so one more than those is the total once the next
  // text is through.
  const auto withTheNext = static_cast<std::size_t>(newest.size()) + 1;
  roomHears(kCarol, QStringLiteral(R"({"nickname":"N"}after)"));
  ASSERT_TRUE(lines_.waitFor(withTheNext));
  EXPECT_EQ(lines_.count(), withTheNext);
  EXPECT_EQ(shown(lines_).last(), QStringLiteral("N：after"));
}

// Texts wait in a batch of their own kind while flowers come by other signals: the pane gets each
// line in the order its news came, whatever the kind.
TEST_F(PublicChatViewTest, LinesOfEveryKindReachThePaneInTheOrderTheyCame) {
  anchorStarts(kAnchor, QStringLiteral("Alice"));
  arrives(kCarol, QStringLiteral("Carol"));
  QStringList pane;
  // The recorders keep a list for each signal and so lose the order between signals. Connecting
  // all three to one list keeps it.
  for (auto signal :
       {&PublicChatDisPlayView::sig_showPublicChatHtml, &PublicChatDisPlayView::sig_showPublicChatSendFlowerHtml,
        &PublicChatDisPlayView::sig_setPublicChatUI})
    QObject::connect(pane_, signal, pane_, [&](const QString& line) { pane << html_text::plainTextOf(line); });
  // Texts and flower notices alternate, and different agents handle them, so the order has to
  // survive two routes to the pane.
  rig_.play([&](IKorvoCallBackNotify& server) {
    for (int i = 0; i < 3; ++i) {
      GroupChatMessage_s message{};
      message.group_id = kRoom;
      message.from_user_id = kCarol;
      message.group_type = 1;
      put(message.message, QStringLiteral(R"({"nickname":"Carol"})") + QString::number(i));
      message.message_len = static_cast<uint32_t>(std::strlen(message.message));
      server.RecvMsg_RecvGroupMsg(bytes(message));
      SendFlowerNotify_s notice{};
      notice.group_id = kRoom;
      notice.channel_id = kRoom;
      notice.uid = kCarol;
      // Counts of 1, 2 and 3 tell the flower lines apart and stay below the five at which drawing
      // stops. The notice carries no giver's name, so "Carol" comes from the audience.
      notice.task_flower_count = static_cast<uint32_t>(i + 1);
      notice.flower_count = 100;
      server.OnNotifySendFlower(notice, 0, "200");
    }
  });
  // All of it has left the agents before the UI thread turns at all.
  for (QObject* agent : std::initializer_list<QObject*>{VyClient::instance()->getRoomChatAgent(), room()})
    QMetaObject::invokeMethod(
        agent, [] {}, Qt::BlockingQueuedConnection);
  rig_.settle();
  // One list checks both kinds together: a batch of texts that was held back or sent ahead would
  // put two texts next to each other.
  EXPECT_EQ(pane, (QStringList{"Carol：0", "Carol 送给 Alice 1 朵鲜花", "Carol：1", "Carol 送给 Alice 2 朵鲜花",
                               "Carol：2", "Carol 送给 Alice 3 朵鲜花"}));
}

TEST_F(PublicChatViewTest, ABroadcastReachesTheFirstMatchingRoleFromAMemberOfTheAudience) {
  // The own level decides which broadcasts are shown, so it is set before the first one comes.
  changeMe([](SHOW_USER_INFO& me) { me.manageLevel = 2; });
  arrives(kAnchor, QStringLiteral("<i>Alice</i>"));
  // The roles are taken by value because the notice holds a bare pointer to them and a separate
  // count; the vector has to live until the play call is over.
  const auto broadcast = [&](quint64 sender, std::vector<uint32_t> roles, const QString& text) {
    SetBroadcastNotify_s notice{};
    notice.group_id = kRoom;
    notice.channel_id = kRoom;
    notice.channel_manage_level_count = static_cast<uint32_t>(roles.size());
    notice.channel_manage_level = roles.data();
    put(notice.broadcast_msg, text);
    notice.uid = sender;
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifySetBroadcast(notice, 0, "200"); });
  };
  const QString hostile = QStringLiteral("<b onclick=x()>doors</b> close");
  // The own level 2 is second in the list, so the match must not stop at the first role. The
  // style's colour and font both hold characters that could break out of the attribute.
  broadcast(kAnchor, {5, 2}, QStringLiteral(R"({"c":"red;\"><script>","f":"a'b"})") + hostile);
  // The own level is listed twice, yet the broadcast must give one line.
  broadcast(kAnchor, {2, 2}, QStringLiteral("{}twice named"));
  broadcast(kAnchor, {0, 1}, QStringLiteral("{}not for managers of 2"));
  // The role matches here, but this sender did not arrive in the room, and that alone keeps the
  // broadcast out.
  broadcast(kAnchorTwin, {2}, QStringLiteral("{}from outside the room"));
  ASSERT_TRUE(broadcasts_.waitFor(2));
  rig_.settle();
  ASSERT_EQ(broadcasts_.count(), 2u);
  const QString first = std::get<0>(broadcasts_.at(0));
  // The tags in the nickname and in the message come back as literal characters, which shows that
  // they were escaped and not dropped.
  EXPECT_EQ(html_text::plainTextOf(first), "频道广播：<i>Alice</i>说：" + hostile);
  EXPECT_EQ(pane_tags::strayTag(first), QString()) << first;
  // The unfit font and colour become empty values instead of being shortened or escaped, and the
  // size, which this style does not give, is 12pt.
  EXPECT_TRUE(first.contains(QStringLiteral("<span style=\"font-family:''; font-size:12pt; color:;\">"))) << first;
  EXPECT_EQ(html_text::plainTextOf(std::get<0>(broadcasts_.at(1))), "频道广播：<i>Alice</i>说：twice named");

  // The own broadcast, once the service took it, under the own name.
  pane_->setBroadcastContent(QStringLiteral(R"({"s":"20"}mine)"));
  // The request names role 0 while the own level is 2, so the line cannot be owed to the role
  // match that pushed broadcasts go through.
  SetBroadcastRequest request;
  request.count = 1;
  request.manage_level = {0};
  request.broadcast_msg = "{\"s\":\"20\"}mine";
  request.uid = rig_.userId();
  pane_->sendChannelBroadcasteRequest(request);
  // The response is all zeros and has neither text nor name, so both must come from the own side.
  // The style object in front of the text must not show.
  answerLast("SetBroadcast", [](IKorvoCallBackNotify& server, int cseq) {
    server.OnSetBroadcast(SetBroadcastResponse_s{}, cseq, 0, "200");
  });
  ASSERT_TRUE(broadcasts_.waitFor(3));
  EXPECT_EQ(html_text::plainTextOf(std::get<0>(broadcasts_.last())), "频道广播：Bob说：mine");
}

TEST_F(PublicChatViewTest, FlowersAreDrawnFiveAtMostWhileTheAnchorsTotalFollowsTheNotice) {
  anchorStarts(kAnchor, QStringLiteral("Alice"));
  arrives(kCarol, QStringLiteral("Carol"));
  SignalRecorder totals(pane_, &PublicChatDisPlayView::sig_updateAnchorFlowerCount);
  // The count is what this gift gave and feeds the drawn line; the total is the anchor's new sum
  // and feeds the total signal.
  const auto given = [&](quint64 channel, quint64 giver, const QString& giverName, uint32_t count, uint64_t total) {
    SendFlowerNotify_s notice{};
    notice.group_id = kRoom;
    notice.channel_id = channel;
    notice.uid = giver;
    put(notice.calias, giverName);
    notice.task_flower_count = count;
    notice.flower_count = total;
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifySendFlower(notice, 0, "200"); });
  };
  // Nine flowers are drawn as five, while the total is passed on as 120, untouched by that limit.
  given(kRoom, kCarol, QStringLiteral("Carol"), 9, 120);
  // The group is still this room and the channel alone differs, so the channel has to be compared
  // too.
  given(kRoomTwin, kCarol, QStringLiteral("Carol"), 2, 999);       // another room
  given(kRoom, kDave, QStringLiteral("<b>Dave</b>"), 1, 121);      // not in the audience: the notice names him
  given(kRoom, rig_.userId(), QStringLiteral("ignored"), 3, 124);  // the own gift
  // Both signals are awaited, since a flower line and its total are recorded apart.
  ASSERT_TRUE(flowers_.waitFor(3) && totals.waitFor(3));
  rig_.settle();
  EXPECT_EQ(shown(flowers_),
            (QStringList{"Carol 送给 Alice 5 朵鲜花", "<b>Dave</b> 送给 Alice 1 朵鲜花", "你 送给 Alice 3 朵鲜花"}));
  // The totals are 120, 121 and 124, straight from the notices; the 999 of the other room must not
  // be among them.
  EXPECT_EQ(std::get<0>(totals.at(0)), 120u);
  EXPECT_EQ(std::get<0>(totals.last()), 124u);
  ANCHOR_INFO anchor;
  room()->getCurrentAnchorInfo(anchor);
  // The room agent's own record of the anchor must hold the same total as the pane was told.
  EXPECT_EQ(anchor.roseTotal, 124);

  // The own flowers at once, not capped; the hub's refusals.
  emit SharedViewSigSender::instance()->sig_sendFlowerCount(7);
  // The two refusals come out as ordinary chat lines, so the flower recorder gets one line from
  // this group and the chat recorder two.
  emit SharedViewSigSender::instance()->cantGiveSelf();
  emit SharedViewSigSender::instance()->noEnoughFlower(30);
  ASSERT_TRUE(flowers_.waitFor(4) && lines_.waitFor(2));
  EXPECT_EQ(html_text::plainTextOf(std::get<0>(flowers_.last())), "你 送给 Alice 7 朵鲜花");
  EXPECT_EQ(shown(lines_),
            (QStringList{"对不起,不能给自己送花", "对不起，鲜花数量不足！你还有30秒就可以获得一朵鲜花！"}));

  // The answer to the own flowers is only logged, with the flowers that request gave added to
  // the total.
  QMutex logMutex;
  QStringList log;
  // Log lines can come from the agents' threads while the test reads the list, hence the mutex on
  // both sides.
  Logger::instance()->setSink([&](Logger::Level, const QString& line) {
    QMutexLocker lock(&logMutex);
    log << line;
  });
  emit room()->sendFlower(2);
  // The answer names the giver and the anchor but brings no total. The logged 126 is the 124 of
  // the last notice plus the 2 flowers of this request.
  answerLast("SetAmusementTaskFlower", [&](IKorvoCallBackNotify& server, int cseq) {
    SetAmusementTaskFlowerResponse_s answer{};
    answer.user_id = rig_.userId();
    answer.anchor_id = kAnchor;
    server.OnSetAmusementTaskFlower(answer, cseq, 0, "200");
  });
  ASSERT_TRUE(waitUntil([&] {
    QMutexLocker lock(&logMutex);
    return !log.filter(QStringLiteral("RecvMsg_SetAmusementTaskFlower")).isEmpty();
  }));
  // The sink refers to the local list and mutex, so it has to be taken off before they go out of
  // scope.
  Logger::instance()->setSink(nullptr);
  EXPECT_TRUE(log.filter(QStringLiteral("RecvMsg_SetAmusementTaskFlower")).at(0).endsWith(QStringLiteral(":126")));
  rig_.settle();
  // Neither the request nor its answer draws a flower line; the four from before remain the total.
  EXPECT_EQ(flowers_.count(), 4u);
}

TEST_F(PublicChatViewTest, ARedPacketShowsItsFourLuckiestOfTheCurrentChannel) {
  RoomCommonDataMgr::instance();  // the cache the pane asks for the current channel
  // Builds a notice whose fortunes are a pointer and a count, so the vector must stay alive
  // through the play call. Receivers get the numbers 880100, 880101 and so on, with markup in
  // their nicknames.
  const auto opened = [&](quint64 channel, const std::vector<double>& amounts) {
    std::vector<FortuneInfo_t> fortunes(amounts.size());
    for (std::size_t i = 0; i < amounts.size(); ++i) {
      fortunes[i] = FortuneInfo_t{};
      fortunes[i].receiver.user_vy = 880100 + i;
      put(fortunes[i].receiver.nickname, QStringLiteral("<u>R%1</u>").arg(i));
      fortunes[i].money = amounts[i];
    }
    OpenRedPackNotify_t notice{};
    notice.group_id = channel;
    notice.sender.user_vy = 880200;
    put(notice.sender.nickname, QStringLiteral("Sender & co"));
    notice.best_fortunes_count = static_cast<uint32_t>(fortunes.size());
    notice.best_fortunes = fortunes.data();
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnOpenRedPackNotify(notice); });
  };
  opened(kRoomTwin, {1, 1});
  // Six amounts for four lines, in no sorted order: the first four are shown as the notice lists
  // them, and 4 and 5 are left out though they are the largest.
  opened(kRoom, {1.5, 2, 1e-07, 3, 4, 5});
  ASSERT_TRUE(lines_.waitFor(4));
  rig_.settle();
  // The %1 is left open for the amount, which appears in its short form: 2 without decimals, and
  // 1e-07 with its exponent.
  const QString tail = QStringLiteral(" 打开 Sender & co(880200) 的红包获得了%1Vy币,手气排名第一！");
  EXPECT_EQ(shown(lines_), (QStringList{"<u>R0</u>(880100)" + tail.arg("1.5"), "<u>R1</u>(880101)" + tail.arg("2"),
                                        "<u>R2</u>(880102)" + tail.arg("1e-07"), "<u>R3</u>(880103)" + tail.arg("3")}));
  // Plain text alone would not show a tag that slipped through, so the markup itself is checked as
  // well.
  for (std::size_t i = 0; i < lines_.count(); ++i) EXPECT_EQ(pane_tags::strayTag(std::get<0>(lines_.at(i))), QString());
}

TEST_F(PublicChatViewTest, TheOwnRedPacketShowsItsLineOnceSentAndARefusedOneSaysSo) {
  RoomCommonDataMgr::instance();  // the cache the pane asks for the current channel
  GiftWebControlView sender;
  // Sends a packet to this room and answers the nth such request with the given code.
  const auto send = [&](int code, std::size_t nth) {
    SendRedPackInfo packet;
    packet.user_id = rig_.userId();
    packet.receivers = QString::number(kRoom);
    packet.total_money = 10;
    packet.total_num = 2;
    sender.sendRedPackInfo(packet);
    answerLast(
        "SendRedPack",
        [code](IKorvoCallBackNotify& server, int cseq) { server.OnSendRedPack(result(code), cseq, 0, "200"); }, nth);
  };
  // Plays the service's notice of a packet from the own user; the name, number and wish in the
  // line are taken from it.
  const auto pushed = [&](quint64 channel, const char* wish) {
    SendRedPackNotify_t notice{};
    notice.group_id = channel;
    notice.from_user_id = rig_.userId();
    notice.red_pack.sender.user_id = rig_.userId();
    notice.red_pack.sender.user_vy = 880001;
    put(notice.red_pack.sender.nickname, QStringLiteral("<i>Bob</i>"));
    put(notice.red_pack.wishing, QString::fromUtf8(wish));
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnSendRedPackNotify(notice); });
  };
  send(1, 1);  // no money: the service pushes nothing
  // An accepted answer gives no line by itself. The line comes with the notice, so a packet is not
  // shown twice.
  send(0, 2);
  pushed(kRoomTwin, "elsewhere");
  pushed(kRoom, "<b>恭喜发财</b>");
  ASSERT_TRUE(lines_.waitFor(2));
  rig_.settle();
  // The refusal's line carries its code, 1. The packet announced for the other room is missing.
  EXPECT_EQ(shown(lines_), (QStringList{QStringLiteral("红包没有发出（1）"),
                                        QStringLiteral("<i>Bob</i>(880001) 发了一个红包：<b>恭喜发财</b>")}));
  for (std::size_t i = 0; i < lines_.count(); ++i) EXPECT_EQ(pane_tags::strayTag(std::get<0>(lines_.at(i))), QString());
}

TEST_F(PublicChatViewTest, ArrivalsAndDeparturesAreToldToTheAnchorAloneAndNeverOfRobots) {
  anchorStarts(kAnchor, QStringLiteral("Alice"));
  // Alice is still the anchor at this point, so Carol's arrival must not be told to the own user.
  arrives(kCarol, QStringLiteral("Carol"), 880003);
  anchorStarts(rig_.userId(), QStringLiteral("Bob"));  // the own user is this room's anchor now
  arrives(kDave, QStringLiteral("<b>Dave</b>"), 880004);
  // This arrival comes under the same anchor as Dave's, but as a robot, and must leave no line.
  arrives(kCarolTwin, QStringLiteral("Robot"), 4400017);
  // The notice has the leaver's id but no name, so the name in the leaving line has to come from
  // what the room knew of him.
  ExitChannelNotify_s left{};
  left.group_id = kRoom;
  left.channel_id = kRoom;
  left.operator_uid = kDave;
  rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyExitChannel(left, 0, "200"); });
  ASSERT_TRUE(lines_.waitFor(2));
  rig_.settle();
  ASSERT_EQ(lines_.count(), 2u);
  // Comparing with the builder's own output checks which arguments the pane hands over, here the
  // nickname as it came; it says nothing about the markup.
  EXPECT_EQ(std::get<0>(lines_.at(0)),
            CommonFun::generateShowPublicEnterHtml(QStringLiteral("<b>Dave</b>"), QString()));
  EXPECT_EQ(std::get<0>(lines_.at(1)),
            CommonFun::generateShowPublicLeaveHtml(QStringLiteral("<b>Dave</b>"), QString()));
}

TEST_F(PublicChatViewTest, RoleChangesNameTheTitlesOfBothLevels) {
  arrives(kCarol, QStringLiteral("Carol"));
  // The index is the level, from 0 to 9, and level 9 has an empty title.
  const QStringList titles = {
      "游客(U)", "嘉宾(VIP)", "会员(R)", "子频道管理员(CA)", "全频道管理员(MA)", "频道总管(VP)", "频道所有者(OW)",
      "巡管",    "总管",      ""};
  // Each turn starts from the level the turn before left, so the order matters: level 1 goes from
  // 游客(U) to 嘉宾(VIP), and level 9 from 总管 to the empty title.
  for (uint32_t level = 1; level <= 9; ++level) {
    SetChannelManagerNotify_s change{};
    change.group_id = kRoom;
    change.uid = kCarol;
    change.channel_id = kRoom;
    change.channel_manage_level = level;
    put(change.calias, QStringLiteral("Carol"));
    put(change.operator_calias, QStringLiteral("Alice"));
    change.set_opt = 1;
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifySetChannelManager(change, 0, "200"); });
    // One line a turn makes the running count equal to the level.
    ASSERT_TRUE(lines_.waitFor(level));
    EXPECT_EQ(std::get<0>(lines_.last()),
              CommonFun::generateShowPublicWeskitHtml(QStringLiteral("Carol"), QStringLiteral("Alice"),
                                                      titles.at(static_cast<int>(level) - 1),
                                                      titles.at(static_cast<int>(level))))
        << level;
  }
}

// The lines one of the panes' builders makes from what the room says, each with the arguments
// in their order.
TEST_F(PublicChatViewTest, TheBuilderLinesCarryTheirArguments) {
  arrives(kCarol, QStringLiteral("Carol"));
  arrives(kAnchor, QStringLiteral("Alice"));
  std::vector<QString> expected;
  // Takes one event at a time: it waits until there are as many lines as expectations, then
  // compares the newest. A failed ASSERT leaves the lambda and not the test, so the later events
  // still run.
  const auto next = [&](const QString& line) {
    expected.push_back(line);
    ASSERT_TRUE(lines_.waitFor(expected.size())) << line;
    EXPECT_EQ(std::get<0>(lines_.last()), line);
  };

  KickChannelUserNotify_s kick{};
  kick.group_id = kRoom;
  kick.uid = kCarol;
  // In a kick calias is the member and operator_calias the manager. In the ban further down calias
  // is the manager, and the member is in hacker_calias.
  put(kick.calias, QStringLiteral("Carol"));
  put(kick.operator_calias, QStringLiteral("Alice"));
  kick.channel_id = kRoom;
  put(kick.reason, QStringLiteral("<b>spam</b>"));
  rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyKickChannelUser(kick, 0, "200"); });
  next(CommonFun::generateShowPublicTickOutOfChannel("Carol", "Alice", QString(), "<b>spam</b>"));

  // Carol comes in again after the kick, so that the ban finds her in the room.
  arrives(kCarol, QStringLiteral("Carol"));
  SetChannelBlackUserNotify_s ban{};
  ban.group_id = kRoom;
  put(ban.calias, QStringLiteral("Alice"));
  ban.channel_id = kRoom;
  ban.hacker_u = kCarol;
  put(ban.hacker_calias, QStringLiteral("Carol"));
  ban.set_opt = 1;
  put(ban.why, QStringLiteral("why not"));
  rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifySetChannelBlackUser(ban, 0, "200"); });
  next(CommonFun::generateShowPublicToBlackList("Carol", "Alice", QString(), "why not"));

  emit room()->setChannelWriteLimit(rig_.userId(), kRoom, 2);
  // The answer names the channel but not the limit, so the 2 in the line has to come from the
  // request.
  answerLast("SetChannelWriteLimit", [](IKorvoCallBackNotify& server, int cseq) {
    SetChannelWriteLimitResponse_s answer{};
    answer.channel_id = kRoom;
    server.OnSetChannelWriteLimit(answer, cseq, 0, "200");
  });
  next(CommonFun::generateShowPublicOwnDisableWord(2));

  ChannelWriteLimitNotify_s limit{};
  limit.group_id = kRoom;
  limit.channelid = kRoom;
  // The notice gives the manager by id alone; "Alice" is looked up in the audience.
  limit.uid = kAnchor;
  limit.operator_opt = 1;
  rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyChannelWriteLimit(limit, 0, "200"); });
  next(CommonFun::generateShowPublicNotifyDisableWord("Alice", 1));

  // The own limit on a member's typing, answered; a manager's on the own user's and on a member's.
  arrives(kCarol, QStringLiteral("Carol"));
  // The menu is a temporary and is gone by the end of this statement, so the line for the answer
  // cannot depend on it.
  AudienceMenuView().forbidType(kCarol);
  answerLast("SetChannelLimitUser", [](IKorvoCallBackNotify& server, int cseq) {
    SetChannelLimitUserResponse_s answer{};
    answer.uid = kCarol;
    answer.channel_id = kRoom;
    server.OnSetChannelLimitUser(answer, cseq, 0, "200");
  });
  next(CommonFun::generateShowPublicAdminControlWord(true, "Carol"));
  // The same push gives two different lines: for the own user one that names the manager, for a
  // member one that names both.
  for (const quint64 target : {rig_.userId(), kCarol}) {
    SetChannelLimitUserNotify_s push{};
    push.group_id = kRoom;
    push.channelid = kRoom;
    push.uid = target;
    push.operator_uid = kAnchor;
    push.operator_type = 2;
    push.operator_opt = 1;
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifySetChannelLimitUser(push, 0, "200"); });
    next(target == kCarol ? CommonFun::generateShowPublicAudienceBannedWord(true, "Carol", "Alice")
                          : CommonFun::generateShowPublicOwnBannedWord(true, "Alice"));
  }

  SharedViewSigSender* hub = SharedViewSigSender::instance();
  emit hub->sig_channelLimitInput(1);
  next(CommonFun::generateShowPublicchannelLimitInput(1));
  emit hub->sig_noInputText();
  next(CommonFun::generateShowPublicnoInputText());
  // This signal carries finished markup, and the pane passes it on as it is, unlike the texts of
  // users.
  emit hub->sig_AddInfoToPublicChat(QStringLiteral("<p>ready</p>"));
  next(QStringLiteral("<p>ready</p>"));
  rig_.settle();
  // Each step looked at the newest line alone, so this count catches an event that gave more than
  // one.
  EXPECT_EQ(lines_.count(), expected.size());
}

}  // namespace
