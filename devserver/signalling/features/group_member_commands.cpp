// Members of chat groups on the stand-in terminal access server: joining (at once, after a
// manager's consent, or not at all), invitations, leaving, removal, the member lists, remarks and
// cards. Managers hear of requests to join and requesters of the outcome through the server's
// requests, kept as stored notices for whoever is not connected; the members hear of changes as
// group events on the message transfer server.
#include <cstdint>
#include <optional>
#include <vector>

#include "commands/command_table.h"
#include "signalling/feature_registry.h"
#include "signalling/features/chat_groups.h"
#include "signalling/features/signed_in_user.h"
#include "signalling/terminal_result.h"
#include "terminal_protocol.pb.h"
#include "user_management_service.pb.h"

namespace devserver {
namespace {

namespace tp = TerminalProtocol;
namespace ums = umsProtocol;

// These types go into the group events; the other numbers between 1001 and 1010 are taken in
// group_commands.cpp.
constexpr uint32_t kEventMemberJoined = 1001;
constexpr uint32_t kEventMemberLeft = 1002;
constexpr uint32_t kEventMemberKickedOut = 1003;
constexpr uint32_t kEventRemarkChanged = 1006;
constexpr uint32_t kEventCardChanged = 1010;

// Stored notices.
constexpr uint32_t kNoticeJoinGroupVerify = 5002;
// Used for a refusal as well as an admission; the result inside the notification tells them apart.
constexpr uint32_t kNoticeJoinGroupOutcome = 5004;

// Reply codes of an invitation.
constexpr uint32_t kInvitationAccepted = 1;  // 0 declines

// Adds user to the group and returns the members to tell, the new one included.
std::vector<uint64_t> Admit(ChatGroup& group, uint64_t user_id) {
  // emplace leaves an existing entry alone, so admitting a member again would keep his role,
  // remark and card. Clearing both pending sets means that however he got in, an old request or
  // invitation can't be used afterwards: JoinGroupConfirm then finds nobody waiting and
  // InviteJoinGroupReply no invitation.
  group.members.emplace(user_id, GroupMember{});
  group.waiting.erase(user_id);
  group.invited.erase(user_id);
  return group.MemberIds();
}

void JoinGroup(Exchange& exchange) {
  tp::JoinGroupRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::JoinGroupResponse response;
  response.set_user_id(request.user_id());
  response.set_group_id(request.group_id());
  std::vector<uint64_t> members;
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData&, ChatGroup& group) {
    // free also covers users who are already members, and they are told kJoinFreely even in a
    // group that needs consent. Only a new member fills members, so a repeated join is answered
    // the same way but sends no event. For other groups the answer carries the group's verify_type
    // and nothing changes; the application itself goes through JoinGroupVerify.
    const bool free = group.verify_type == kJoinFreely || group.IsMember(request.user_id());
    response.set_verify_type(free ? kJoinFreely : group.verify_type);
    if (free && !group.IsMember(request.user_id())) members = Admit(group, request.user_id());
    return kStatusOk;
  });
  if (status != kStatusOk) {
    exchange.AnswerStatus(status);
    return;
  }
  exchange.Answer(response);
  if (!members.empty()) {
    PublishGroupEvent(exchange.directory(), request.group_id(), members, request.user_id(), kEventMemberJoined);
  }
}

// A request to join a group that needs consent goes to the manager it names (a client sends one
// to each manager), or to every manager when it names none, and waits for one of them; any
// other group refuses it.
void JoinGroupVerify(Exchange& exchange) {
  tp::JoinGroupVerifyRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::JoinGroupVerifyResponse response;
  std::vector<uint64_t> managers;
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData& data, ChatGroup& group) {
    // The cases are tried in order: the switch, membership, the group's verify_type. Only the last
    // branch fills managers, so after the others the forwarding loop has nothing to do. All of
    // them return kStatusOk, since a refusal travels as a result code inside the response.
    const std::optional<uint32_t> forced = SwitchedCode(data, vycmd::kJoinGroupVerify);
    if (forced) {
      SetResult(response.mutable_result(), *forced, "answered by the switch");
    } else if (group.IsMember(request.user_id())) {
      SetResult(response.mutable_result(), kJoinRefused, "你已是该群成员");
    } else if (group.verify_type != kJoinWithConsent) {
      SetResult(response.mutable_result(), kJoinRefused, "该群不接受加入申请");
    } else {
      group.waiting.insert(request.user_id());
      managers = group.Managers();
      // An id that isn't a manager of this group counts as none named, so the request goes to all.
      // With managers 1, 5 and 8, naming 5 leaves just 5, while naming 6 keeps all three.
      if (group.IsManager(request.group_manager_id())) managers = {request.group_manager_id()};
      SetResult(response.mutable_result(), kJoinWaitsForManager, "等待管理员审核");
    }
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, response);
  for (const uint64_t manager : managers) {
    // Each manager gets a copy with his own id filled in, whether or not the applicant named him.
    tp::JoinGroupVerifyRequest forwarded = request;
    forwarded.set_group_manager_id(manager);
    PushOrStore(exchange, manager, vycmd::kJoinGroupVerify, forwarded, request.user_id(), kNoticeJoinGroupVerify);
  }
}

