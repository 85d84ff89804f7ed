// Every command of the two signalling servers, one row each: its name, its number on the wire, the
// server whose connection carries it, the queue its received frames wait in, how the client sends
// it and the dispatcher its received frames reach. What depends on a command's number (the agent a
// frame goes to, the queue, the room/IM split, names in the log, the request rows, the dispatchers'
// routes, the stand-in service's features and the tests) takes it from here by name.
//
// APPEND ONLY: the numbers are the servers' own. Never renumber, reuse or remove a row; a new
// command is a new row at the end of the list.
//
// Pure data, no state: safe on every thread.
#pragma once

#include <cstdint>

// X(name, number, server, queue, sent, dispatcher); the last four name the enumerators below.
// clang-format off
#define VY_SIGNALLING_COMMANDS(X) \
  X(SetChannelInfo,            0x3001, Tas, Room,     Request, Room) \
  X(SetUserInfo,               0x3002, Tas, Room,     Request, Room) \
  X(SetChannelBlackList,       0x3004, Tas, Room,     Request, Room) \
  X(SetAmusementTaskFlower,    0x3007, Tas, Gifts,    Request, Room) \
  X(EnterChannel,              0x3008, Tas, Room,     Request, Room) \
  X(SetChannelNotice,          0x3009, Tas, Room,     Request, Room) \
  X(GetUserBlackList,          0x300A, Tas, Room,     Request, Room) \
  X(NotifySysBroadcastMsg,     0x300B, Tas, Room,     Never,   Room) \
  X(SendGift,                  0x300D, Tas, Gifts,    Request, Room) \
  X(SetLiveNotifyMe,           0x300E, Tas, Room,     Request, Room) \
  X(SetAmusementTaskHeart,     0x3016, Tas, Gifts,    Request, Room) \
  X(SetChannelManageUserInfo,  0x3017, Tas, Room,     Request, Room) \
  X(SetCollectionUserChannel,  0x301E, Tas, Room,     Request, Room) \
  X(SetBroadcast,              0x3020, Tas, Room,     Request, Room) \
  X(GetCollectionUserChannel,  0x3022, Tas, Room,     Request, Room) \
  X(GetOnlineUserInfo,         0x3023, Tas, Room,     Request, Room) \
  X(GetOnlineRobotInfo,        0x3024, Tas, Room,     Request, Room) \
  X(GetVipUsers,               0x303E, Tas, Room,     Request, Room) \
  X(QueryAccountBalance,       0x303F, Tas, Room,     Request, Room) \
  X(KickChannelUser,           0x3040, Tas, Room,     Request, Room) \
  X(GetCarConfig,              0x3041, Tas, Room,     Request, Room) \
  X(GetFreeVoiceUserList,      0x3043, Tas, Room,     Request, Room) \
  X(RequestFreeVoice,          0x3044, Tas, Room,     Request, Room) \
  X(NotifyLiveStart,           0x3050, Tas, Room,     Request, Room) \
  X(ShoutTrumpet,              0x3051, Tas, Room,     Request, Room) \
  X(GetChannelLimitUserList,   0x3052, Tas, Room,     Request, Room) \
  X(SetChannelLimitUser,       0x3053, Tas, Room,     Request, Room) \
  X(GetChannelWriteLimit,      0x3054, Tas, Room,     Request, Room) \
  X(SetChannelWriteLimit,      0x3055, Tas, Room,     Request, Room) \
  X(GetGlobalGiftConf,         0x3056, Tas, Room,     Request, Room) \
  X(GetGlobalGiftInfo,         0x3057, Tas, Room,     Request, Room) \
  X(GetLevelControlVest,       0x3058, Tas, Room,     Request, Room) \
  X(GetLevelControlVip,        0x3059, Tas, Room,     Request, Room) \
  X(GetLevelControlNoble,      0x3062, Tas, Room,     Request, Room) \
  X(GetLevelControlAnchor,     0x3063, Tas, Room,     Request, Room) \
  X(GetLiveAnchorList,         0x3069, Tas, Room,     Request, Room) \
  X(UserQuitUnion,             0x3070, Tas, Room,     Request, Room) \
  X(GetChannelManager,         0x3101, Tas, Room,     Request, Room) \
  X(GetUserInfo2,              0x3102, Tas, Room,     Request, Room) \
  X(GetChannelInfo,            0x3103, Tas, Room,     Request, Room) \
  X(GetChannelBlackList,       0x3104, Tas, Room,     Request, Room) \
  X(GetAmusementTask,          0x3107, Tas, Room,     Request, Room) \
  X(ExitChannel,               0x3108, Tas, Room,     Request, Room) \
  X(GetChannelNotice,          0x3109, Tas, Room,     Request, Room) \
  X(GetMicStateInfo,           0x310C, Tas, Room,     Request, Room) \
  X(GetGift,                   0x310D, Tas, Room,     Request, Room) \
  X(GetSupportTeams,           0x3110, Tas, Room,     Request, Room) \
  X(GetAnchorInfo,             0x3112, Tas, Room,     Request, Room) \
  X(GetControlGlobal,          0x3119, Tas, Room,     Request, Room) \
  X(GetExpendTopUser,          0x311B, Tas, Room,     Request, Room) \
  X(GetVisitRecord,            0x311C, Tas, Room,     Request, Room) \
  X(GetIntimate,               0x311F, Tas, Room,     Request, Room) \
  X(GetChannelUnionList,       0x3120, Tas, Room,     Request, Room) \
  X(SetUserBlackList,          0x3121, Tas, Room,     Request, Room) \
  X(StartLive,                 0x3201, Tas, Room,     Request, Room) \
  X(StopLive,                  0x3202, Tas, Room,     Request, Room) \
  X(LinkUser,                  0x3203, Tas, Room,     Request, Room) \
  X(LinkAnchor,                0x3204, Tas, Room,     Request, Room) \
  X(RejectLink,                0x3205, Tas, Room,     Request, Room) \
  X(AcceptLink,                0x3206, Tas, Room,     Request, Room) \
  X(CancelLink,                0x3207, Tas, Room,     Request, Room) \
  X(LiveState,                 0x3208, Tas, Room,     Request, Room) \
  X(LiveStatisticsInfo,        0x3209, Tas, Room,     Request, Room) \
  X(AnchorHeartbeat,           0x3300, Tas, Room,     Request, Room) \
  X(ControlMenuMic,            0x3501, Tas, Room,     Request, Room) \
  X(GetMicUserList,            0x3502, Tas, Room,     Request, Room) \
  X(ControlMicQueue,           0x3503, Tas, Room,     Request, Room) \
  X(Login,                     0x4101, Tas, Received, Login,   Im) \
  X(KeepAlive,                 0x4102, Tas, Received, Agent,   Im) \
  X(Logout,                    0x4103, Tas, Received, Logout,  Im) \
  X(KickOffline,               0x4104, Tas, Received, Never,   Im) \
  X(GetFriendList,             0x4105, Tas, Received, Request, Im) \
  X(GetGroupList,              0x4106, Tas, Received, Request, Im) \
  X(AddFriend,                 0x4107, Tas, Received, Request, Im) \
  X(DeleteFriend,              0x4108, Tas, Received, Request, Im) \
  X(UpdateFriendBranch,        0x4109, Tas, Received, Request, Im) \
  X(GetUserInfo,               0x410A, Tas, Received, Request, Im) \
  X(UpdateFriendRemark,        0x410B, Tas, Received, Request, Im) \
  X(GetFriendBasicInfo,        0x410C, Tas, Received, Request, Im) \
  X(DeleteFriendNotify,        0x410E, Tas, Received, Never,   Im) \
  X(AddFriendVerify,           0x410F, Tas, Received, Request, Im) \
  X(AddBranch,                 0x4111, Tas, Received, Request, Im) \
  X(DeleteBranch,              0x4112, Tas, Received, Request, Im) \
  X(UpdateBranchName,          0x4113, Tas, Received, Request, Im) \
  X(ChangeOnlineState,         0x4114, Tas, Received, Request, Im) \
  X(FriendOnlineState,         0x4115, Tas, Received, Never,   Im) \
  X(FriendStateList,           0x4116, Tas, Received, Never,   Im) \
  X(UpdateUserInfo,            0x4117, Tas, Received, Request, Im) \
  X(UpdateUserMood,            0x4118, Tas, Received, Request, Im) \
  X(UpdateUserNickName,        0x4119, Tas, Received, Request, Im) \
  X(UpdateAvatar,              0x411A, Tas, Received, Request, Im) \
  X(GetBranchList,             0x411B, Tas, Received, Request, Im) \
  X(JoinGroup,                 0x4121, Tas, Received, Request, Im) \
  X(ExitGroup,                 0x4122, Tas, Received, Request, Im) \
  X(GetGroupUserList,          0x4123, Tas, Received, Request, Im) \
  X(KickoutGroupUser,          0x4124, Tas, Received, Request, Im) \
  X(SetGroupManager,           0x4125, Tas, Received, Request, Im) \
  X(CreateGroup,               0x4126, Tas, Received, Request, Im) \
  X(DeleteGroup,               0x4127, Tas, Received, Request, Im) \
  X(UpdateGroupRemark,         0x4128, Tas, Received, Request, Im) \
  X(UpdateGroupNotice,         0x4129, Tas, Received, Request, Im) \
  X(GetGroupInfo,              0x412B, Tas, Received, Request, Im) \
  X(UpdateGroupInfo,           0x412C, Tas, Received, Request, Im) \
  X(GetGroupUserCard,          0x412D, Tas, Received, Request, Im) \
  X(UpdateGroupUserCard,       0x412E, Tas, Received, Request, Im) \
  X(UpdateGroupOption,         0x412F, Tas, Received, Request, Im) \
  X(GetGroupUserInfo,          0x4131, Tas, Received, Request, Im) \
  X(AddFriendNotify,           0x4142, Tas, Received, Never,   Im) \
  X(AddFriendConfirm,          0x4143, Tas, Received, Request, Im) \
  X(SetGroupMsgMode,           0x4144, Tas, Received, Request, Im) \
  X(SetGroupTalkMode,          0x4145, Tas, Received, Request, Im) \
  X(SetFriendOption,           0x4146, Tas, Received, Request, Im) \
  X(GetFriendVerifyInfo,       0x4147, Tas, Received, Request, Im) \
  X(GetGroupOption,            0x4148, Tas, Received, Request, Im) \
  X(GetUserOnlineState,        0x4149, Tas, Received, Request, Im) \
  X(GetGroupManagerList,       0x414A, Tas, Received, Request, Im) \
  X(JoinGroupVerify,           0x414B, Tas, Received, Request, Im) \
  X(JoinGroupConfirm,          0x414C, Tas, Received, Request, Im) \
  X(JoinGroupNotify,           0x414D, Tas, Received, Never,   Im) \
  X(PushNotify,                0x4150, Tas, Received, Never,   Im) \
  X(InviteJoinGroup,           0x4151, Tas, Received, Request, Im) \
  X(InviteJoinGroupReply,      0x4152, Tas, Received, Request, Im) \
  X(MtsLogin,                  0x4201, Mts, Received, Agent,   Im) \
  X(MtsLogout,                 0x4202, Mts, Received, Agent,   Im) \
  X(RegisterInterestGroupId,   0x4211, Mts, Received, Request, Im) \
  X(UnRegisterInterestGroupId, 0x4212, Mts, Received, Request, Im) \
  X(UplinkMessage,             0x4221, Mts, Received, Request, Im) \
  X(DownlinkMessage,           0x4222, Mts, Received, Never,   Im) \
  X(UplinkGroupMessage,        0x4223, Mts, Received, Request, Im) \
  X(DownlinkGroupMessage,      0x4224, Mts, Received, Never,   Im) \
  X(HistoryGroupMessage,       0x4227, Mts, Received, Request, Im) \
  X(HistoryMessageCountInfo,   0x4231, Mts, Received, Request, Im) \
  X(HistoryMessageFromUser,    0x4232, Mts, Received, Request, Im) \
  X(MtsKeepAlive,              0x4299, Mts, Received, Agent,   Im) \
  X(GetRulesConfig,            0x4400, Tas, Received, Request, Room) \
  X(SendRedPack,               0x4401, Tas, Received, Request, Room) \
  X(GrabRedPack,               0x4402, Tas, Received, Request, Room) \
  X(OpenRedPack,               0x4403, Tas, Received, Request, Room) \
  X(GetRedPackLuckyList,       0x4404, Tas, Received, Request, Room) \
  X(GetRedPackList,            0x4405, Tas, Received, Request, Room) \
  X(RoomGroupMessage,          0x4411, Mts, Received, Never,   Im)
