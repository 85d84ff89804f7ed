// Peer text through the hall views: nicknames, remarks, group names and messages that look like
// markup, format strings, braces, quotes, CJK, characters beyond the basic plane and 8 KB come
// out of every record exactly as they came in.
#include "hall_view_test.h"
#include "paneva/chat_view.h"
#include "paneva/friend_list_view.h"
#include "paneva/group_users_view.h"
#include "paneva/groups_view.h"

namespace {

using namespace hall_test;

// Texts that fit a 63-byte name field.
const QStringList kShort = {
    QStringLiteral("<img src=x onerror=alert(1)>"), QStringLiteral("%1 %2 %L1"), QStringLiteral("}{\"]}"),
    QStringLiteral("\"quoted\" 'single' \\"),       QStringLiteral("中文昵称"),  QStringLiteral("😀𝄞")};

// A message of about 8 KB of all of them.
QString longText() {
  // Each round adds 26 bytes of UTF-8 (22 UTF-16 units), so the loop ends after 308 rounds with
  // 8008 bytes. Whole pieces are added, so no character is split at the end.
  QString text;
  while (text.toUtf8().size() < 8000) text += QStringLiteral("<a href=x>%1</a>}\"中😀 ");
  return text;
}

// Goes in front of every message. Texts such as }{"]} follow its closing brace directly, so a
// split at the last brace instead of the header's own would take part of the text with it.
const QString kHeader = QStringLiteral(R"({"f":"宋体","s":"12"})");

// Adds nothing to the fixture; a type of its own names the suite.
class PeerTextTest : public HallViewTest {};

TEST_F(PeerTextTest, FriendsNamesAndMessagesComeOutAsTheyCameIn) {
  FriendListView friends;
  SignalRecorder<Vy_GetBranchListResponse> loaded(&friends, &FriendListView::sig_getBranchListAndDetailInfo);
  std::vector<std::pair<quint64, QString>> members;
  std::vector<Friend> details;
  // One text serves as both remark and nickname of the same friend, with ids counting up from
  // kBob, so index i finds it again in the answer.
  for (int i = 0; i < kShort.size(); ++i) {
    members.push_back({kBob + quint64(i), kShort[i]});
    details.push_back({kBob + quint64(i), kShort[i]});
  }
  friends.getBranchListAndDetailInfo();
  answerLoad({{1, kShort[0], members}}, details);
  ASSERT_TRUE(loaded.waitFor());
  const Vy_GetBranchListResponse list = std::get<0>(loaded.last());
  EXPECT_EQ(list.branches[1].branchName, kShort[0]);
  for (int i = 0; i < kShort.size(); ++i) {
    EXPECT_EQ(list.branches[1].friends[i].nickName, kShort[i]);
    EXPECT_EQ(list.branches[1].friends[i].remark, kShort[i]);
  }

  // Received: handed on and stored as they came, header and all.
  SignalRecorder<Vy_RecvMsgData, Vy_FriendBaseInfoData> received(login_.get(), &LoginView::sig_recvFriendMessage);
  QStringList messages = kShort;
  messages << longText();
  for (const QString& text : messages) {
    ChatMessage_s message{};
    // kBob is the friend at index 0, so each of the seven messages is expected with the first text
    // as remark and as stored name.
    message.from_user_id = kBob;
    message.message_type = TextMessage;
    put(message.message, kHeader + text);
    rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_RecvMessage(bytes(message)); });
  }
  ASSERT_TRUE(received.waitFor(static_cast<size_t>(messages.size())));
  ChatView bob(kBob, nullptr);
  SignalRecorder<QList<MessageInfo>> page(&bob, &ChatView::sig_onGetDBMessages);
  bob.getDBMessages(1, 100);
  ASSERT_TRUE(page.waitFor());
  const QList<MessageInfo> rows = std::get<0>(page.last());
  ASSERT_EQ(rows.size(), messages.size());
  for (int i = 0; i < messages.size(); ++i) {
    // A friend's message keeps its header, both in the signal and in the stored row; the sending
    // path below takes it off.
    EXPECT_EQ(std::get<0>(received.at(static_cast<size_t>(i))).content, kHeader + messages[i]);
    EXPECT_EQ(std::get<1>(received.at(static_cast<size_t>(i))).remark, kShort[0]);
    EXPECT_EQ(rows[i].content, kHeader + messages[i]);
    EXPECT_EQ(rows[i].friendName, kShort[0]);
  }

  // Sent: the record's text is the text after the header.
  SignalRecorder<ChatContentInfo> sent(&bob, &ChatView::sig_sendTextMsg);
  for (const QString& text : messages) {
    // Each send is answered before the next one leaves, so an answer meets the request it belongs
    // to and the records come in sending order.
    bob.sendText(QString(), kHeader + text);
    answerNext("UplinkMessage", [](IKorvoCallBackNotify& server, int cseq) {
      server.RecvMsg_RecvSendMessageResponse(bytes(result(0)), cseq);
    });
  }
  ASSERT_TRUE(sent.waitFor(static_cast<size_t>(messages.size())));
  for (int i = 0; i < messages.size(); ++i)
    EXPECT_EQ(std::get<0>(sent.at(static_cast<size_t>(i))).content, messages[i]);
}

