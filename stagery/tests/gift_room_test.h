// The gift, badge and notice views' tests, on the room views' rig (room_state_test.h): the gift
// catalogue made before any room, as the host makes it, and the service's answers and pushes
// these views hear played through the signalling client's callback object.
#pragma once

#include "korvo/im_group_records.h"
#include "room_state_test.h"
#include "stagery/gift_table_view.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace gift_room_test {

using namespace room_state_test;

class GiftRoomTest : public RoomStateTest {
 protected:
  // The service's answer to the next gift configuration request; the catalogue hears it.
  void catalogue(const QByteArray& document, int err_no = 0) {
    GiftTableView::instance();
    emit room()->getGiftConfig();
    answerNext("GetGift", [&](IKorvoCallBackNotify& server, int cseq) {
      GetGiftResponse_s answer{};
      answer.gift_json = document.constData();
      answer.gift_json_len = static_cast<uint32_t>(document.size());
      server.OnGetGift(answer, cseq, err_no, err_no == 0 ? "200" : "500");
    });
    rig_.settle();
  }

  // A notice of the service pushed to the user's groups (the utility agent reads it).
  void servicePush(const QByteArray& json) {
    PushNotify_s push{};
    push.user_id = rig_.userId();
    std::memcpy(push.content, json.constData(), std::min(sizeof(push.content) - 1, static_cast<size_t>(json.size())));
    rig_.play(
        [&](IKorvoCallBackNotify& server) { server.RecvMsg_GroupPushNotify(reinterpret_cast<const char*>(&push)); });
    rig_.settle();
  }
};

}  // namespace gift_room_test
