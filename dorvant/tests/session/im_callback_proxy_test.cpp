// The callback proxy: IM records into the agents' records, answers out of the request-kind
// registry, and failed requests onto the hub that owns their command.
#include "im_callback_proxy.h"
#include "dorvant/hubs/buddy_sig_sender.h"
#include "dorvant/hubs/chat_sig_sender.h"
#include "dorvant/hubs/group_chat_sig_sender.h"
#include "dorvant/hubs/login_sig_sender.h"
#include "dorvant/hubs/room_sig_sender.h"
#include "im_record_conversions.h"
#include "qt_test_support.h"
#include "request_owner.h"
#include "room_request_registry.h"
#include "shared_types.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cstring>
#include <ctime>
#include <vector>

namespace {

// Clears the whole field before copying at most N - 1 bytes, so the result is terminated whatever
// the field held before. The limit counts bytes, not characters: a three-character Chinese name
// takes 9 in UTF-8.
template <size_t N>
void put(char (&field)[N], const QByteArray& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.constData(), std::min<size_t>(N - 1, static_cast<size_t>(text.size())));
}

// A record with `count` trailing entries, zero-filled, as the signalling client hands it over.
template <typename Block, typename Entry>
std::vector<char> block(uint32_t count) {
  // Room for the header and count entries behind it, so a count of 0 gives the header alone. The
  // record's own count field is zero as well, and the caller must set it to match.
  return std::vector<char>(sizeof(Block) + count * sizeof(Entry), '\0');
}

TEST(ImRecords, TheSignInAnswerKeepsAllSixtyFourBitsOfTheNumber) {
  LoginResponse_s answer{};
  answer.code = 0;
  answer.user_id = 10001;
  // 4294967301, which would come out as 5 if any step on the way kept only 32 bits.
  answer.vy_number = (1ull << 32) + 5;
  answer.avatar_id = 0;
  put(answer.nick_name, QStringLiteral("爱丽丝").toUtf8());
  put(answer.token, "tok");
  put(answer.msg, "ok");
  // The request number 17 is not in the record. It is passed beside it and must end up in nCseq.
  const LoginResponseData data = im_records::loginResponse(answer, 17);
  EXPECT_EQ(data.nVyNum, (1ull << 32) + 5);
  EXPECT_EQ(data.nUserId, 10001u);
  EXPECT_EQ(data.strNickName, QStringLiteral("爱丽丝"));
  EXPECT_EQ(data.strToken, "tok");
  EXPECT_EQ(data.nCseq, 17);
}

TEST(ImRecords, AReceivedMessageEndsAtItsFirstZeroByteAndCarriesLocalTime) {
  ChatMessage_s message{};
  message.from_user_id = 1;
  message.to_user_id = 2;
  message.message_pts = 0;
  message.message_type = 1;
  message.message_len = 8000;  // more than was kept
  // Exactly the eight bytes h, i, zero, t, h, e, r, e. The content must stop after "hi", although
  // both the stated length and the bytes behind the zero suggest more.
  std::memcpy(message.message, "hi\0there", 8);
  Vy_RecvMsgData data = im_records::receivedMessage(message);
  EXPECT_EQ(data.content, "hi");
  EXPECT_EQ(data.time, QDateTime::fromSecsSinceEpoch(0).toString("yyyy-MM-dd hh:mm:ss"));
  EXPECT_EQ(data.seconds, 0);
  EXPECT_EQ(data.duration, 0);
  EXPECT_EQ(data.msgType, 1);
  // The largest 32-bit value, which would turn into -1 in a signed 32-bit field.
  message.message_pts = 4294967295u;  // the seconds stay whole: the text alone is ambiguous once a year
  EXPECT_EQ(im_records::receivedMessage(message).seconds, 4294967295);

  // The literal is split because \xffb would be read as one hex escape. The four bytes include the
  // terminator, which hides the rest of the earlier text. 0xff is not valid UTF-8, so it becomes
  // one replacement character and the "b" behind it survives.
  std::memcpy(message.message,
              "a\xff"
              "b",
              4);
  data = im_records::receivedMessage(message);
  EXPECT_EQ(data.content, QString("a") + QChar(QChar::ReplacementCharacter) + "b");
}

