// The types the signal hubs carry: every hub signal can be queued by its written types, and
// the copies of the signalling client's callback records are blank by default and own
// whatever the callback's record pointed to.
#include "dorvant/hubs/buddy_sig_sender.h"
#include "dorvant/hubs/chat_sig_sender.h"
#include "dorvant/hubs/group_chat_sig_sender.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/hubs/login_sig_sender.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "dorvant/hubs/room_sig_sender.h"
#include "dorvant/hubs/util_sig_sender.h"
#include "shared_types.h"

#include <gtest/gtest.h>
#include <QMetaMethod>
#include <QMetaType>

#include <cstddef>
#include <cstring>
#include <memory>

namespace {

// A queued connection looks every argument type up by the name the signal is declared with;
// one that is not registered under that name makes the connection fail.
TEST(HubTypes, EverySignalOfEveryHubCanBeQueuedByItsWrittenTypes) {
  registerSharedTypes();
  const QMetaObject* hubs[] = {
      &LoginSigSender::staticMetaObject,       &BuddySigSender::staticMetaObject,
      &ChatSigSender::staticMetaObject,        &GroupChatSigSender::staticMetaObject,
      &UtilSigSender::staticMetaObject,        &RoomSigSender::staticMetaObject,
      &RoomMicModeSigSender::staticMetaObject, &GroupChatSigSenderForUI::staticMetaObject,
  };
  for (const QMetaObject* hub : hubs) {
    for (int i = hub->methodOffset(); i < hub->methodCount(); ++i) {
      const QMetaMethod signal = hub->method(i);
      ASSERT_EQ(signal.methodType(), QMetaMethod::Signal)
          << hub->className() << "::" << signal.methodSignature().constData();
      for (const QByteArray& type : signal.parameterTypes())
        EXPECT_NE(QMetaType::type(type.constData()), int(QMetaType::UnknownType))
            << hub->className() << "::" << signal.methodSignature().constData() << " carries " << type.constData();
    }
  }
}

// Fills a buffer with a pattern, lets the meta-type system default-construct the type in it,
// and tells whether every byte came out zero.
bool defaultsToZeroBytes(int typeId) {
  alignas(std::max_align_t) unsigned char buffer[16384];
  const int size = QMetaType::sizeOf(typeId);
  if (size <= 0 || size > int(sizeof(buffer))) return false;
  std::memset(buffer, 0xAB, sizeof(buffer));
  QMetaType::construct(typeId, buffer, nullptr);
  bool zero = true;
  for (int i = 0; i < size; ++i) zero = zero && buffer[i] == 0;
  QMetaType::destruct(typeId, buffer);
  return zero;
}

TEST(HubTypes, RecordsCopiedWholeAreBlankByDefaultUnderTheirOwnNames) {
  registerSharedTypes();
  const struct {
    const char* name;
    int id;
  } cases[] = {
      {"GroupBaseInfo_t", qMetaTypeId<GroupBaseInfo_t>()},
      {"GroupMemberInfo_t", qMetaTypeId<GroupMemberInfo_t>()},
      {"JoinGroupResponse_t", qMetaTypeId<JoinGroupResponse_t>()},
      {"QuitGroupResponse_t", qMetaTypeId<QuitGroupResponse_t>()},
      {"JoinGroupVerifyResponse_t", qMetaTypeId<JoinGroupVerifyResponse_t>()},
      {"GetGroupOptionResponse_t", qMetaTypeId<GetGroupOptionResponse_t>()},
      {"CreateGroupReqsponse_t", qMetaTypeId<CreateGroupReqsponse_t>()},
      {"DropGroupReqsponse_t", qMetaTypeId<DropGroupReqsponse_t>()},
      {"GetGroupInfoResponse_t", qMetaTypeId<GetGroupInfoResponse_t>()},
      {"GetGroupCardResponse_t", qMetaTypeId<GetGroupCardResponse_t>()},
      {"UpdateGroupInfo_t", qMetaTypeId<UpdateGroupInfo_t>()},
      {"UpdateGroupSettingRequest_t", qMetaTypeId<UpdateGroupSettingRequest_t>()},
      {"UpdateGroupNoticeNotify_t", qMetaTypeId<UpdateGroupNoticeNotify_t>()},
      {"UpdateGroupCardNotify_t", qMetaTypeId<UpdateGroupCardNotify_t>()},
      {"JoinGroupNotify_t", qMetaTypeId<JoinGroupNotify_t>()},
      {"QuitGroupNotify_t", qMetaTypeId<QuitGroupNotify_t>()},
      {"DropGroupRequest_t", qMetaTypeId<DropGroupRequest_t>()},
      {"JoinGroupAuditNotify_t", qMetaTypeId<JoinGroupAuditNotify_t>()},
      {"JoinGroupVerifyRequest_t", qMetaTypeId<JoinGroupVerifyRequest_t>()},
      {"KickoutGroupMemberInfo_t", qMetaTypeId<KickoutGroupMemberInfo_t>()},
      {"SetGroupManagerInfo_t", qMetaTypeId<SetGroupManagerInfo_t>()},
      {"SetChannelNoticeResponse_s", qMetaTypeId<SetChannelNoticeResponse_s>()},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(QMetaType::typeName(c.id), c.name);
    EXPECT_TRUE(defaultsToZeroBytes(c.id)) << c.name;
  }
  // A received group message carries its text beside its numbers, so it is blank rather than zero.
  const int received = qMetaTypeId<RecvGroupMsgRequest_t>();
  EXPECT_STREQ(QMetaType::typeName(received), "RecvGroupMsgRequest_t");
  const RecvGroupMsgRequest_t blank;
  EXPECT_EQ(blank.group_id, 0u);
  EXPECT_EQ(blank.message_len, 0u);
  EXPECT_TRUE(blank.message.isEmpty());
  // Join and quit events share one signalling record but stay two types.
  EXPECT_NE(qMetaTypeId<JoinGroupNotify_t>(), qMetaTypeId<QuitGroupNotify_t>());
}

TEST(HubTypes, CarriedCopiesOfRecordsWithArraysBearTheRecordsNames) {
  registerSharedTypes();
  const struct {
    const char* name;
    int id;
  } cases[] = {
      {"GetMicStateInfoResponse_s", qMetaTypeId<carried::GetMicStateInfoResponse_s>()},
      {"GetMicUserListResponse_s", qMetaTypeId<carried::GetMicUserListResponse_s>()},
      {"ControlMicNotify_s", qMetaTypeId<carried::ControlMicNotify_s>()},
      {"MicControlMenuNotify_s", qMetaTypeId<carried::MicControlMenuNotify_s>()},
      {"GetFreeVoiceUserListResponse_s", qMetaTypeId<carried::GetFreeVoiceUserListResponse_s>()},
      {"RequestFreeVoiceResponse_s", qMetaTypeId<carried::RequestFreeVoiceResponse_s>()},
      {"VoiceUserChangedNotify_s", qMetaTypeId<carried::VoiceUserChangedNotify_s>()},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(QMetaType::typeName(c.id), c.name);
    EXPECT_STREQ(QVariant(c.id, nullptr).typeName(), c.name);
  }
  const carried::GetMicUserListResponse_s blank;
  EXPECT_EQ(uint64_t{blank.record.channel_id}, 0u);
  EXPECT_EQ(int32_t{blank.record.count}, 0);
  EXPECT_EQ(static_cast<const void*>(blank.record.queue_mic), nullptr);
  EXPECT_TRUE(blank.entries.isEmpty());
}

// A block as the signalling client lays it out: the fixed fields, then the ids, which sit
// at offset 4 and so are not aligned.
std::unique_ptr<unsigned char[]> memberIdBlock(uint32_t count, uint64_t firstId) {
  auto block = std::make_unique<unsigned char[]>(sizeof(GroupMemberIdList_s) + count * sizeof(uint64_t));
  std::memcpy(block.get(), &count, sizeof(count));
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t id = firstId + i;
    std::memcpy(block.get() + offsetof(GroupMemberIdList_s, user_id) + i * sizeof(uint64_t), &id, sizeof(id));
  }
  return block;
}