// clang-format on

namespace vycmd {

// The connection that carries the command: the terminal access server's or the message transfer
// server's.
enum class Server : uint8_t { kTas, kMts };
// Where a received frame waits for the event agent: the room's gift answers, the room's other
// answers, or with everything else received.
enum class Queue : uint8_t { kGifts, kRoom, kReceived };
// How the client sends it: never (only the server does), through a request row, as the terminal
// access agent's sign-in data or sign-out order, or from an agent of its own accord.
enum class Sent : uint8_t { kNever, kRequest, kLogin, kLogout, kAgent };
// The dispatcher that received frames of the command reach.
enum class Dispatcher : uint8_t { kIm, kRoom };

struct Command {
  uint16_t id;
  const char* name;
  Server server;
  Queue queue;
  Sent sent;
  Dispatcher dispatcher;
};

// vycmd::kEnterChannel and its like: the numbers by name.
#define VY_COMMAND_NUMBER(name, id, server, queue, sent, dispatcher) inline constexpr uint16_t k##name = id;
VY_SIGNALLING_COMMANDS(VY_COMMAND_NUMBER)
#undef VY_COMMAND_NUMBER

#define VY_COMMAND_ROW(name, id, server, queue, sent, dispatcher) \
  Command{id, #name, Server::k##server, Queue::k##queue, Sent::k##sent, Dispatcher::k##dispatcher},
inline constexpr Command kCommands[] = {VY_SIGNALLING_COMMANDS(VY_COMMAND_ROW)};
#undef VY_COMMAND_ROW

// The index of a number's row, -1 for a number no row has. A walk of some 150 rows, cheaper than
// the frame it is asked for. (Indices rather than pointers: the undefined-behaviour sanitizer
// makes a pointer comparison no constant expression.)
constexpr int IndexOf(uint16_t id) {
  for (int i = 0; i < static_cast<int>(sizeof kCommands / sizeof kCommands[0]); ++i) {
    if (kCommands[i].id == id) return i;
  }
  return -1;
}

// The row of a number; null for a number no row has.
inline const Command* Find(uint16_t id) {
  const int index = IndexOf(id);
  return index < 0 ? nullptr : &kCommands[index];
}

// The row of a number known when compiling: a number without a row does not compile.
template <uint16_t id>
constexpr Command RowOf() {
  static_assert(IndexOf(id) >= 0, "a command number without a row in the command table");
  return kCommands[IndexOf(id)];
}

// The command's name for the log, "unknown" for a number no row has.
inline const char* NameOf(uint16_t id) {
  const Command* command = Find(id);
  return command ? command->name : "unknown";
}

namespace detail {
constexpr bool NumbersAreUnique() {
  for (const Command& a : kCommands) {
    int seen = 0;
    for (const Command& b : kCommands) seen += a.id == b.id ? 1 : 0;
    if (seen != 1) return false;
  }
  return true;
}
}  // namespace detail
static_assert(detail::NumbersAreUnique(), "two rows of the command table share a number");

}  // namespace vycmd
