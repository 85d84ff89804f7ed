/*
 * Sends records through the signal hubs from a foreign thread and checks what arrives on the
 * test's thread. In each test a recorder is connected first, then a short-lived thread fills a
 * buffer and emits, and in most of them it spoils or frees the buffer straight after. The recorder
 * is read only once that thread has ended, so a signal that carried a pointer into the buffer
 * instead of a copy would show wrong values. The shared types are registered beforehand, because a
 * queued signal needs its argument types known to Qt.
 */
#include "dorvant/hubs/chat_sig_sender.h"
#include "dorvant/hubs/group_chat_sig_sender.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "dorvant/hubs/room_sig_sender.h"
#include "qt_test_support.h"
#include "shared_types.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QThread>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Stands for the signalling client's callback thread: emits, then reuses its buffer.
template <typename Emit>
void emitFromCallbackThread(Emit emitAndReuse) {
  // The join makes sure the buffer is already overwritten or gone before the test looks at what
  // arrived.
  std::thread callback(emitAndReuse);
  callback.join();
}

TEST(SignalHubs, UserCardInAVariantCrossesThreadsWithAllPartsAndPicture) {
  testApp();
  registerSharedTypes();
  SignalRecorder userInfo(RoomSigSender::instance(), &RoomSigSender::sig_onGetUserInfo);

  emitFromCallbackThread([] {
    SHOW_USER_INFO buffer;
    // The largest 64-bit unsigned value, which would not survive a detour through a signed or
    // floating-point number.
    buffer.userId = 18446744073709551615ull;
    buffer.nickName = "anchor";
    buffer.sign = "motto";
    buffer.province = 44;
    buffer.nobleLevel = 3;
    buffer.anchorType = 2;
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    buffer.headPixmap = QPixmap::fromImage(image);
    emit RoomSigSender::instance()->sig_onGetUserInfo(QVariant::fromValue(buffer), 12, 0, QString());
    // The variant was built from a copy of the card, so these changes must not reach the receiver,
    // which still has to see "anchor" and the 8 by 6 picture.
    buffer.nickName = "overwritten";
    buffer.headPixmap = QPixmap();
  });

  ASSERT_TRUE(userInfo.waitFor());
  const auto [res, cseq, errNo, errMsg] = userInfo.last();
  EXPECT_EQ(cseq, 12);
  ASSERT_TRUE(res.canConvert<SHOW_USER_INFO>());
  const SHOW_USER_INFO card = res.value<SHOW_USER_INFO>();
  EXPECT_EQ(card.userId, 18446744073709551615ull);
  EXPECT_EQ(card.nickName, "anchor");
  EXPECT_EQ(card.sign, "motto");
  EXPECT_EQ(card.province, 44);
  EXPECT_EQ(card.nobleLevel, 3);
  EXPECT_EQ(card.anchorType, 2);
  EXPECT_EQ(card.headPixmap.size(), QSize(8, 6));
  EXPECT_EQ(card.headPixmap.toImage().pixelColor(0, 0), QColor(Qt::blue));
}

// The group list arrives as one block: its fixed fields, then the groups. The signal must
// carry copies, since the signalling client frees the block when the callback returns.
TEST(SignalHubs, GroupListWithTrailingEntriesArrivesIntactAfterItsBlockIsFreed) {
  testApp();
  registerSharedTypes();
  SignalRecorder groupLists(GroupChatSigSender::instance(), &GroupChatSigSender::sig_onGetGroupList);

  emitFromCallbackThread([] {
    const uint32_t count = 3;
    // Header and entries share one allocation: the fixed part plus three items, as the list's
    // trailing array has no room of its own in the struct.
    const std::size_t size = sizeof(GroupList_s) + count * sizeof(GroupListItem_s);
    auto block = std::make_unique<unsigned char[]>(size);
    // Zeroing first gives every field that is not set below a known value.
    std::memset(block.get(), 0, size);
    auto& list = *reinterpret_cast<GroupList_s*>(block.get());
    list.user_id = 18446744073709551615ull;
    list.count = count;
    for (uint32_t i = 0; i < count; ++i) {
      GroupListItem_s& group = list.groups[i];
      group.group_id = 500 + i;
      group.avatar_id = static_cast<uint16_t>(10 + i);
      // The character takes three bytes in UTF-8, so a name is four bytes and a terminator, for
      // example the character followed by 0 for the first group.
      std::strcpy(group.group_name, QByteArray("群").append(char('0' + i)).constData());
      std::strcpy(group.remark, "remark");
    }
    // Both copies are made while the arguments are evaluated, so they are complete before the
    // block is overwritten. The header copy carries the count, and the list carries the entries.
    emit GroupChatSigSender::instance()->sig_onGetGroupList(41, GetGroupListResponse_t(list), copyGroupList(list));
    // A pattern rather than zeros, so that a late read of the block gives plainly wrong ids and
    // names.
    std::memset(block.get(), 0xAB, size);
  });

  ASSERT_TRUE(groupLists.waitFor());
  const auto [cseq, header, groups] = groupLists.last();
  EXPECT_EQ(cseq, 41);
  EXPECT_EQ(header.user_id, 18446744073709551615ull);
  EXPECT_EQ(header.count, 3);
  ASSERT_EQ(groups.size(), 3);
  for (int i = 0; i < 3; ++i) {
    // The braces make a temporary of the field's value, so the check, which takes its arguments by
    // reference, does not bind to the field inside the record.
    EXPECT_EQ(uint64_t{groups[i].group_id}, 500u + i);
    EXPECT_EQ(uint16_t{groups[i].avatar_id}, 10 + i);
    EXPECT_EQ(QString::fromUtf8(groups[i].group_name), QString::fromUtf8("群") + QChar('0' + i));
    EXPECT_STREQ(groups[i].remark, "remark");
  }
}