TEST_F(PeerTextTest, GroupNamesMembersAndMessagesComeOutAsTheyCameIn) {
  // This view is the process's shared one, so unlike the friend list view above it is reached
  // through instance and not made here.
  GroupsView* groups = GroupsView::instance();
  SignalRecorder<GetGroupListResponse_UI> listed(groups, &GroupsView::sig_onGetGroupList);
  groups->getGroupList();
  std::vector<GroupListItem_s> items(static_cast<size_t>(kShort.size()));
  for (int i = 0; i < kShort.size(); ++i) {
    items[static_cast<size_t>(i)] = GroupListItem_s{};
    items[static_cast<size_t>(i)].group_id = kGroupA + quint64(i);
    put(items[static_cast<size_t>(i)].group_name, kShort[i]);
    put(items[static_cast<size_t>(i)].remark, kShort[i]);
  }
  GroupList_s head{};
  head.user_id = rig_.userId();
  // Has to match the items laid behind the head, since it is what tells the reader how many
  // follow.
  head.count = static_cast<uint32_t>(items.size());
  // The items start where the groups member lies, which the size of the head need not equal;
  // offsetof gives the exact place.
  const Trailing<GroupList_s, GroupListItem_s> list(head, items, offsetof(GroupList_s, groups));
  answerNext("GetGroupList",
             [&](IKorvoCallBackNotify& server, int cseq) { server.RecvMsg_GetGroupListResponse(list.data(), cseq); });
  ASSERT_TRUE(listed.waitFor());
  for (int i = 0; i < kShort.size(); ++i) {
    EXPECT_EQ(std::get<0>(listed.last()).groups[i].name, kShort[i]);
    EXPECT_EQ(std::get<0>(listed.last()).groups[i].remark, kShort[i]);
  }

  GroupUsersView* members = groups->createGroupUsersView(kGroupA);
  SignalRecorder<GetGroupUsersInfoResponse_UI> memberList(members, &GroupUsersView::sig_onGetGroupUsersInfo);
  std::vector<GroupUserBaseInfo_s> users(static_cast<size_t>(kShort.size()));
  for (int i = 0; i < kShort.size(); ++i) {
    users[static_cast<size_t>(i)] = GroupUserBaseInfo_s{};
    users[static_cast<size_t>(i)].user_id = kBob + quint64(i);
    put(users[static_cast<size_t>(i)].nick_name, kShort[i]);
  }
  GroupUserBaseInfoList_s usersHead{};
  usersHead.group_id = kGroupA;
  usersHead.count = static_cast<uint32_t>(users.size());
  const Trailing<GroupUserBaseInfoList_s, GroupUserBaseInfo_s> block(usersHead, users,
                                                                     offsetof(GroupUserBaseInfoList_s, users));
  // Played directly with sequence number 0, not as the answer to a recorded request.
  rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_GetGroupUserBaseInfoResponse(block.data(), 0); });
  ASSERT_TRUE(memberList.waitFor());
  for (int i = 0; i < kShort.size(); ++i) {
    EXPECT_EQ(std::get<0>(memberList.last()).users[i].nickname, kShort[i]);
    // The same name is read twice: from the signalled list by position, and from the view by user
    // id.
    EXPECT_EQ(members->getGroupUserNickname(kBob + quint64(i)), kShort[i]);
  }

  SignalRecorder<GroupTextMessage_UI> received(groups, &GroupsView::sig_onNotifyGroupMessage);
  QStringList messages = kShort;
  messages << longText();
  for (const QString& text : messages) {
    // The zeroed record leaves the message type at 0, the kind for text.
    GroupChatMessage_s message{};
    message.group_id = kGroupA;
    message.from_user_id = kBob;
    put(message.message, kHeader + text);
    rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_RecvGroupMsg(bytes(message)); });
  }
  ASSERT_TRUE(received.waitFor(static_cast<size_t>(messages.size())));
  for (int i = 0; i < messages.size(); ++i) {
    // Unlike a friend's message, a group's arrives split: the text and its header come in separate
    // fields, and joined they give what was sent.
    EXPECT_EQ(std::get<0>(received.at(static_cast<size_t>(i))).text, messages[i]);
    EXPECT_EQ(std::get<0>(received.at(static_cast<size_t>(i))).secondText, kHeader);
  }
}

}  // namespace
