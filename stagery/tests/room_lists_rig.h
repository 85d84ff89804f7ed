// The fixture of the room list tests: the view rig (the facade's agents on a recording signalling
// client, a user beyond 2^32 signed in) with a test room window whose views hear everything, and
// the room server played to them: entering a room, audience pages, presences, answers and pushes.
// Ids and channels are beyond 2^32 unless a test says otherwise.
#pragma once

#include "dorvant/agents/room_agent.h"
#include "dorvant/vy_client.h"
#include "poolrix/view_thread_factory.h"
#include "qt_test_support.h"
#include "test_room_window.h"
#include "view_rig.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace room_lists {

constexpr quint64 kBeyond = quint64(1) << 32;
constexpr quint64 kRoom = kBeyond + 20001;
constexpr quint64 kAnchor = kBeyond + 30001;

// A member of the audience as the room server describes him.
struct Member {
  quint64 id = 0;
  quint64 number = 0;
  QString nick;
  uint32_t vip = 0;
  int32_t noble = 0;
  int32_t manage = 0;
  uint64_t car = 0;  // the car type; not 0 for a car owner
};

// A member with nothing but an id (number and nickname made from it).
inline Member someone(quint64 id) {
  Member m;
  m.id = id;
  return m;
}

inline UserInfo_s userRecord(const Member& m) {
  UserInfo_s user{};
  user.uid = m.id;
  user.vyid = m.number != 0 ? m.number : m.id;
  put(user.calias, m.nick.isEmpty() ? QStringLiteral("user %1").arg(m.id) : m.nick);
  user.vip_level = m.vip;
  user.noble_level = m.noble;
  user.channel_manage_level = m.manage;
  user.car_type_id = m.car;
  if (m.car != 0) put(user.car_id, QStringLiteral("car-%1").arg(m.car));
  return user;
}

class RoomLists : public ::testing::Test {
 protected:
  RoomLists() : rooms_(VyClient::instance()->getRoomAgent()), window_(std::make_unique<TestRoomWindow>()) {}
  ~RoomLists() override {
    if (viewProbe_ != nullptr) viewProbe_->deleteLater();
  }

  // Bob (the rig's user) enters the room: an empty black list, the enter answer and his own
  // record in the room; the agent then asks for the room's lists, the view for the first page.
  void enter(quint64 room = kRoom) {
    SignalRecorder entered(rooms_, &RoomAgent::sig_enterChannle);
    const size_t pagesBefore = rig_.count("GetOnlineUserInfo");
    const size_t blackListsBefore = rig_.count("GetChannelBlackList");
    const size_t entersBefore = rig_.count("EnterChannel");
    const size_t cardsBefore = rig_.count("GetUserInfo2");
    emit rooms_->enterChannel(room);
    ASSERT_TRUE(rig_.waitForRequest("GetChannelBlackList", blackListsBefore + 1));
    answer("GetChannelBlackList", [&](IKorvoCallBackNotify& server, int cseq) {
      GetChannelBlackListResponse_s page{};
      page.channel_id = room;
      server.OnGetChannelBlackList(page, cseq, 0, "200");
    });
    ASSERT_TRUE(rig_.waitForRequest("EnterChannel", entersBefore + 1));
    answer("EnterChannel", [&](IKorvoCallBackNotify& server, int cseq) {
      EnterChannelResponse_s ok{};
      ok.channel_id = room;
      ok.uid = rig_.userId();
      server.OnEnterChannel(ok, cseq, 0, "200");
    });
    ASSERT_TRUE(rig_.waitForRequest("GetUserInfo2", cardsBefore + 1));
    answer("GetUserInfo2", [&](IKorvoCallBackNotify& server, int cseq) {
      UserInfo_s me = userRecord({rig_.userId(), rig_.userId(), rig_.nickname()});
      me.channel_id = room;
      server.OnGetUserInfo(me, cseq, 0, "200");
    });
    ASSERT_TRUE(entered.waitFor());
    ASSERT_TRUE(waitUntil([&] { return rooms_->isInRoom(); }));
    ASSERT_TRUE(rig_.waitForRequest("GetOnlineUserInfo", pagesBefore + 1));
  }

