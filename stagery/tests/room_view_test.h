// The room views' tests: the facade's agents on the view rig (testing/views/view_rig.h), the
// signed-in user beyond 2^32, and the room server's pushes played as packed records of the
// signalling client through its callback object. Ids throughout reach beyond 2^32, each with a
// twin that shares its low 32 bits.
#pragma once

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "korvo/notify_records.h"
#include "qt_test_support.h"
#include "view_rig.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstring>

namespace room_view_test {

constexpr quint64 kRoom = (quint64(3) << 32) + 20001;
constexpr quint64 kRoomTwin = 20001;
constexpr quint64 kAnchor = (quint64(7) << 32) + 10001;
constexpr quint64 kAnchorTwin = 10001;
constexpr quint64 kCarol = (quint64(9) << 32) + 10003;
constexpr quint64 kCarolTwin = 10003;

class RoomViewTest : public ::testing::Test {
 protected:
  RoomAgent* room() const { return VyClient::instance()->getRoomAgent(); }
  UserInfoAgent* users() const { return VyClient::instance()->getUserInfoAgent(); }

  // The signed-in user asks to enter the room; the room agent makes it the current one at once.
  void enter(quint64 channel = kRoom) {
    emit room()->enterChannel(channel);
    rig_.settle();
  }

  // The room's anchor goes on the microphone, as the room server tells it.
  void anchorStarts(quint64 anchor, const QString& nickname, quint64 roses = 0) {
    AnchorMicStartedNotify_s push{};
    push.group_id = kRoom;
    push.user_id = anchor;
    put(push.anchor_calias, nickname);
    push.anchor_rose_total = roses;
    push.vyid = 8001;
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyAnchorMicStarted(push, 0, "200"); });
    rig_.settle();
  }

  // A user comes into the room (or into `group`), as the room server tells it.
  void arrives(quint64 user, const QString& nickname, quint64 vyNumber = 880003, quint64 group = kRoom) {
    UserOnlineNotify_s push{};
    push.group_id = group;
    push.uid = user;
    put(push.calias, nickname);
    push.channel_id = group;
    push.vyid = vyNumber;
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyUserOnline(push, 0, "200"); });
    rig_.settle();
  }

  // Changes the signed-in user's record as the room agent keeps it.
  template <typename Change>
  void changeMe(Change change) {
    SHOW_USER_INFO me;
    users()->getCurrentUserInfo(me);
    change(me);
    users()->setCurrentUserInfo(me);
  }

  // The signed-in user is Bob; the HTTP stand-in knows Carol's and the anchor's cards too.
  static ViewRigOptions options() {
    ViewRigOptions options;
    options.nickname = QStringLiteral("Bob");
    return options;
  }

  ViewRig rig_{options(), {{kCarol, QStringLiteral("Carol")}, {kAnchor, QStringLiteral("Alice")}}};
};

}  // namespace room_view_test