// A manager's decision on a waiting user (result code 1 admits, 2 refuses); the user hears of it.
void JoinGroupConfirm(Exchange& exchange) {
  tp::JoinGroupConfirmRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  const uint64_t requester = request.group_user_id();
  std::vector<uint64_t> members;
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData&, ChatGroup& group) {
    if (!group.IsManager(request.user_id())) return kStatusForbidden;
    // The first decision settles the request: a second manager who decides later finds nobody
    // waiting and gets kStatusNotFound. The entry is erased before the result code is looked at,
    // so a refusal closes the request too and the user has to apply again.
    if (group.waiting.count(requester) == 0) return kStatusNotFound;
    group.waiting.erase(requester);
    // Any code other than kJoinAgreed counts as a refusal; members then stays empty and just the
    // requester is told.
    if (request.result().code() == kJoinAgreed) members = Admit(group, requester);
    return kStatusOk;
  });
  exchange.AnswerStatus(status);
  if (status != kStatusOk) return;
  tp::JoinGroupNotify outcome;
  *outcome.mutable_result() = request.result();
  outcome.set_user_id(requester);
  outcome.set_group_id(request.group_id());
  outcome.set_group_manager_id(request.user_id());
  PushOrStore(exchange, requester, vycmd::kJoinGroupNotify, outcome, request.user_id(), kNoticeJoinGroupOutcome);
  if (!members.empty()) {
    PublishGroupEvent(exchange.directory(), request.group_id(), members, requester, kEventMemberJoined);
  }
}

void InviteJoinGroup(Exchange& exchange) {
  tp::InviteJoinGroupRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.admin_id())) return;
  std::vector<uint64_t> invited;
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData& data, ChatGroup& group) {
    if (!group.IsManager(request.admin_id())) return kStatusForbidden;
    for (const uint64_t user_id : request.user_id()) {
      // Unknown users and present members are skipped, and the manager still gets kStatusOk. Of
      // ids 3, 4 and 9, with 4 a member and 9 unknown, only 3 is recorded and invited.
      if (data.Find(user_id) == nullptr || group.IsMember(user_id)) continue;
      group.invited.insert(user_id);
      invited.push_back(user_id);
    }
    return kStatusOk;
  });
  exchange.AnswerStatus(status);
  for (const uint64_t user_id : invited) {
    // Each invitation is built afresh with a single user id, so an invited user doesn't see who
    // else was asked. It goes out with Push rather than PushOrStore, and the entry in
    // group.invited stays whatever comes of the push.
    tp::InviteJoinGroupRequest invitation;
    invitation.set_admin_id(request.admin_id());
    invitation.set_group_id(request.group_id());
    invitation.add_user_id(user_id);
    exchange.Push(user_id, vycmd::kInviteJoinGroup, invitation);
  }
}

// An invited user's answer (reply code 1 accepts, 0 declines); the inviting manager hears of it.
void InviteJoinGroupReply(Exchange& exchange) {
  tp::InviteJoinGroupReply request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  std::vector<uint64_t> members;
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData&, ChatGroup& group) {
    // erase does the check and the consumption in one step: a count of 0 means there is no open
    // invitation. An invitation can be answered once, and declining uses it up as well.
    if (group.invited.erase(request.user_id()) == 0) return kStatusForbidden;
    // Accepting admits the user without a look at verify_type, since a manager issued the
    // invitation.
    if (request.reply_code() == kInvitationAccepted) members = Admit(group, request.user_id());
    return kStatusOk;
  });
  exchange.AnswerStatus(status);
  if (status != kStatusOk) return;
  exchange.Push(request.admin_id(), vycmd::kInviteJoinGroupReply, request);
  if (!members.empty()) {
    PublishGroupEvent(exchange.directory(), request.group_id(), members, request.user_id(), kEventMemberJoined);
  }
}