  // Answers the last request of `method` through the client's callback object.
  template <typename Answer>
  void answer(const std::string& method, Answer answering) {
    const int cseq = rig_.lastCseq(method);
    rig_.play([&](IKorvoCallBackNotify& server) { answering(server, cseq); });
  }

  // The room server's answer to the last audience page request.
  void page(const std::vector<Member>& members, uint32_t online, uint32_t everyone = 0, quint64 room = kRoom) {
    std::vector<UserInfo_s> users;
    for (const Member& m : members) users.push_back(userRecord(m));
    answer("GetOnlineUserInfo", [&](IKorvoCallBackNotify& server, int cseq) {
      GetOnlineUserInfoResponse_s answerPage{};
      answerPage.channel_id = room;
      answerPage.online_count = online;
      answerPage.all_online_count = everyone;
      answerPage.count = static_cast<int32_t>(users.size());
      answerPage.online_user_info = users.data();
      server.OnGetOnlineUserInfo(answerPage, cseq, 0, "200");
    });
  }

  // The room server's description of a member in a presence push.
  static UserOnlineNotify_s presence(const Member& m, quint64 room) {
    const UserInfo_s user = userRecord(m);
    UserOnlineNotify_s push{};
    push.group_id = room;
    push.from_user_id = m.id;
    push.uid = user.uid;
    std::memcpy(push.calias, user.calias, sizeof push.calias);
    push.vip_level = user.vip_level;
    push.noble_level = static_cast<uint32_t>(user.noble_level);
    push.channel_manage_level = static_cast<uint32_t>(user.channel_manage_level);
    push.channel_id = room;
    push.vyid = user.vyid;
    push.car_type_id = user.car_type_id;
    std::memcpy(push.car_id, user.car_id, sizeof push.car_id);
    return push;
  }
  // A member comes into the room, changes (a name, levels, a car) or leaves it.
  void comes(const Member& m, quint64 room = kRoom) {
    const UserOnlineNotify_s push = presence(m, room);
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyUserOnline(push, 0, ""); });
  }
  void changes(const Member& m, quint64 room = kRoom) {
    const UserOnlineNotify_s push = presence(m, room);
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifySetUserInfo(push, 0, ""); });
  }
  void leaves(quint64 id, quint64 room = kRoom) {
    ExitChannelNotify_s push{};
    push.group_id = room;
    push.from_user_id = id;
    push.operator_uid = id;
    push.by_operator_uid = id;
    push.channel_id = room;
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyExitChannel(push, 0, ""); });
  }

  // Runs out what was queued so far: on the agents' threads, then on the third view thread, then
  // on this one (the item sides, the window), twice over for deliveries that queue more.
  void settle() {
    for (int round = 0; round < 2; ++round) {
      rig_.settle();
      if (viewProbe_ == nullptr) {
        viewProbe_ = new QObject;
        viewProbe_->moveToThread(ViewThreadFactory::getThirdThread());
      }
      QMetaObject::invokeMethod(
          viewProbe_, [] {}, Qt::BlockingQueuedConnection);
      QCoreApplication::processEvents();
    }
  }

  // Waits until the audience shows these ids, in this order.
  ::testing::AssertionResult shows(const QList<quint64>& ids) {
    if (waitUntil([&] { return window_->audienceIds() == ids; })) return ::testing::AssertionSuccess();
    QStringList shown;
    for (const quint64 id : window_->audienceIds()) shown << QString::number(id);
    return ::testing::AssertionFailure() << "the audience shows " << shown.join(' ').toStdString();
  }

  ViewRig rig_;  // first: it makes the agents the views connect to
  RoomAgent* rooms_;
  std::unique_ptr<TestRoomWindow> window_;
  QObject* viewProbe_ = nullptr;  // on the third view thread
};

}  // namespace room_lists
