// The chat input's flower, public and private requests reach the signalling client as the window
// gave them, from the signed-in user (beyond 2^32), and the room agent's activity data comes back.
#include "stagery/chat_input_view.h"
#include "dorvant/agents/room_chat_agent.h"
#include "packed_value.h"
#include "room_lists_rig.h"

namespace {

using namespace room_lists;

class ChatInput : public RoomLists {
 protected:
  ChatInput() { enter(); }
  ChatInputView input_{window_.get()};
};

TEST_F(ChatInput, FlowersAndPublicTextsGoOutAsGivenAndPrivateTextsFromTheSignedInUser) {
  input_.sendFlower(3);
  ASSERT_TRUE(rig_.waitForRequest("SetAmusementTaskFlower"));
  const auto flowers = rig_.requests<SetAmusementTaskFlowerRequest_s>("SetAmusementTaskFlower");
  EXPECT_EQ(vytest::Value(flowers.back().flower_count), 3u);
  EXPECT_EQ(vytest::Value(flowers.back().uid), rig_.userId());
  EXPECT_EQ(vytest::Value(flowers.back().channel_id), kRoom);

  SendGroupMsgRequest text;
  text.senderId = rig_.userId();
  text.groupId = kRoom;
  text.length = 1000;
  text.text = QStringLiteral("<b>not markup</b> 你好");
  input_.sendShowPublicChatMsg(text);
  ASSERT_TRUE(rig_.waitForRequest("UplinkGroupMessage"));
  const auto sent = rig_.requests<UplinkGroupMessageRequest_s>("UplinkGroupMessage");
  EXPECT_EQ(vytest::Value(sent.back().from_user_id), rig_.userId());
  EXPECT_EQ(vytest::Value(sent.back().group_number), kRoom);
  EXPECT_EQ(QString::fromUtf8(sent.back().message), text.text);

  // The receiver's address is looked up first; the message waits for it.
  QList<QVariantList> privates;
  QObject context;
  QObject::connect(
      VyClient::instance()->getRoomChatAgent(), &RoomChatAgent::sendShowPrivateMessage, &context,
      [&](qulonglong from, qulonglong to, QString content) {
        privates << QVariantList{from, to, content};
      },
      Qt::DirectConnection);
  const size_t lookups = rig_.count("GetUserOnlineState");
  input_.sendShowPrivateChatMsg(kBeyond + 5, QString());
  ASSERT_EQ(privates.size(), 1);
  EXPECT_EQ(privates.at(0), (QVariantList{rig_.userId(), kBeyond + 5, QString()}));
  EXPECT_TRUE(rig_.waitForRequest("GetUserOnlineState", lookups + 1));
}

TEST_F(ChatInput, TheRoomAgentsActivityDataOfTheUserIsPassedOn) {
  SignalRecorder activity(&input_, &ChatInputView::sig_updateShowActUserInfo);
  changes({rig_.userId(), rig_.userId(), "Bobby"});  // the user's own profile changed in the room
  ASSERT_TRUE(activity.waitFor());
  const SHOW_USER_INFO me = std::get<0>(activity.last()).value<SHOW_USER_INFO>();
  EXPECT_EQ(me.userId, rig_.userId());
  EXPECT_EQ(me.nickName, "Bobby");
}

}  // namespace