// The owner cannot leave; he dissolves the group instead.
void ExitGroup(Exchange& exchange) {
  tp::ExitGroupRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  std::vector<uint64_t> members;
  std::optional<uint32_t> forced;
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData& data, ChatGroup& group) {
    // The switch comes before the other tests, so a forced code is answered even to a non-member
    // or the owner, and nobody leaves the group.
    forced = SwitchedCode(data, vycmd::kExitGroup);
    if (forced) return kStatusOk;
    if (!group.IsMember(request.user_id()) || group.owner == request.user_id()) return kStatusForbidden;
    // Taken before the erase, so the user who leaves is also among those told. The event has no
    // payload; he is known by the acting user id passed along with it.
    members = group.MemberIds();
    group.members.erase(request.user_id());
    return kStatusOk;
  });
  if (status != kStatusOk) {
    exchange.AnswerStatus(status);
    return;
  }
  tp::ExitGroupResponse response;
  response.set_user_id(request.user_id());
  response.set_group_id(request.group_id());
  SetResult(response.mutable_result(), forced.value_or(0), forced ? "answered by the switch" : "ok");
  exchange.Answer(response);
  if (forced) return;
  PublishGroupEvent(exchange.directory(), request.group_id(), members, request.user_id(), kEventMemberLeft);
}

// A manager removes a member; only the owner removes a manager.
void KickoutGroupUser(Exchange& exchange) {
  tp::KickoutGroupUserRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  std::vector<uint64_t> members;
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData&, ChatGroup& group) {
    const auto target = group.members.find(request.group_user_id());
    if (target == group.members.end()) return kStatusNotFound;
    // The caller has to be a manager and the target not the owner; beyond that, the target must be
    // a plain member unless the owner is asking. So a manager can't remove another manager, nor
    // himself, for which there is ExitGroup.
    const bool may = group.IsManager(request.user_id()) && target->second.role != kGroupOwner &&
                     (target->second.role == kMember || group.owner == request.user_id());
    if (!may) return kStatusForbidden;
    // The list is taken while the target is still in it, so the removed user gets the event as
    // well.
    members = group.MemberIds();
    group.members.erase(target);
    return kStatusOk;
  });
  exchange.AnswerStatus(status);
  if (status != kStatusOk) return;
  ums::NotifyKickoutGroupUserRequest event;
  event.set_admin_user_id(request.user_id());
  event.set_group_user_id(request.group_user_id());
  PublishGroupEvent(exchange.directory(), request.group_id(), members, request.user_id(), kEventMemberKickedOut,
                    event.SerializeAsString());
}

// Gives the ids alone, and only to a member; GetGroupUserInfo supplies the names and roles that go
// with them.
void GetGroupUserList(Exchange& exchange) {
  tp::GetGroupUserListRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::GetGroupUserListResponse response;
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData&, ChatGroup& group) {
    if (!group.IsMember(request.user_id())) return kStatusForbidden;
    for (const uint64_t id : group.MemberIds()) response.add_user_id(id);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, response);
}

// The members asked for (every member when none is named); others are left out.
void GetGroupUserInfo(Exchange& exchange) {
  tp::GetGroupUserInfoRequest request;
  if (!exchange.Parse(request)) return;
  // user_id in this request is the list of members asked for, not the caller, so the caller comes
  // from the session and there is no IsSessionUser check.
  const uint64_t me = exchange.session().user_id;
  tp::GetGroupUserInfoResponse response;
  response.set_group_id(request.group_id());
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData& data, ChatGroup& group) {
    if (!group.IsMember(me)) return kStatusForbidden;
    const std::vector<uint64_t> wanted =
        request.user_id().empty() ? group.MemberIds()
                                  : std::vector<uint64_t>(request.user_id().begin(), request.user_id().end());
    for (const uint64_t id : wanted) {
      const auto member = group.members.find(id);
      const UserEntry* user = data.Find(id);
      // Both lookups must succeed: an id may name a user outside the group, or a member with no
      // directory entry. Such ids are passed over, so the answer can be shorter than the list
      // asked for.
      if (member == group.members.end() || user == nullptr) continue;
      tp::GroupUserInfo* info = response.add_user_info();
      info->set_user_id(id);
      // The nickname on the group card wins, and the profile name fills in when the card has none.
      info->set_nick_name(member->second.card.nickname.empty() ? user->profile.nick_name
                                                               : member->second.card.nickname);
      info->set_online_state(user->presence.online_state);
      info->set_avatar_id(user->profile.avatar_id);
      info->set_avatar(user->profile.avatar);
      info->set_role(member->second.role);
    }
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, response);
}

