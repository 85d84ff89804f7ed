// The room road end to end over loopback: Bob signs in through the facade's agents against the
// stand-in signalling servers and HTTP API in this process and enters Alice's room; Alice and
// Carol are clients speaking the frames themselves.
#include "room_road.h"

namespace {

using namespace room_road;

TEST_F(RoomRoad, BobEntersAlicesRoomGetsItsDataAndTheMicrophoneAndLeaves) {
  bobSignsIn();
  SignalRecorder card(room_, &RoomAgent::sig_updateShowActUserInfo);
  SignalRecorder settings(room_, &RoomAgent::sig_onGetChannelInfo);
  SignalRecorder anchor(room_, &RoomAgent::sig_updateShowActAnchorInfo);
  SignalRecorder gifts(room_, &RoomAgent::sig_onGetGift);
  SignalRecorder noMedia(room_, &RoomAgent::sig_setUIChangePlayStack);
  SignalRecorder shownQueues(room_, &RoomAgent::sig_setMiclistDataForUI);
  bobEnters();
  EXPECT_TRUE(room_->isInRoom());

  ASSERT_TRUE(card.waitFor());
  const SHOW_USER_INFO bob = std::get<0>(card.last()).value<SHOW_USER_INFO>();
  EXPECT_EQ(bob.nickName, QStringLiteral("Bob"));
  EXPECT_EQ(bob.manageLevel, 0);
  EXPECT_EQ(bob.anchorType, 0);  // the rear-light document names no anchor

  ASSERT_TRUE(settings.waitFor());
  const ChannelInfoAndSet room = std::get<0>(settings.last());
  EXPECT_EQ(room.channelName, QStringLiteral("Alice's stage"));
  EXPECT_EQ(room.userInitiator, kAlice);
  EXPECT_EQ(room.micTime, 300);
  ASSERT_TRUE(gifts.waitFor());
  EXPECT_TRUE(std::get<0>(gifts.last()).contains(QStringLiteral("玫瑰")));

  // The microphone state names Alice on the first microphone in queue mode: the microphone
  // agent tries the media server the HTTP API named, where nobody listens; the room still shows
  // the failure and its queue.
  ASSERT_TRUE(anchor.waitFor());
  EXPECT_EQ(std::get<0>(anchor.last()).value<ANCHOR_INFO>().anchorId, kAlice);
  ASSERT_TRUE(waitUntil([&] { return noMedia.count() > 0 && std::get<0>(noMedia.last()) == PlayStackMediaFailed; }));
  ASSERT_TRUE(waitUntil([&] { return shownQueues.count() > 0 && !std::get<0>(shownQueues.last()).users.isEmpty(); }));
  bool connected = true;
  room_->getConnectFlag(connected);
  EXPECT_FALSE(connected);

  SignalRecorder queues(room_, &RoomAgent::sig_setMiclistDataForUI);
  emit room_->setExitChannel(kBob, kRoom, kBob, 0);
  ASSERT_TRUE(queues.waitFor());
  EXPECT_TRUE(std::get<0>(queues.last()).users.isEmpty()) << "leaving empties the queue";
  EXPECT_TRUE(waitUntil([&] { return !room_->isInRoom(); }));
  // Entering again tries the media server again.
  bobEnters();
  ASSERT_TRUE(noMedia.waitFor(2));
}

TEST_F(RoomRoad, EachWayOfNotGettingInEndsWithItsText) {
  bobSignsIn();
  SignalRecorder tips(room_, &RoomAgent::sig_tipContent);
  SignalRecorder forbidden(room_, &RoomAgent::sig_forbidEnterRoom);
  SignalRecorder entered(room_, &RoomAgent::sig_enterChannelSucced);
  const QString failed = QStringLiteral("进入频道失败！");

  devserver::ScriptEnterStatuses(service_.directory(), kRoom, {405, 500});
  emit room_->enterChannel(kRoom);
  expectTip(tips, 1, QStringLiteral("频道人数已满，不能进入，如有疑问，请联系Vy客服！"));
  emit room_->enterChannel(kRoom);
  expectTip(tips, 2, failed);

  // A page longer than asked for.
  devserver::SetOversizedBlackListPages(service_.directory(), kRoom, true);
  emit room_->enterChannel(kRoom);
  expectTip(tips, 3, failed);
  devserver::SetOversizedBlackListPages(service_.directory(), kRoom, false);

  // 203 others on the black list: two pages, then in.
  for (quint64 other = 1; other <= 203; ++other)
    devserver::BanFromRoom(service_.directory(), kRoom, 60000 + other, "x");
  emit room_->enterChannel(kRoom);
  ASSERT_TRUE(entered.waitFor());
  emit room_->setExitChannel(kBob, kRoom, kBob, 0);

  // Bob himself on the list.
  devserver::BanFromRoom(service_.directory(), kRoom, kBob, "spam");
  emit room_->enterChannel(kRoom);
  ASSERT_TRUE(forbidden.waitFor());
  expectTip(tips, 4, QStringLiteral("您被封了ID，暂时不能进入此频道，请联系频道管理员！"));
  CHANNEL_INFO channel;
  room_->getCurrentChannelInfo(channel);
  EXPECT_EQ(channel.channelId, 0u);
}

TEST_F(RoomRoad, AnEnterRequestThatIsNeverAnsweredEndsWithTheFailureText) {
  bobSignsIn();
  SignalRecorder tips(room_, &RoomAgent::sig_tipContent);
  devserver::SetCommandSwitch(service_.directory(), vycmd::kEnterChannel, {true, 0});
  emit room_->enterChannel(kRoom);
  // The black-list page is answered at once; the enter request then waits out the client's
  // time-out on its hand-driven tick.
  ASSERT_TRUE(waitUntil([&] { return devserver::SwallowedCommands(service_.directory(), vycmd::kEnterChannel) == 1; }));
  vytest::FakeTick::Advance(10500);
  ASSERT_TRUE(tips.waitFor());
  EXPECT_EQ(std::get<0>(tips.last()), QStringLiteral("进入频道失败！"));
}

TEST_F(RoomRoad, AlicesChangesReachBob) {
  bobSignsIn();
  auto alice = joins(kAlice, "alice");
  bobEnters();
  SignalRecorder audience(room_, &RoomAgent::sig_audienceLeave);
  auto carol = joins(kCarol, "carol");
  SHOW_USER_INFO listed;
  ASSERT_TRUE(waitUntil([&] { return room_->getAudienceInfo(listed, kCarol); }));
  EXPECT_EQ(listed.nickName, QStringLiteral("Carol"));

  SignalRecorder limits(room_, &RoomAgent::sig_onNotifySetChannelWriteLimit);
  rs::channel_typewriting limit;
  limit.set__uid(kAlice);
  limit.set__channelid(kRoom);
  limit.set__operator_opt(2);
  ASSERT_TRUE(alice->Request(RawSignallingClient::Server::kTerminalAccess, vycmd::kSetChannelWriteLimit, limit));
  ASSERT_TRUE(limits.waitFor());
  EXPECT_EQ(limits.last(), std::make_tuple(quint64(kAlice), quint64(2)));
  EXPECT_EQ(room_->getCurrentChnlLimit(), 2);

  SignalRecorder kicks(room_, &RoomAgent::sig_showPublicKickUserTip);
  ASSERT_NO_FATAL_FAILURE(aliceKicks(*alice, kCarol, 600, "spam"));
  ASSERT_TRUE(kicks.waitFor());
  EXPECT_EQ(std::get<3>(kicks.last()), QStringLiteral("spam"));
  ASSERT_TRUE(audience.waitFor());
  EXPECT_EQ(std::get<0>(audience.last()), kCarol);
  EXPECT_FALSE(room_->getAudienceInfo(listed, kCarol));

  // New settings: kept by Bob and shown.
  SignalRecorder settings(room_, &RoomAgent::sig_onGetChannelInfo);
  rs::channel_master_info info;
  info.set__channel_id(kRoom);
  info.set__channel_set_msg(R"({"ChannelInfo":{"ChannelName":"Alice's new stage"},"userinitiator":"10001"})");
  ASSERT_TRUE(alice->Request(RawSignallingClient::Server::kTerminalAccess, vycmd::kSetChannelInfo, info));
  ASSERT_TRUE(waitUntil([&] {
    return settings.count() > 0 && std::get<0>(settings.last()).channelName == QStringLiteral("Alice's new stage");
  }));
  CHANNEL_INFO channel;
  room_->getCurrentChannelInfo(channel);
  EXPECT_EQ(channel.channelName, QStringLiteral("Alice's new stage"));

  // Dave made a manager, then banned.
  auto dave = joins(kDave, "dave");
  waitListed(kDave);
  SignalRecorder vests(room_, &RoomAgent::sig_showPublicWeskitTip);
  aliceSetsLevel(*alice, kDave, 3, "Dave");
  ASSERT_TRUE(vests.waitFor());
  EXPECT_EQ(vests.last(), std::make_tuple(QStringLiteral("Dave"), QStringLiteral("Alice"), 0, 3));
  SignalRecorder bans(room_, &RoomAgent::sig_showPublicBlackUserTip);
  rs::hacker_user ban;
  ban.set__uid(kAlice);
  ban.set__calias("Alice");
  ban.set__channel_id(kRoom);
  ban.set__hacker_u(kDave);
  ban.set__hacker_calias("Dave");
  ban.set__set_opt(1);
  ban.set__why("ads");
  ASSERT_TRUE(alice->Request(RawSignallingClient::Server::kTerminalAccess, vycmd::kSetChannelBlackList, ban));
  ASSERT_TRUE(bans.waitFor());
  EXPECT_EQ(bans.last(), std::make_tuple(QStringLiteral("Dave"), QStringLiteral("Alice"),
                                         QStringLiteral("Alice's new stage"), QStringLiteral("ads")));
  ASSERT_TRUE(waitUntil([&] { return !room_->getAudienceInfo(listed, kDave); }));
}

TEST_F(RoomRoad, TheServicesAnchorAndPermissionPushesReachBob) {
  bobSignsIn();
  SignalRecorder answered(room_, &RoomAgent::sig_gotAnchorInfo);
  bobEnters();
  ASSERT_TRUE(answered.waitFor());  // the push must not race the anchor answer of entering
  SignalRecorder anchors(room_, &RoomAgent::sig_updateShowActAnchorInfo);
  SignalRecorder flowers(room_, &RoomAgent::sig_updateAnchorFlowerTotalNum);
  rs::anchor_info anchor;
  anchor.set__user_id(kAlice);
  anchor.set__anchor_calias("  Alice ");
  anchor.set__anchor_rear_light_icon(R"({"viplevel":"4","noblelevel":null})");
  anchor.set__anchor_rose_total(520);
  devserver::InjectGroupMessage(service_.directory(), {kRoom, 1, kAlice, 2018, anchor.SerializeAsString()});
  ASSERT_TRUE(flowers.waitFor());
  EXPECT_EQ(std::get<0>(flowers.last()), 520);
  const ANCHOR_INFO shown = std::get<0>(anchors.last()).value<ANCHOR_INFO>();
  EXPECT_EQ(shown.anchorAlias, QStringLiteral("Alice"));
  EXPECT_EQ(shown.vipLevel, 4);

  rs::level_control permissions;
  permissions.set__json(R"({"AllNoble":{"Noble":[{"id":"1","name":"knight","functionlist":"42"}]}})");
  devserver::InjectGroupMessage(service_.directory(), {kRoom, 1, kAlice, 2098, permissions.SerializeAsString()});
  ASSERT_TRUE(waitUntil([&] { return room_->hasAuthority(AuthorityNoble, 1, 42); }));
  EXPECT_FALSE(room_->hasAuthority(AuthorityVest, 6, 5));  // the pushed table replaced the whole table
}

TEST_F(RoomRoad, ChangesBobSendsBackToBackEachReachTheirOwnUser) {
  bobSignsIn();
  auto alice = joins(kAlice, "alice");
  aliceSetsLevel(*alice, kBob, 5, "Bob");
  bobEnters();
  auto carol = joins(kCarol, "carol");
  auto dave = joins(kDave, "dave");
  waitListed(kCarol);
  waitListed(kDave);

  // Two managers appointed at once, then two removals: each answer names its own user with its
  // own level or reason, never the other's (the pushes of the same changes show too).
  SignalRecorder vests(room_, &RoomAgent::sig_showPublicWeskitTip);
  emit room_->setChannelManageUserInfo(kCarol, 2, 0, 0, 1);
  emit room_->setChannelManageUserInfo(kDave, 1, 0, 0, 1);
  const auto vestSeen = [&](const QString& user, int level) {
    for (std::size_t i = 0; i < vests.count(); ++i)
      if (std::get<0>(vests.at(i)) == user && std::get<1>(vests.at(i)) == QStringLiteral("Bob") &&
          std::get<3>(vests.at(i)) == level)
        return true;
    return false;
  };
  ASSERT_TRUE(waitUntil([&] { return vestSeen("Carol", 2) && vestSeen("Dave", 1); }));
  EXPECT_FALSE(vestSeen("Carol", 1) || vestSeen("Dave", 2));

  SignalRecorder kicks(room_, &RoomAgent::sig_showPublicKickUserTip);
  emit room_->setKickChannelUser(kCarol, 1, QStringLiteral("first"));
  emit room_->setKickChannelUser(kDave, 1, QStringLiteral("second"));
  const auto kickSeen = [&](const QString& user, const QString& reason) {
    for (std::size_t i = 0; i < kicks.count(); ++i)
      if (std::get<0>(kicks.at(i)) == user && std::get<3>(kicks.at(i)) == reason) return true;
    return false;
  };
  ASSERT_TRUE(waitUntil([&] { return kickSeen("Carol", "first") && kickSeen("Dave", "second"); }));
  EXPECT_FALSE(kickSeen("Carol", "second") || kickSeen("Dave", "first"));
  // The audience feeder takes them off on its own thread.
  SHOW_USER_INFO listed;
  EXPECT_TRUE(
      waitUntil([&] { return !room_->getAudienceInfo(listed, kCarol) && !room_->getAudienceInfo(listed, kDave); }));
}

}  // namespace
