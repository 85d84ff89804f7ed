// Chat groups end to end: Alice (this process) and Bob (the agent driver) against the stand-in.
// Group management, group text both ways, events, and requests the stand-in fails or swallows.
#include "group_road.h"

#include <QSet>

namespace {

using namespace im_road;

// Alice's side is driven by signals and read from results_; Bob's is driven by commands and read
// from the lines his process prints.
TEST_F(GroupRoad, TextTravelsBothWaysWithItsFontHeaderSplit) {
  signInBoth();
  const quint64 group = groupWithBoth();
  ASSERT_NE(group, 0u);

  SignalRecorder sent(results_, &GroupChatSigSenderForUI::sig_onSendGroupTextMessage);
  const QString text = QString::fromUtf8("{\"font\":\"宋体\"}大家好[微笑]");
  emit groups_->sendGroupTextMessage(GroupTextMessage{kAlice, group, text, text});
  ASSERT_TRUE(sent.waitFor());
  EXPECT_EQ(std::get<0>(sent.last()).result, 0);
  EXPECT_EQ(std::get<0>(sent.last()).message, "success");
  // The driver prints the font header and the text with a bar between them, so a wrong split shows
  // in the line.
  ASSERT_TRUE(bobSays(QString("group NotifyRecvGroupTextMessage %1 %2 ").arg(group).arg(kAlice) +
                      QString::fromUtf8("{\"font\":\"宋体\"}|大家好[微笑]")));

  SignalRecorder received(results_, &GroupChatSigSenderForUI::sig_onNotifyRecvGroupTextMessage);
  bobDoes(QString("g-text %1 plain words").arg(group));
  ASSERT_TRUE(bobSays("group SendGroupTextMessage "));
  EXPECT_TRUE(bobLine_.endsWith(" 0 success")) << bobLine_.toStdString();
  ASSERT_TRUE(received.waitFor());
  const GroupTextMessageNotify got = std::get<0>(received.last());
  EXPECT_EQ(got.groupId, group);
  EXPECT_EQ(got.senderId, kBob);
  // Without a leading font object the header stays empty and the whole message is text.
  EXPECT_EQ(got.fontHeader, "");
  EXPECT_EQ(got.text, "plain words");

  // The longest text the message holds arrives whole; one byte more is refused here and goes
  // to nobody.
  const QString longest(8191, 'x');
  emit groups_->sendGroupTextMessage(GroupTextMessage{kAlice, group, longest, longest});
  // The recorder is shared by all three sends, so the waits count on: 2 here, 3 for the refused
  // one.
  ASSERT_TRUE(sent.waitFor(2));
  EXPECT_EQ(std::get<0>(sent.last()).result, 0);
  ASSERT_TRUE(bobSays(QString("group NotifyRecvGroupTextMessage %1 %2 |").arg(group).arg(kAlice)));
  EXPECT_TRUE(bobLine_.endsWith("|" + longest)) << bobLine_.size();
  // Counts group messages from Alice alone, so nothing Bob sends can change the result.
  const auto uplinks = [&] {
    size_t count = 0;
    for (const devserver::ReceivedFrame& frame : service_.mts().frames())
      count += frame.frame.cmd == vycmd::kUplinkGroupMessage && frame.user_id == kAlice ? 1 : 0;
    return count;
  };
  // Taken after the 8191 characters reached Bob, so that frame is already counted and a rise could
  // come only from the text of 8192.
  const size_t before = uplinks();
  emit groups_->sendGroupTextMessage(GroupTextMessage{kAlice, group, "", QString(8192, 'y')});
  ASSERT_TRUE(sent.waitFor(3));
  EXPECT_EQ(std::get<0>(sent.last()).result, kRequestRefused);
  EXPECT_EQ(uplinks(), before);
}

TEST_F(GroupRoad, AKickReachesTheKickedMemberAndAFailedRequestReportsItsCode) {
  signInBoth();
  const quint64 group = groupWithBoth();
  ASSERT_NE(group, 0u);

  SignalRecorder kicked(results_, &GroupChatSigSenderForUI::sig_onKickoutGroupMember);
  emit groups_->kickoutGroupUser(KickoutGroupUser{kAlice, group, kBob});
  ASSERT_TRUE(kicked.waitFor());
  EXPECT_EQ(std::get<0>(kicked.last()).result, 0);
  EXPECT_EQ(std::get<0>(kicked.last()).request.memberId, kBob);
  // The numbers are the group, the member removed and the administrator who did it.
  ASSERT_TRUE(bobSays(QString("group NotifyKickoutGroupMember %1 %2 %3").arg(group).arg(kBob).arg(kAlice)));

  SignalRecorder notices(results_, &GroupChatSigSenderForUI::sig_onUpdateGroupNotice);
  service_.tas().FailWith(vycmd::kUpdateGroupNotice, 500);
  emit groups_->updateGroupNotice(UpdateGroupNotice{kAlice, group, "closed"});
  ASSERT_TRUE(notices.waitFor());
  EXPECT_EQ(std::get<0>(notices.last()).result, 500);
  // A failed result still carries its request, so the caller can tell which notice was refused.
  EXPECT_EQ(std::get<0>(notices.last()).request.notice, "closed");
}

TEST_F(GroupRoad, ASwallowedGroupSendTimesOutOnce) {
  signInBoth();
  const quint64 group = groupWithBoth();
  ASSERT_NE(group, 0u);
  service_.mts().Swallow(vycmd::kUplinkGroupMessage, true);
  SignalRecorder sent(results_, &GroupChatSigSenderForUI::sig_onSendGroupTextMessage);
  emit groups_->sendGroupTextMessage(GroupTextMessage{kAlice, group, "lost", "lost"});
  // The frame must have reached the server before time is moved on; otherwise the request might
  // start its time-out after the jump and not expire.
  ASSERT_TRUE(service_.mts().WaitFor(
      [](const devserver::ReceivedFrame& r) { return r.frame.cmd == vycmd::kUplinkGroupMessage; }));
  vytest::TransportRig::Advance(kRequestTimeoutMs);
  ASSERT_TRUE(sent.waitFor());
  EXPECT_EQ(std::get<0>(sent.last()).result, kRequestTimedOut);
  // A second full time-out gives a request that was not cleared the chance to report again.
  vytest::TransportRig::Advance(kRequestTimeoutMs);
  QCoreApplication::processEvents();
  EXPECT_EQ(sent.count(), 1u);
}

TEST_F(GroupRoad, FiveHundredRequestsAtOnceGiveFiveHundredResults) {
  signInBoth();
  const quint64 group = groupWithBoth();
  ASSERT_NE(group, 0u);
  SignalRecorder notices(results_, &GroupChatSigSenderForUI::sig_onUpdateGroupNotice);
  for (int i = 0; i < 500; ++i)
    emit groups_->updateGroupNotice(UpdateGroupNotice{kAlice, group, QString("notice %1").arg(i)});
  ASSERT_TRUE(notices.waitFor(500, 60000)) << notices.count();
  // Collecting the notices in a set catches mixed-up answers: 500 results of which two carry
  // "notice 7" would leave 499 entries.
  QSet<QString> answered;
  for (size_t i = 0; i < notices.count(); ++i) {
    EXPECT_EQ(std::get<0>(notices.at(i)).result, 0);
    answered.insert(std::get<0>(notices.at(i)).request.notice);
  }
  EXPECT_EQ(answered.size(), 500);  // each request answered once, with its own record
}

}  // namespace
