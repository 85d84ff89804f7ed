// The chat panes' tests: the room views' rig (room_view_test.h) with the audience list that keeps
// the rejected-text list, the server's room messages and answers played as the signalling client
// delivers them, and the lines the panes emit read as a reader of the pane sees them.
#pragma once

#include "dorvant/agents/room_chat_agent.h"
#include "gearbin/common_fun.h"
#include "html_text.h"
#include "korvo/im_group_records.h"
#include "korvo/im_records.h"
#include "korvo/room_records.h"
#include "pane_tags.h"
#include "room_view_test.h"
#include "stagery/audience_menu_view.h"
#include "stagery/audiences_view.h"

#include <QStringList>

namespace room_view_test {

constexpr quint64 kDave = (quint64(11) << 32) + 10004;
// A message type the client reads as a private message between room members.
constexpr uint32_t kRoomPrivateMessage = 100;

template <typename Record>
const char* bytes(const Record& record) {
  return reinterpret_cast<const char*>(&record);
}

inline Result_t result(int code) {
  Result_t answer{};
  answer.code = code;
  return answer;
}

class ChatPaneTest : public RoomViewTest {
 protected:
  ChatPaneTest() { enter(); }
  ~ChatPaneTest() override { audiences_->deleteLater(); }

  // The own user rejects the member's texts through the audience menu; the audience list keeps
  // the rejection where the panes read it.
  void rejects(quint64 user) {
    AudienceMenuView().rejectWordMsg(user);
    ASSERT_TRUE(waitUntil([&] { return audiences_->isRejectWord(user); }));
    rig_.settle();
  }

  // A text the member sent to the room's group.
  void roomHears(quint64 sender, const QString& text) {
    GroupChatMessage_s message{};
    message.group_id = kRoom;
    message.from_user_id = sender;
    message.group_type = 1;
    put(message.message, text);
    message.message_len = static_cast<uint32_t>(text.toUtf8().size());
    rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_RecvGroupMsg(bytes(message)); });
  }

  // A private message of the member to the signed-in user.
  void whispered(quint64 sender, const QString& text) {
    ChatMessage_s message{};
    message.from_user_id = sender;
    message.to_user_id = rig_.userId();
    message.message_type = kRoomPrivateMessage;
    put(message.message, text);
    message.message_len = static_cast<uint32_t>(text.toUtf8().size());
    rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_RecvMessage(bytes(message)); });
  }

  // The server answers the last request of `method` through `call`.
  template <typename Call>
  void answerLast(const std::string& method, Call call, std::size_t count = 1) {
    ASSERT_TRUE(rig_.waitForRequest(method, count));
    const int cseq = rig_.lastCseq(method);
    rig_.play([&](IKorvoCallBackNotify& server) { call(server, cseq); });
  }

  // What a recorded line shows, in the order they came.
  static QStringList shown(const SignalRecorder<QString>& lines) {
    QStringList texts;
    for (std::size_t i = 0; i < lines.count(); ++i) texts << html_text::plainTextOf(std::get<0>(lines.at(i)));
    return texts;
  }

  AudiencesView* audiences_ = new AudiencesView();
};

}  // namespace room_view_test