TEST(ImRecords, MessageTimesAreLocalAcrossADaylightSavingChange) {
  // The C library takes up a changed TZ for certain only after tzset(), so both calls come before
  // the first time is turned into text.
  qputenv("TZ", "Europe/Berlin");
  ::tzset();
  const uint32_t change = 1774746000;  // 2026-03-29 01:00 UTC: clocks go from 02:00 to 03:00
  // Covers two hours on either side in 35 samples. 419 does not divide an hour, so the minutes and
  // seconds keep changing. The samples nearest the change lie 77 seconds before it and 342 after,
  // which is why the edge itself is checked separately below.
  for (uint32_t t = change - 7200; t <= change + 7200; t += 419) {
    EXPECT_EQ(im_records::timeText(t), QDateTime::fromSecsSinceEpoch(t).toString("yyyy-MM-dd hh:mm:ss")) << t;
  }
  // One second apart in UTC, one hour and one second apart on the local clock.
  EXPECT_EQ(im_records::timeText(change - 1), "2026-03-29 01:59:59");
  EXPECT_EQ(im_records::timeText(change), "2026-03-29 03:00:00");
}

TEST(ImRecords, ListsAreCopiedEntryByEntryInServerOrder) {
  // A friend list without friends still names its user.
  auto none = block<FriendBaseInfoList_s, FriendBaseInfo_s>(0);
  // Only the user is set. The count stays 0 from the zero-filled block, so nothing behind the
  // header may be read.
  reinterpret_cast<FriendBaseInfoList_s*>(none.data())->user_id = 9;
  const Vy_GetFriendBaseInfoListResponse empty =
      im_records::friendBaseInfos(*reinterpret_cast<FriendBaseInfoList_s*>(none.data()));
  EXPECT_EQ(empty.userId, 9u);
  EXPECT_TRUE(empty.friends.isEmpty());

  auto two = block<FriendBaseInfoList_s, FriendBaseInfo_s>(2);
  auto* list = reinterpret_cast<FriendBaseInfoList_s*>(two.data());
  list->count = 2;
  FriendBaseInfo_s entries[2]{};
  entries[0].user_id = 11;
  put(entries[0].nick_name, "Bob");
  entries[1].user_id = 12;
  entries[1].level = 7;
  // The entries go to the offset of the friends member, not to sizeof the header, since the two
  // can differ through padding or a declared array element.
  std::memcpy(two.data() + offsetof(FriendBaseInfoList_s, friends), entries, sizeof entries);
  const Vy_GetFriendBaseInfoListResponse friends = im_records::friendBaseInfos(*list);
  ASSERT_EQ(friends.friends.size(), 2);
  EXPECT_EQ(friends.friends[0].nickName, "Bob");
  EXPECT_EQ(friends.friends[1].userId, 12u);
  EXPECT_EQ(friends.friends[1].level, 7);

  // Two entries of one branch: the map keeps the later, the ids keep both.
  BranchUser_s members[1]{};
  members[0].user_id = 77;
  put(members[0].user_remark, QStringLiteral("老同学").toUtf8());
  BranchItem_s items[2]{};
  items[0].branch_id = 5;
  put(items[0].branch_name, "first");
  items[1].branch_id = 5;
  put(items[1].branch_name, "second");
  items[1].user_count = 1;
  // Unlike the friend list, a branch points to its users, so members has to live until the
  // conversion is done. The first item keeps a null pointer and a count of 0.
  items[1].users = members;
  BranchList_s branches{};
  branches.user_id = 9;
  branches.branch_count = 2;
  branches.branches = items;
  const Vy_GetBranchListResponse response = im_records::branchList(branches);
  // Both items carry id 5, so the id list holds it twice while the map ends with one branch:
  // "second" has replaced "first".
  EXPECT_EQ(response.branchIds, (QList<quint64>{5, 5}));
  ASSERT_EQ(response.branches.size(), 1);
  EXPECT_EQ(response.branches[5].branchName, "second");
  ASSERT_EQ(response.branches[5].friends.size(), 1);
  EXPECT_EQ(response.branches[5].friends[0].userId, 77u);
  EXPECT_EQ(response.branches[5].friends[0].remark, QStringLiteral("老同学"));  // the user's own name for him
  EXPECT_EQ(response.branches[5].friends[0].onlineState, kUnknownOnlineState);

  auto page = block<HistoryMessages_s, ChatMessage_s>(2);
  auto* history = reinterpret_cast<HistoryMessages_s*>(page.data());
  history->count = 2;
  // The total counts the whole history and not this page: 40 is passed on as it is, while the
  // number of messages read follows count, which is 2.
  history->total_count = 40;
  auto* messages = reinterpret_cast<ChatMessage_s*>(page.data() + offsetof(HistoryMessages_s, messages));
  put(messages[0].message, "one");
  put(messages[1].message, "two");
  const Vy_HistoryMessageResponse historyResponse = im_records::historyMessages(*history);
  ASSERT_EQ(historyResponse.messages.size(), 2);
  EXPECT_EQ(historyResponse.messages[1].content, "two");
  EXPECT_EQ(historyResponse.totalCount, 40);
}

