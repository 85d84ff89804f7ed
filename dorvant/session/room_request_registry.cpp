/*
 * Remembers which kind of request a sequence number belongs to until its answer arrives. One
 * shared registry maps number to kind: registering a request enters it, take() removes it, and
 * describe() turns a number still held into readable text through the name table. The map is read
 * and changed under one mutex; the table is constant and needs none.
 */
#include "room_request_registry.h"

#include <array>

namespace {

// Names by kind; nullptr where the kind has none.
constexpr std::array<const char*, 71> kKindNames{
    "e_EnterChannel",
    "e_ExitChannel",
    "e_GetChannelInfo",
    "e_SetChannelInfo",
    "e_GetUserInfo",
    "e_SetUserInfo",
    "e_GetAnchorInfo",
    "e_GetChannelManager",
    "e_SetChannelManageUserInfo",
    "e_GetChannelNotice",
    "e_SetChannelNotice",
    "e_GetUserBlackList",
    "e_SetUserBlackList",
    "e_GetAmusementTask",
    "e_SetAmusementTaskFlower",
    "e_SetLiveNotifyMe",
    nullptr /* 16 */,
    "e_GetChannelBlackList",
    "e_SetChannelBlackList",
    "e_GetMicStateInfo",
    "e_ControlMenuMic",
    "e_GetMicUserList",
    "e_ControlMicQueue",
    "e_ControlMicQueue_00",
    "e_ControlMicQueue_01",
    "e_ControlMicQueue_10",
    "e_ControlMicQueue_11",
    "e_ControlMicQueue_2",
    "e_ControlMicQueue_3",
    "e_ControlMicQueue_4",
    "e_ControlMicQueue_5",
    "e_GetFreeVoiceUserList",
    "e_RequestFreeSpeak",
    "e_GetGift",
    "e_SendGift",
    "e_GetSupportTeams",
    "e_GetIntimate",
    "e_GetControlGlobal",
    "e_GetExpendTopUser",
    "e_GetVisitRecord",
    "e_GetCollectionUserChannel",
    "e_SetCollectionUserChannel",
    "e_SetAmusementTaskHeart",
    nullptr /* 43 */,
    nullptr /* 44 */,
    nullptr /* 45 */,
    nullptr /* 46 */,
    "e_GetChannelUnionList",
    "e_GetOnlineUserInfo",
    "e_ShowSeEnumCount",
    "e_QueryAccount",
    "e_GetVipUser",
    "e_GetCarConfig",
    "e_KickChannelUser",
    "e_SetBroadcast",
    "e_GetLimitUserList",
    "e_SetLimitUserList",
    "e_GetChannelWriteLimit",
    "e_SetChannelWriteLimit",
    "e_ShoutTrumpet",
    "e_GetLiveAnchorList",
    "e_UserQuitUnion",
    "e_SetChannelLimitUser",
    nullptr /* 63 */,
    "e_GetOnlineRebotInfo",
    nullptr /* 65 */,
    nullptr /* 66 */,
    nullptr /* 67 */,
    nullptr /* 68 */,
    nullptr /* 69 */,
    nullptr /* 70 */,
};

}  // namespace

// Built on first use, which the language makes thread-safe, and not deleted here, so it stays
// usable during static destruction.
RoomRequestRegistry* RoomRequestRegistry::instance() {
  static RoomRequestRegistry* const registry = new RoomRequestRegistry;
  return registry;
}

void RoomRequestRegistry::registerRequest(int kind, uint cseq) {
  QMutexLocker lock(&mutex_);
  kinds_.insert(cseq, kind);
}

// Returns what the removal reports, not the kind: nonzero for a known number, 0 for one unknown or
// already taken.
int RoomRequestRegistry::take(uint cseq) {
  QMutexLocker lock(&mutex_);
  return kinds_.remove(cseq);
}

// Empty for an unknown number and for a kind without a name. Number 42 with kind 0 gives "cseq:
// 42, errorEnum: e_EnterChannel".
QString RoomRequestRegistry::describe(uint cseq) const {
  QMutexLocker lock(&mutex_);
  const auto found = kinds_.constFind(cseq);
  if (found == kinds_.constEnd()) return {};
  const QString name = kindName(found.value());
  return name.isEmpty() ? QString() : QStringLiteral("cseq: %1, errorEnum: ").arg(cseq) + name;
}

// The range test comes first because it guards the array access. The table covers kinds 0 to 70;
// kind 16, which has no name, and kind 71 both give an empty string.
QString RoomRequestRegistry::kindName(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kKindNames.size()) || !kKindNames[kind]) return {};
  return QLatin1String(kKindNames[kind]);
}
