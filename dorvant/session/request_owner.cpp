#include "request_owner.h"

namespace {

// Commands of the terminal access and message transfer protocols.
constexpr uint16_t kLogin = 0x4101;
constexpr uint16_t kGetGroupList = 0x4106;
constexpr uint16_t kGroupFirst = 0x4121;  // chat-group requests: 0x4121 to 0x4131 ...
constexpr uint16_t kGroupLast = 0x4131;
constexpr uint16_t kAddFriendConfirm = 0x4143;
constexpr uint16_t kSetGroupMsgMode = 0x4144;
constexpr uint16_t kSetGroupTalkMode = 0x4145;
constexpr uint16_t kSetFriendOption = 0x4146;
constexpr uint16_t kGetFriendVerifyInfo = 0x4147;
constexpr uint16_t kGetGroupOption = 0x4148;
constexpr uint16_t kGetUserOnlineState = 0x4149;
constexpr uint16_t kGroupOptionsFirst = 0x414A;  // ... and 0x414A to 0x4152
constexpr uint16_t kGroupOptionsLast = 0x4152;
constexpr uint16_t kFriendFirst = 0x4103;  // friends, branches and the own profile
constexpr uint16_t kFriendLast = 0x411B;
constexpr uint16_t kSubscribe = 0x4211;
constexpr uint16_t kUnsubscribe = 0x4212;
constexpr uint16_t kUplinkMessage = 0x4221;
constexpr uint16_t kUplinkGroupMessage = 0x4223;
constexpr uint16_t kHistoryGroupMessage = 0x4227;
constexpr uint16_t kHistoryCount = 0x4231;
constexpr uint16_t kHistoryMessages = 0x4232;
constexpr uint16_t kRoomFirst = 0x3001;  // room requests
constexpr uint16_t kRoomLast = 0x3FFF;
constexpr uint16_t kRedPacketFirst = 0x4400;  // red packets, answered on the room hub
constexpr uint16_t kRedPacketLast = 0x440F;

}  // namespace

RequestOwner requestOwner(uint16_t command) {
  if (command == kLogin) return RequestOwner::Login;
  if ((command >= kRoomFirst && command <= kRoomLast) || (command >= kRedPacketFirst && command <= kRedPacketLast))
    return RequestOwner::Room;
  if (command == kUplinkMessage || command == kHistoryCount || command == kHistoryMessages) return RequestOwner::Chat;
  if (command == kGetGroupList || (command >= kGroupFirst && command <= kGroupLast) || command == kSetGroupMsgMode ||
      command == kSetGroupTalkMode || command == kGetGroupOption ||
      (command >= kGroupOptionsFirst && command <= kGroupOptionsLast) || command == kSubscribe ||
      command == kUnsubscribe || command == kUplinkGroupMessage || command == kHistoryGroupMessage)
    return RequestOwner::GroupChat;
  if ((command >= kFriendFirst && command <= kFriendLast) || command == kAddFriendConfirm ||
      command == kSetFriendOption || command == kGetFriendVerifyInfo || command == kGetUserOnlineState)
    return RequestOwner::Buddy;
  return RequestOwner::None;
}
