/*
 * Finds the hub for a command number in two steps. The table here names the owners of the IM
 * requests one by one; a number it does not hold is looked up in the command table, where room
 * requests are recognised by their dispatcher and direction. Whatever passes neither step belongs
 * to None.
 */
#include "request_owner.h"

#include "commands/command_table.h"

namespace {

// A plain aggregate, so that the table below can be constexpr and needs no construction at run
// time.
struct Owned {
  uint16_t command;
  RequestOwner owner;
};

// The IM requests by the hub whose agent waits for their answers; every room request (the room
// dispatcher's commands) belongs to the room hub.
constexpr Owned kImOwners[] = {
    {vycmd::kLogin, RequestOwner::Login},
    // Friends, branches, online states and the own profile.
    {vycmd::kGetFriendList, RequestOwner::Buddy},
    {vycmd::kAddFriend, RequestOwner::Buddy},
    {vycmd::kDeleteFriend, RequestOwner::Buddy},
    {vycmd::kUpdateFriendBranch, RequestOwner::Buddy},
    {vycmd::kGetUserInfo, RequestOwner::Buddy},
    {vycmd::kUpdateFriendRemark, RequestOwner::Buddy},
    {vycmd::kGetFriendBasicInfo, RequestOwner::Buddy},
    {vycmd::kAddFriendVerify, RequestOwner::Buddy},
    {vycmd::kAddBranch, RequestOwner::Buddy},
    {vycmd::kDeleteBranch, RequestOwner::Buddy},
    {vycmd::kUpdateBranchName, RequestOwner::Buddy},
    {vycmd::kChangeOnlineState, RequestOwner::Buddy},
    {vycmd::kUpdateUserInfo, RequestOwner::Buddy},
    {vycmd::kUpdateUserMood, RequestOwner::Buddy},
    {vycmd::kUpdateUserNickName, RequestOwner::Buddy},
    {vycmd::kUpdateAvatar, RequestOwner::Buddy},
    {vycmd::kGetBranchList, RequestOwner::Buddy},
    {vycmd::kAddFriendConfirm, RequestOwner::Buddy},
    {vycmd::kSetFriendOption, RequestOwner::Buddy},
    {vycmd::kGetFriendVerifyInfo, RequestOwner::Buddy},
    {vycmd::kGetUserOnlineState, RequestOwner::Buddy},
    // One-to-one messages and their history.
    {vycmd::kUplinkMessage, RequestOwner::Chat},
    {vycmd::kHistoryMessageCountInfo, RequestOwner::Chat},
    {vycmd::kHistoryMessageFromUser, RequestOwner::Chat},
    // Chat groups, their messages, subscriptions and history.
    {vycmd::kGetGroupList, RequestOwner::GroupChat},
    {vycmd::kJoinGroup, RequestOwner::GroupChat},
    {vycmd::kExitGroup, RequestOwner::GroupChat},
    {vycmd::kGetGroupUserList, RequestOwner::GroupChat},
    {vycmd::kKickoutGroupUser, RequestOwner::GroupChat},
    {vycmd::kSetGroupManager, RequestOwner::GroupChat},
    {vycmd::kCreateGroup, RequestOwner::GroupChat},
    {vycmd::kDeleteGroup, RequestOwner::GroupChat},
    {vycmd::kUpdateGroupRemark, RequestOwner::GroupChat},
    {vycmd::kUpdateGroupNotice, RequestOwner::GroupChat},
    {vycmd::kGetGroupInfo, RequestOwner::GroupChat},
    {vycmd::kUpdateGroupInfo, RequestOwner::GroupChat},
    {vycmd::kGetGroupUserCard, RequestOwner::GroupChat},
    {vycmd::kUpdateGroupUserCard, RequestOwner::GroupChat},
    {vycmd::kUpdateGroupOption, RequestOwner::GroupChat},
    {vycmd::kGetGroupUserInfo, RequestOwner::GroupChat},
    {vycmd::kSetGroupMsgMode, RequestOwner::GroupChat},
    {vycmd::kSetGroupTalkMode, RequestOwner::GroupChat},
    {vycmd::kGetGroupOption, RequestOwner::GroupChat},
    {vycmd::kGetGroupManagerList, RequestOwner::GroupChat},
    {vycmd::kJoinGroupVerify, RequestOwner::GroupChat},
    {vycmd::kJoinGroupConfirm, RequestOwner::GroupChat},
    {vycmd::kInviteJoinGroup, RequestOwner::GroupChat},
    {vycmd::kInviteJoinGroupReply, RequestOwner::GroupChat},
    {vycmd::kRegisterInterestGroupId, RequestOwner::GroupChat},
    {vycmd::kUnRegisterInterestGroupId, RequestOwner::GroupChat},
    {vycmd::kUplinkGroupMessage, RequestOwner::GroupChat},
    {vycmd::kHistoryGroupMessage, RequestOwner::GroupChat},
};

}  // namespace

RequestOwner requestOwner(uint16_t command) {
  // The first row with the number decides, so a second row for the same command would have no
  // effect. These rows also come before the command table: a command listed here keeps its hub
  // even if that table assigns it to the room dispatcher. A new IM request needs a row of its own,
  // or it ends as None or Room.
  for (const Owned& owned : kImOwners) {
    if (owned.command == command) return owned.owner;
  }
  const vycmd::Command* row = vycmd::Find(command);
  // The null test has to stay first, since it keeps an unknown number from being dereferenced.
  // Both other conditions are needed: a command of the room dispatcher that is not marked as a
  // request has no agent waiting for an answer here and gives None.
  const bool roomRequest =
      row != nullptr && row->dispatcher == vycmd::Dispatcher::kRoom && row->sent == vycmd::Sent::kRequest;
  // None is an ordinary result, for unknown numbers as well as for known commands without an
  // owner, so callers must be ready for it.
  return roomRequest ? RequestOwner::Room : RequestOwner::None;
}