// The microphone queue arrives as a record pointing to the signalling client's array.
TEST(SignalHubs, MicrophoneQueueBehindAPointerArrivesIntactAfterTheArrayIsFreed) {
  testApp();
  registerSharedTypes();
  SignalRecorder queues(RoomMicModeSigSender::instance(), &RoomMicModeSigSender::sig_OnGetMicUserList);

  emitFromCallbackThread([] {
    // The vector is held by pointer so that the array can be freed at a chosen moment, after the
    // emit and still inside the callback.
    auto users = std::make_unique<std::vector<QueueMicUser_s>>(2, QueueMicUser_s{});
    for (int i = 0; i < 2; ++i) {
      QueueMicUser_s& user = (*users)[i];
      // The first id is two below 2^64 and the second one below it, so both reach the top of the
      // range without wrapping to 0.
      user.uid = 18446744073709551614ull + i;
      user.vyid = 8000 + i;
      std::strcpy(user.calias, i == 0 ? "first" : "second");
      std::strcpy(user.header_pic_id, "pic");
    }
    GetMicUserListResponse_s record{};
    record.channel_id = 123456789012ull;
    record.count = 2;
    record.queue_mic = users->data();
    // copyOf takes the entries the pointer leads to into a list of its own and leaves the pointer
    // in the copied record null, so nothing in the variant refers to users any more.
    emit RoomMicModeSigSender::instance()->sig_OnGetMicUserList(QVariant::fromValue(carried::copyOf(record)), 9, -1,
                                                                "404");
    // Overwritten before being freed, since freed memory often keeps its old contents and would
    // let a stale pointer pass unnoticed.
    std::memset(static_cast<void*>(users->data()), 0xAB, 2 * sizeof(QueueMicUser_s));
    users.reset();
  });

  ASSERT_TRUE(queues.waitFor());
  const auto [res, cseq, errNo, errMsg] = queues.last();
  EXPECT_EQ(cseq, 9);
  EXPECT_EQ(errNo, -1);
  EXPECT_EQ(errMsg, "404");
  // The carried copy is registered under the record's bare name, without its namespace, so a
  // listener that looks at the type name finds the one it expects.
  EXPECT_STREQ(res.typeName(), "GetMicUserListResponse_s");
  ASSERT_TRUE(res.canConvert<carried::GetMicUserListResponse_s>());
  const auto queue = res.value<carried::GetMicUserListResponse_s>();
  EXPECT_EQ(uint64_t{queue.record.channel_id}, 123456789012ull);
  EXPECT_EQ(int32_t{queue.record.count}, 2);
  // The count of 2 stays in the record, but the entries must be read from the list, as the pointer
  // is cleared.
  EXPECT_EQ(static_cast<const void*>(queue.record.queue_mic), nullptr);
  ASSERT_EQ(queue.entries.size(), 2);
  EXPECT_EQ(uint64_t{queue.entries[0].uid}, 18446744073709551614ull);
  EXPECT_EQ(uint64_t{queue.entries[1].uid}, 18446744073709551615ull);
  EXPECT_EQ(uint64_t{queue.entries[1].vyid}, 8001u);
  EXPECT_STREQ(queue.entries[0].calias, "first");
  EXPECT_STREQ(queue.entries[1].calias, "second");
  EXPECT_STREQ(queue.entries[1].header_pic_id, "pic");
}

TEST(SignalHubs, EveryViewListeningToTheGroupResultHubGetsOneCopy) {
  testApp();
  registerSharedTypes();
  // Two recorders on the same signal stand for two views; each must get the answer once, however
  // many listen.
  SignalRecorder groupsView(GroupChatSigSenderForUI::instance(), &GroupChatSigSenderForUI::sig_onGetGroupManagerList);
  SignalRecorder usersView(GroupChatSigSenderForUI::instance(), &GroupChatSigSenderForUI::sig_onGetGroupManagerList);

  emitFromCallbackThread([] {
    GetGroupManagersResponse managers;
    managers.request.groupId = 77;
    managers.managerIds << 1 << 18446744073709551615ull;
    emit GroupChatSigSenderForUI::instance()->sig_onGetGroupManagerList(managers);
    // Changes the sender's list after the emit; both views must still see the two ids.
    managers.managerIds.clear();
  });

  ASSERT_TRUE(groupsView.waitFor());
  ASSERT_TRUE(usersView.waitFor());
  QCoreApplication::processEvents();  // a second copy would be queued by now
  EXPECT_EQ(groupsView.count(), 1u);
  EXPECT_EQ(usersView.count(), 1u);
  for (const auto* view : {&groupsView, &usersView}) {
    const GetGroupManagersResponse got = std::get<0>(view->last());
    EXPECT_EQ(got.request.groupId, 77u);
    EXPECT_EQ(got.managerIds, (QList<quint64>{1, 18446744073709551615ull}));
  }
}

// Qt delivers events posted to one receiver from one thread in the order they were posted. The
// message numbers 0 to 49 make a swapped, lost or repeated message show at its position.
TEST(SignalHubs, AnswersFromOneThreadArriveInOrder) {
  testApp();
  registerSharedTypes();
  SignalRecorder messages(ChatSigSender::instance(), &ChatSigSender::sig_RecvMsg_RecvMessage);
  emitFromCallbackThread([] {
    for (int i = 0; i < 50; ++i) {
      Vy_RecvMsgData message;
      message.content = QString::number(i);
      emit ChatSigSender::instance()->sig_RecvMsg_RecvMessage(message);
    }
  });
  // Waits for all fifty, because the loop below reads every position.
  ASSERT_TRUE(messages.waitFor(50));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(std::get<0>(messages.at(i)).content, QString::number(i));
}

}  // namespace