TEST(HubTypes, TrailingIdsAreCopiedInOrderAndCountsBelowOneGiveNone) {
  const auto three = memberIdBlock(3, 18446744073709551613ull);
  const auto& list = *reinterpret_cast<const GroupMemberIdList_s*>(three.get());
  EXPECT_EQ(GetGroupMemberIDListResponse_t(list).count, 3);
  EXPECT_EQ(copyMemberIds(list),
            (QList<uint64>{18446744073709551613ull, 18446744073709551614ull, 18446744073709551615ull}));

  const auto none = memberIdBlock(0, 1);
  EXPECT_TRUE(copyMemberIds(*reinterpret_cast<const GroupMemberIdList_s*>(none.get())).isEmpty());

  // A count beyond the signed range reads as negative: the header keeps it, the list is empty.
  auto huge = memberIdBlock(0, 1);
  const uint32_t beyond = 0x80000000u;
  std::memcpy(huge.get(), &beyond, sizeof(beyond));
  const auto& negative = *reinterpret_cast<const GroupManagerList_s*>(huge.get());
  EXPECT_EQ(GetGroupManagerListResponse_t(negative).count, -2147483647 - 1);
  EXPECT_TRUE(copyManagerIds(negative).isEmpty());
}

TEST(HubTypes, ArraysBehindPointersBelongToTheCopyAndEmptyArraysGiveEmptyLists) {
  uint64_t ids[] = {7, 18446744073709551615ull};
  GetFreeVoiceUserListResponse_s record{};
  record.result = 1;
  record.channel_id = 900;
  record.count = 2;
  record.user_ids = ids;
  const carried::GetFreeVoiceUserListResponse_s copy = carried::copyOf(record);
  ids[0] = 0;
  EXPECT_EQ(copy.entries, (QList<quint64>{7, 18446744073709551615ull}));
  EXPECT_EQ(static_cast<const void*>(copy.record.user_ids), nullptr);
  EXPECT_EQ(uint32_t{copy.record.result}, 1u);
  EXPECT_EQ(uint64_t{copy.record.channel_id}, 900u);
  EXPECT_EQ(int32_t{copy.record.count}, 2);

  record.count = 0;
  record.user_ids = nullptr;
  EXPECT_TRUE(carried::copyOf(record).entries.isEmpty());
  record.count = -1;
  record.user_ids = ids;
  EXPECT_TRUE(carried::copyOf(record).entries.isEmpty());
  // A count with no array at all is taken as no entries.
  record.count = 2;
  record.user_ids = nullptr;
  EXPECT_TRUE(carried::copyOf(record).entries.isEmpty());
}

}  // namespace
