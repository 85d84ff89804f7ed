// The fixture of the room list tests: the view rig (the facade's agents on a recording signalling
// client, a user beyond 2^32 signed in) with a test room window whose views hear everything, and
// the room server played to them (room_play.h).
#pragma once

#include "dorvant/agents/room_agent.h"
#include "dorvant/vy_client.h"
#include "qt_test_support.h"
#include "room_play.h"
#include "test_room_window.h"
#include "view_rig.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace room_lists {

class RoomLists : public ::testing::Test {
 protected:
  RoomLists() : rooms_(VyClient::instance()->getRoomAgent()), window_(std::make_unique<TestRoomWindow>()) {}

  // Bob (the rig's user) enters the room; the agent then asks for the room's lists, the view for
  // the first page.
  void enter(quint64 room = kRoom) { play_.enter(room); }

  // Answers the last request of `method` through the client's callback object.
  template <typename Answer>
  void answer(const std::string& method, Answer answering) {
    play_.answer(method, answering);
  }
  void page(const std::vector<Member>& members, uint32_t online, uint32_t everyone = 0, quint64 room = kRoom) {
    play_.page(members, online, everyone, room);
  }
  void comes(const Member& m, quint64 room = kRoom) { play_.comes(m, room); }
  void changes(const Member& m, quint64 room = kRoom) { play_.changes(m, room); }
  void leaves(quint64 id, quint64 room = kRoom) { play_.leaves(id, room); }

  void settle() { play_.settle(); }

  // Waits until the audience shows these ids, in this order.
  ::testing::AssertionResult shows(const QList<quint64>& ids) {
    if (waitUntil([&] { return window_->audienceIds() == ids; })) return ::testing::AssertionSuccess();
    QStringList shown;
    for (const quint64 id : window_->audienceIds()) shown << QString::number(id);
    return ::testing::AssertionFailure() << "the audience shows " << shown.join(' ').toStdString();
  }

  ViewRig rig_;  // first: it makes the agents the views connect to
  RoomPlay play_{rig_};
  RoomAgent* rooms_;
  std::unique_ptr<TestRoomWindow> window_;
};

}  // namespace room_lists