TEST(RequestOwner, EachCommandBelongsToTheHubOfItsAnswers) {
  // Ownership cannot be told from number ranges: 0x4106 belongs to group chat between 0x4101 for
  // login and 0x4107 for buddies, and 0x4221 is chat while 0x4223 is group chat. A command without
  // a hub must give None.
  const struct {
    uint16_t command;
    RequestOwner owner;
  } cases[] = {
      {0x4101, RequestOwner::Login},     {0x4107, RequestOwner::Buddy},     {0x411B, RequestOwner::Buddy},
      {0x4143, RequestOwner::Buddy},     {0x4149, RequestOwner::Buddy},     {0x4106, RequestOwner::GroupChat},
      {0x4121, RequestOwner::GroupChat}, {0x4152, RequestOwner::GroupChat}, {0x4223, RequestOwner::GroupChat},
      {0x4211, RequestOwner::GroupChat}, {0x4221, RequestOwner::Chat},      {0x4232, RequestOwner::Chat},
      {0x3001, RequestOwner::Room},      {0x4405, RequestOwner::Room},      {0x4102, RequestOwner::None},
      {0x0000, RequestOwner::None},
  };
  for (const auto& c : cases) EXPECT_EQ(requestOwner(c.command), c.owner) << std::hex << c.command;
}

class Proxy : public testing::Test {
 protected:
  // A queued signal copies its arguments through Qt's type system, so the record types have to be
  // registered before a test makes the proxy emit.
  Proxy() {
    testApp();
    registerSharedTypes();
  }
  IMCallBackProxy proxy;
  // One registry is shared by the whole process, so the tests use request numbers that do not
  // overlap.
  RoomRequestRegistry* registry = RoomRequestRegistry::instance();
};

TEST_F(Proxy, FailedRequestsReachTheHubOfTheirCommandWithTheirCode) {
  // The recorders are connected before the proxy is called, because a signal emitted with no one
  // connected is lost.
  SignalRecorder login(LoginSigSender::instance(), &LoginSigSender::sig_requestFailed);
  SignalRecorder buddy(BuddySigSender::instance(), &BuddySigSender::sig_requestFailed);
  SignalRecorder chat(ChatSigSender::instance(), &ChatSigSender::sig_requestFailed);
  SignalRecorder group(GroupChatSigSender::instance(), &GroupChatSigSender::sig_requestFailed);
  SignalRecorder room(RoomSigSender::instance(), &RoomSigSender::sig_requestFailed);

  registry->registerRequest(e_Login, 5);
  // The callback decides the code and the command decides the hub: a timeout gives
  // kRequestTimedOut and a send error kRequestNotSent. Command and request number pass through
  // unchanged, so this call must arrive at the login hub as 0x4101, 5.
  proxy.OnTimeOut(0x4101, 5);
  proxy.OnSendMessageError(0x4107, 6);
  proxy.OnTimeOut(0x4221, 7);
  proxy.OnSendMessageError(0x4126, 8);
  proxy.OnTimeOut(0x3001, 9);
  proxy.OnTimeOut(0x4102, 10);  // a keep-alive: nobody waits for it

  ASSERT_TRUE(login.waitFor() && buddy.waitFor() && chat.waitFor() && group.waitFor() && room.waitFor());
  EXPECT_EQ(login.last(), std::make_tuple(0x4101, 5, int(kRequestTimedOut)));
  EXPECT_EQ(buddy.last(), std::make_tuple(0x4107, 6, int(kRequestNotSent)));
  EXPECT_EQ(chat.last(), std::make_tuple(0x4221, 7, int(kRequestTimedOut)));
  EXPECT_EQ(group.last(), std::make_tuple(0x4126, 8, int(kRequestNotSent)));
  EXPECT_EQ(room.last(), std::make_tuple(0x3001, 9, int(kRequestTimedOut)));
  // 0 means the number is no longer registered: a request that timed out gets no answer, so its
  // entry has to go at the timeout.
  EXPECT_EQ(registry->take(5), 0);
}

