// The room road's fixture, shared by the end-to-end tests of the room and the notification
// agents: Bob signs in through the facade's agents against the stand-in signalling servers and
// HTTP API in this process and enters a room; Alice, Carol and Dave are clients speaking the
// frames themselves.
#pragma once

#include "directory_profiles.h"
#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/hubs/group_chat_sig_sender.h"
#include "dorvant/records/im_records.h"
#include "dorvant/vy_client.h"
#include "http_stand_in.h"
#include "qt_test_support.h"
#include "room_raw_clients.h"
#include "signalling/features/push_injection.h"
#include "signalling/features/room_hall.h"
#include "signalling/signalling_stand_in.h"
#include "transport_harness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace room_road {

namespace rs = roomserver;

constexpr quint64 kAlice = 10001;
constexpr quint64 kBob = 10002;
constexpr quint64 kCarol = 10003;
constexpr quint64 kDave = 10004;
constexpr quint64 kRoom = 20001;

class RoomRoad : public testing::Test {
 protected:
  RoomRoad() {
    testApp();
    qputenv("VY_MEDIA_DEVICES", "virtual");  // a microphone-queue room starts the media engine
    client_home::liveIn(home_, VY_HALL_STANDIN);
    qputenv("VY_HALL_STANDIN_RECORD", QDir(home_.path()).filePath("hall.txt").toUtf8());

    vytest::DriveAgentsByHand();
    addUser(kAlice, "alice", "Alice");
    addUser(kBob, "bob", "Bob");
    addUser(kCarol, "carol", "Carol");
    addUser(kDave, "dave", "Dave");
    devserver::AddRoom(service_.directory(), {kRoom, kAlice, "Alice's stage", 801});
    devserver::SetMicState(service_.directory(), kRoom, 2, kAlice);
    service_.Start();
    devserver::ServeDirectoryCards(http_, service_.directory());
    EXPECT_GT(http_.start(), 0);
    http_.setLoginAddress(devserver::SignallingServer::kHost, service_.tas().port());
    http_.setMediaAddress("127.0.0.1", 9700);
    serveApiFrom(http_);
    VyClient::instance()->initConnect();
    room_ = VyClient::instance()->getRoomAgent();
  }

  // The process ends right after the test, while the signalling client's threads still run:
  // every answer already asked for and every push of a raw client's leave is awaited first, so
  // none arrives during the exit.
  ~RoomRoad() override {
    if (signedIn_) {
      // The raw clients are gone and out of their rooms: the service told Bob before his last
      // answers.
      EXPECT_TRUE(service_.tas().WaitForOpenConnections(1));
      SignalRecorder limits(room_, &RoomAgent::sig_onGetChannelLimitUserList);
      SignalRecorder groups(GroupChatSigSender::instance(), &GroupChatSigSender::sig_onRegisterInterestedGroups);
      emit room_->getChannelLimitUserList();  // the terminal access server answers in order
      room_->SendMsg_RegisterInterestGroupIdRequest(kBob, 1, LiveNotifyGroup, kAlice);  // and the transfer server
      EXPECT_TRUE(limits.waitFor() && groups.waitFor());
      QMetaObject::invokeMethod(
          room_, [] {}, Qt::BlockingQueuedConnection);
    }
    http_.stop();
  }

  void addUser(quint64 id, const std::string& account, const std::string& nick) {
    client_home::addUser(service_.directory(), id, 880000 + id % 100, account, account + "123", nick);
  }

  void bobSignsIn() {
    LoginAgent* login = VyClient::instance()->getLoginAgent();
    SignalRecorder answers(login, &LoginAgent::sig_loginResponse);
    emit login->getLogIp("bob", "bob123", 0);
    ASSERT_TRUE(answers.waitFor());
    ASSERT_EQ(std::get<0>(answers.last()).nResult, 0) << std::get<0>(answers.last()).strResultMsg;
    // The sign-in asks for the permission table; the room agent keeps it.
    ASSERT_TRUE(waitUntil([&] { return room_->hasAuthority(AuthorityVest, 6, 5); }));
    signedIn_ = true;
  }

  // Bob enters, and is subscribed to the room's two groups.
  void bobEnters(quint64 room = kRoom) {
    SignalRecorder entered(room_, &RoomAgent::sig_enterChannle);
    SignalRecorder subscribed(GroupChatSigSender::instance(), &GroupChatSigSender::sig_onRegisterInterestedGroups);
    SignalRecorder limited(room_, &RoomAgent::sig_onGetChannelLimitUserList);
    emit room_->enterChannel(room);
    ASSERT_TRUE(entered.waitFor());
    ASSERT_TRUE(subscribed.waitFor(2));
    // The room's write limit, read on entering, is in (its list of limited users is read after
    // it): read back later, it would undo a change the test makes next.
    ASSERT_TRUE(limited.waitFor());
  }

  // A raw client in the room, subscribed to its group.
  std::unique_ptr<RawSignallingClient> joins(quint64 user, const char* account, quint64 room = kRoom) {
    return room_road::joins(service_.tas().port(), service_.mts().port(), user, account, room);
  }

  // A raw client asks to enter a room (Alice's by default); the answer's status, 0 when none came.
  static uint16_t enters(RawSignallingClient& client, quint64 user, quint64 room = kRoom) {
    return room_road::enters(client, user, room);
  }

  // Alice sets a user's management level in her room.
  void aliceSetsLevel(RawSignallingClient& alice, quint64 user, uint32_t level, const char* nick) {
    setsLevel(alice, kAlice, "Alice", kRoom, user, level, nick);
  }

  // Alice kicks a user out of her room for `duration`, and the service answers.
  static void aliceKicks(RawSignallingClient& alice, quint64 user, uint32_t duration, const char* reason) {
    rs::kick_channel_user kick;
    kick.set__uid(user);
    kick.set__operator_uid(kAlice);
    kick.set__channel_id(kRoom);
    kick.set__duration(duration);
    kick.set__reason(reason);
    ASSERT_TRUE(alice.Request(RawSignallingClient::Server::kTerminalAccess, vycmd::kKickChannelUser, kick));
  }

  // Bob's one-to-one text to a user, through the stand-in's message transfer server.
  Vy_SendMsgRequest bobsText(quint64 to, const QString& content) {
    Vy_SendMsgRequest text;
    text.fromUserId = kBob;
    text.toUserId = to;
    text.mtsIp = QString::fromStdString(devserver::SignallingServer::kHost);
    text.mtsPort = service_.mts().port();
    text.msgType = TextMessage;
    text.content = content;
    text.duration = -1;
    return text;
  }

  void waitListed(quint64 user) {
    SHOW_USER_INFO listed;
    ASSERT_TRUE(waitUntil([&] { return room_->getAudienceInfo(listed, user); })) << user;
  }

  void expectTip(SignalRecorder<QString>& tips, std::size_t count, const QString& text) {
    ASSERT_TRUE(tips.waitFor(count)) << text;
    EXPECT_EQ(std::get<0>(tips.last()), text);
  }

  QTemporaryDir home_;
  devserver::SignallingStandIn service_;
  devserver::HttpStandIn http_;
  RoomAgent* room_ = nullptr;
  bool signedIn_ = false;
};

}  // namespace room_road