// A member's remark, set by a manager or by the member himself.
void UpdateGroupRemark(Exchange& exchange) {
  tp::UpdateGroupRemarkRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  std::vector<uint64_t> members;
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData&, ChatGroup& group) {
    const auto member = group.members.find(request.group_user_id());
    if (member == group.members.end()) return kStatusNotFound;
    // The target is looked up first, so a wrong id gives kStatusNotFound even to a caller with no
    // right to change anything. Setting one's own remark skips the manager test.
    if (request.group_user_id() != request.user_id() && !group.IsManager(request.user_id())) return kStatusForbidden;
    // This remark is separate from the one on the member's card, which UpdateGroupUserCard writes.
    member->second.remark = request.remark();
    members = group.MemberIds();
    return kStatusOk;
  });
  exchange.AnswerStatus(status);
  if (status != kStatusOk) return;
  ums::NotifyUpdateGroupRemarkRequest event;
  event.set_admin_user_id(request.user_id());
  event.set_remark(request.remark());
  event.set_group_user_id(request.group_user_id());
  PublishGroupEvent(exchange.directory(), request.group_id(), members, request.user_id(), kEventRemarkChanged,
                    event.SerializeAsString());
}

void GetGroupUserCard(Exchange& exchange) {
  tp::GetGroupUserCardRequest request;
  if (!exchange.Parse(request)) return;
  // user_id names the card's owner here, so the caller is taken from the session. The caller's
  // membership is tested before the lookup's result is used: an outsider gets kStatusForbidden
  // whether or not that user is in the group.
  const uint64_t me = exchange.session().user_id;
  tp::GetGroupUserCardResponse response;
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData&, ChatGroup& group) {
    const auto member = group.members.find(request.user_id());
    if (!group.IsMember(me)) return kStatusForbidden;
    if (member == group.members.end()) return kStatusNotFound;
    const GroupCard& card = member->second.card;
    response.set_user_id(request.user_id());
    response.set_group_id(request.group_id());
    response.set_nickname(card.nickname);
    response.set_tel(card.tel);
    response.set_email(card.email);
    response.set_remark(card.remark);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, response);
}

// A member's card, changed by the member or by a manager.
void UpdateGroupUserCard(Exchange& exchange) {
  tp::UpdateGroupUserCardRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  // A request that names nobody is about the caller's own card, which needs no manager right
  // below.
  const uint64_t owner_of_card = request.has_group_user_id() ? request.group_user_id() : request.user_id();
  std::vector<uint64_t> members;
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData&, ChatGroup& group) {
    const auto member = group.members.find(owner_of_card);
    if (member == group.members.end()) return kStatusNotFound;
    if (owner_of_card != request.user_id() && !group.IsManager(request.user_id())) return kStatusForbidden;
    // Replaces the whole card: a field left empty in the request clears the stored one. The values
    // are given by position, so their order has to follow GroupCard's fields. After an empty
    // nickname GetGroupUserInfo falls back on the profile name.
    member->second.card = GroupCard{request.nickname(), request.tel(), request.email(), request.remark()};
    members = group.MemberIds();
    return kStatusOk;
  });
  exchange.AnswerStatus(status);
  if (status != kStatusOk) return;
  ums::NotifyUpdateGroupCardRequest event;
  event.set_admin_user_id(request.user_id());
  event.set_group_user_id(owner_of_card);
  event.set_remark(request.remark());
  event.set_nick_name(request.nickname());
  event.set_email(request.email());
  event.set_tel(request.tel());
  PublishGroupEvent(exchange.directory(), request.group_id(), members, request.user_id(), kEventCardChanged,
                    event.SerializeAsString());
}

void AddGroupMemberCommands(CommandTable& table) {
  table.Add(vycmd::kJoinGroup, &JoinGroup);
  table.Add(vycmd::kExitGroup, &ExitGroup);
  table.Add(vycmd::kGetGroupUserList, &GetGroupUserList);
  table.Add(vycmd::kKickoutGroupUser, &KickoutGroupUser);
  table.Add(vycmd::kUpdateGroupRemark, &UpdateGroupRemark);
  table.Add(vycmd::kGetGroupUserCard, &GetGroupUserCard);
  table.Add(vycmd::kUpdateGroupUserCard, &UpdateGroupUserCard);
  table.Add(vycmd::kGetGroupUserInfo, &GetGroupUserInfo);
  table.Add(vycmd::kJoinGroupVerify, &JoinGroupVerify);
  table.Add(vycmd::kJoinGroupConfirm, &JoinGroupConfirm);
  table.Add(vycmd::kInviteJoinGroup, &InviteJoinGroup);
  table.Add(vycmd::kInviteJoinGroupReply, &InviteJoinGroupReply);
}

// Registers for the same server as kGroups in group_commands.cpp, so both sets of handlers belong
// to the terminal access server.
const FeatureRegistration kGroupMembers(Server::kTerminalAccess, &AddGroupMemberCommands);

}  // namespace
}  // namespace devserver