TEST_F(Proxy, AnswersLeaveTheRegistryExceptAnotherUsersProfile) {
  Result_t result{};
  UserProfile_s profile{};
  registry->registerRequest(e_GetUserInfo, 21);
  registry->registerRequest(e_Login, 22);
  registry->registerRequest(e_Login, 23);
  proxy.RecvMsg_GetUserInfoResponse(reinterpret_cast<const char*>(&profile), 21);
  // Number 22 was registered as a login, yet the logout answer removes it: entries are taken by
  // request number, whatever kind was registered.
  proxy.RecvMsg_LogoutResponse(reinterpret_cast<const char*>(&result), 22);
  proxy.RecvMsg_LoginMtsResponse(nullptr, 23);  // no record: nothing emitted, still taken
  // Read after all three answers: 21 is still registered, while 22 and 23 are gone.
  EXPECT_EQ(registry->take(21), 1);
  EXPECT_EQ(registry->take(22), 0);
  EXPECT_EQ(registry->take(23), 0);
}

TEST_F(Proxy, RecordsReachTheirHubsAsTheAgentsRecords) {
  SignalRecorder logins(LoginSigSender::instance(), &LoginSigSender::sig_loginResponse);
  SignalRecorder kicks(LoginSigSender::instance(), &LoginSigSender::sig_KickUserOffline);
  SignalRecorder messages(ChatSigSender::instance(), &ChatSigSender::sig_RecvMsg_RecvMessage);
  SignalRecorder memberIds(GroupChatSigSender::instance(), &GroupChatSigSender::sig_onGetGroupMemberIDList);
  SignalRecorder connections(LoginSigSender::instance(), &LoginSigSender::sig_OnConnectHandler);

  LoginResponse_s answer{};
  // A refused login travels by the same signal as an accepted one, so receivers have to look at
  // nResult.
  answer.code = 2;
  put(answer.msg, "wrong account or password");
  proxy.RecvMsg_LoginResponse(reinterpret_cast<const char*>(&answer), 31);
  KickUserOffline_s kick{};
  kick.code = 1;
  put(kick.ip, "127.0.0.1");
  kick.port = 9000;
  proxy.RecvMsg_KickUserOffline(reinterpret_cast<const char*>(&kick));
  ChatMessage_s message{};
  put(message.message, "hello");
  proxy.RecvMsg_RecvMessage(reinterpret_cast<const char*>(&message));
  // A bare header with no entries behind it: taking the count as unsigned would read some four
  // billion ids past its end.
  GroupMemberIdList_s ids{};
  ids.count = 0xFFFFFFFFu;  // read as -1: no entries
  proxy.RecvMsg_GetGroupMemberIDListResponse(reinterpret_cast<const char*>(&ids), 32);
  // The null text must arrive as an empty QString.
  proxy.OnConnectHandler(-2, "TAS", nullptr);

  ASSERT_TRUE(logins.waitFor() && kicks.waitFor() && messages.waitFor() && memberIds.waitFor() &&
              connections.waitFor());
  // A recorder keeps the arguments of a signal as a tuple in their order, so for the member ids
  // index 1 is the record and index 2 the list.
  EXPECT_EQ(std::get<0>(logins.last()).nResult, 2);
  EXPECT_EQ(std::get<0>(logins.last()).strResultMsg, "wrong account or password");
  EXPECT_EQ(std::get<0>(logins.last()).nCseq, 31);
  EXPECT_EQ(std::get<0>(kicks.last()).nResult, 1);
  EXPECT_EQ(std::get<0>(kicks.last()).nPort, 9000);
  EXPECT_EQ(std::get<0>(messages.last()).content, "hello");
  EXPECT_EQ(std::get<1>(memberIds.last()).count, -1);
  EXPECT_TRUE(std::get<2>(memberIds.last()).isEmpty());
  EXPECT_EQ(connections.last(), std::make_tuple(-2, QString("TAS"), QString()));
}

}  // namespace
