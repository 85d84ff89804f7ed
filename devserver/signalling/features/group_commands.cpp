// Chat groups on the stand-in terminal access server: creating, listing and dissolving groups,
// their information, options, notice and modes, and their managers. Changes reach the members as
// group events on the message transfer server. Managers change a group; only its owner dissolves
// it and appoints managers.
#include <cstdint>
#include <optional>
#include <string>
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

// These event types share one number range with those in group_member_commands.cpp (1001 to 1003,
// 1006 and 1010), so a new type has to be free in both files. None may be 0, which ManagerChange
// takes to mean that no event is sent.
constexpr uint32_t kEventManagerSet = 1004;
constexpr uint32_t kEventGroupDropped = 1005;
constexpr uint32_t kEventInfoChanged = 1007;
constexpr uint32_t kEventOptionChanged = 1008;
constexpr uint32_t kEventNoticeChanged = 1009;

// Create makes the entry from the caller's id and returns a reference, which is used only inside
// With. The new id and number are copied into the response there, and the answer goes out after
// With has returned. No group event follows.
void CreateGroup(Exchange& exchange) {
  tp::CreateGroupRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::CreateGroupResponse response;
  exchange.directory().With([&](DirectoryData& data) {
    ChatGroup& group = data.Extension<ChatGroupStore>().Create(request.user_id());
    group.name = request.group_name();
    group.type = request.group_type();
    group.icon = request.group_icon();
    group.verify_type = request.verify_type();
    group.intro = request.group_intro();
    group.avatar_id = request.avatar_id();
    group.sub_type = request.sub_type();
    response.set_group_id(group.group_id);
    response.set_group_number(group.group_number);
  });
  SetResult(response.mutable_result(), 0, "ok");
  response.set_user_id(request.user_id());
  exchange.Answer(response);
}

// Walks every stored group and keeps those the user belongs to, so the cost grows with the number
// of groups, not with the user's memberships. A user in no group still gets an answer, with no
// items in it.
void GetGroupList(Exchange& exchange) {
  tp::GetGroupListRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::GetGroupListResponse response;
  response.set_user_id(request.user_id());
  exchange.directory().With([&](DirectoryData& data) {
    for (const auto& [id, group] : data.Extension<ChatGroupStore>().groups) {
      if (!group.IsMember(request.user_id())) continue;
      tp::GroupListItem* item = response.add_group_item();
      item->set_group_id(id);
      item->set_group_name(group.name);
      item->set_remark(group.remark);
      item->set_avatar_id(group.avatar_id);
      item->set_avatar(group.avatar);
    }
  });
  exchange.Answer(response);
}

// Reads the group without a membership test, unlike GetGroupOption, which goes through MemberRead:
// a signed-in user can look at a group he hasn't joined.
void GetGroupInfo(Exchange& exchange) {
  tp::GetGroupInfoRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::GetGroupInfoResponse response;
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData&, ChatGroup& group) {
    response.set_user_id(request.user_id());
    response.set_group_id(group.group_id);
    response.set_group_name(group.name);
    response.set_remark(group.remark);
    response.set_type(group.type);
    response.set_group_intro(group.intro);
    response.set_group_notice(group.notice);
    response.set_avatar(group.avatar);
    response.set_sub_type(group.sub_type);
    response.set_group_number(group.group_number);
    response.set_avatar_id(group.avatar_id);
    response.set_owner_id(group.owner);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, response);
}

// Runs change on the group when the signed-in user manages it; then answers, and tells the
// members with the event the change returns (type 0: none).
template <typename Change>
void ManagerChange(Exchange& exchange, uint64_t group_id, Change change) {
  // These three are filled in the callback and used after it, once WithGroup has returned and the
  // group reference is gone. change runs only past the manager test, so a refused caller alters
  // nothing and event_type stays 0.
  uint32_t event_type = 0;
  std::string payload;
  std::vector<uint64_t> members;
  const uint64_t me = exchange.session().user_id;
  const uint16_t status = WithGroup(exchange, group_id, [&](DirectoryData&, ChatGroup& group) {
    if (!group.IsManager(me)) return kStatusForbidden;
    members = group.MemberIds();
    event_type = change(group, payload);
    return kStatusOk;
  });
  exchange.AnswerStatus(status);
  if (status == kStatusOk && event_type != 0) {
    PublishGroupEvent(exchange.directory(), group_id, members, me, event_type, payload);
  }
}

// Replaces all eight fields at once: one the client leaves unset arrives as its protobuf default
// and overwrites the stored value, so a client has to send the unchanged fields too. The event is
// filled from the group after the assignments, so members get the values now stored.
void UpdateGroupInfo(Exchange& exchange) {
  tp::UpdateGroupInfoRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  ManagerChange(exchange, request.group_id(), [&](ChatGroup& group, std::string& payload) {
    group.name = request.group_name();
    group.remark = request.remark();
    group.type = request.type();
    group.intro = request.group_intro();
    group.notice = request.group_notice();
    group.avatar = request.avatar();
    group.avatar_id = request.avatar_id();
    group.sub_type = request.sub_type();
    ums::NotifyUpdateGroupInfoRequest event;
    event.set_group_name(group.name);
    event.set_remark(group.remark);
    event.set_type(group.type);
    event.set_group_intro(group.intro);
    event.set_group_notice(group.notice);
    event.set_avatar(group.avatar);
    event.set_sub_type(group.sub_type);
    event.set_avatar_id(group.avatar_id);
    payload = event.SerializeAsString();
    return kEventInfoChanged;
  });
}

void UpdateGroupOption(Exchange& exchange) {
  tp::UpdateGroupOptionRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  ManagerChange(exchange, request.group_id(), [&](ChatGroup& group, std::string& payload) {
    group.verify_type = request.verify_type();
    // Unlike verify_type, the channel changes only when the request carries it. The event sends
    // the stored channel either way: with channel 7 stored and none in the request, members are
    // told 7.
    if (request.has_channel_id()) group.channel_id = request.channel_id();
    ums::NotifyUpdateGroupOptionRequest event;
    event.set_verify_type(group.verify_type);
    event.set_channel_id(group.channel_id);
    payload = event.SerializeAsString();
    return kEventOptionChanged;
  });
}

void UpdateGroupNotice(Exchange& exchange) {
  tp::UpdateGroupNotice request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  ManagerChange(exchange, request.group_id(), [&](ChatGroup& group, std::string& payload) {
    group.notice = request.notice();
    ums::NotifyUpdateGroupNoticeRequest event;
    event.set_notice(group.notice);
    payload = event.SerializeAsString();
    return kEventNoticeChanged;
  });
}

void SetGroupTalkMode(Exchange& exchange) {
  tp::SetGroupTalkModeRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  ManagerChange(exchange, request.group_id(), [&](ChatGroup& group, std::string&) {
    group.talk_mode = request.talk_mode();
    // With 0, ManagerChange sends no event to the members; GetGroupOption reports the new mode to
    // a member who asks.
    return 0u;
  });
}

// The owner makes a member a manager (control value 1) or a manager a member again (2).
void SetGroupManager(Exchange& exchange) {
  tp::SetGroupManagerRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  std::vector<uint64_t> members;
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData&, ChatGroup& group) {
    // Ownership is tested first, so a caller who isn't the owner gets kStatusForbidden whether or
    // not the target is a member. The owner himself as target is answered like a non-member, which
    // keeps his role from being overwritten.
    if (group.owner != request.user_id()) return kStatusForbidden;
    const auto member = group.members.find(request.group_user_id());
    if (member == group.members.end() || member->second.role == kGroupOwner) return kStatusNotFound;
    // Any control value other than kGroupManager demotes: 2 gives kMember, and so would 5. The
    // event below passes the client's control value on as it came, not the resulting role.
    member->second.role = request.control_value() == kGroupManager ? kGroupManager : kMember;
    members = group.MemberIds();
    return kStatusOk;
  });
  exchange.AnswerStatus(status);
  if (status != kStatusOk) return;
  ums::NotifySetGroupManagerRequest event;
  event.set_super_admin_user_id(request.user_id());
  event.set_control_value(request.control_value());
  event.set_group_user_id(request.group_user_id());
  PublishGroupEvent(exchange.directory(), request.group_id(), members, request.user_id(), kEventManagerSet,
                    event.SerializeAsString());
}

void DeleteGroup(Exchange& exchange) {
  tp::DeleteGroupRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  std::vector<uint64_t> members;
  std::optional<uint32_t> forced;
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData& data, ChatGroup& group) {
    // The switch is consulted before ownership, so a forced code is answered even to a caller who
    // isn't the owner, and the group stays as it was. Returning kStatusOk here leads to the
    // DeleteGroupResponse below, which carries the forced code.
    forced = SwitchedCode(data, vycmd::kDeleteGroup);
    if (forced) return kStatusOk;
    if (group.owner != request.user_id()) return kStatusForbidden;
    // The members are copied first because they are needed after the group is gone. The id is
    // copied too, since group is the very entry that erase destroys; nothing may touch the
    // reference after that.
    members = group.MemberIds();
    const uint64_t id = group.group_id;
    data.Extension<ChatGroupStore>().groups.erase(id);
    return kStatusOk;
  });
  if (status != kStatusOk) {
    exchange.AnswerStatus(status);
    return;
  }
  tp::DeleteGroupResponse response;
  // Without a switch the code is 0 and the text "ok". A forced code is answered in the same form,
  // and the return after the answer keeps members from hearing of a dissolution that didn't
  // happen.
  SetResult(response.mutable_result(), forced.value_or(0), forced ? "answered by the switch" : "ok");
  exchange.Answer(response);
  if (forced) return;
  ums::NotifyDeleteGroupRequest event;
  event.set_super_admin_user_id(request.user_id());
  PublishGroupEvent(exchange.directory(), request.group_id(), members, request.user_id(), kEventGroupDropped,
                    event.SerializeAsString());
}

// Runs read on the group when the signed-in user is a member, then answers.
template <typename Response, typename Read>
void MemberRead(Exchange& exchange, uint64_t group_id, Read read) {
  // Response can't be deduced from the arguments, so callers name it, while Read is deduced. read
  // runs only for a member, which lets it look up the caller's own member entry without a test of
  // its own.
  Response response;
  const uint64_t me = exchange.session().user_id;
  const uint16_t status = WithGroup(exchange, group_id, [&](DirectoryData&, ChatGroup& group) {
    if (!group.IsMember(me)) return kStatusForbidden;
    read(group, response);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, response);
}

void GetGroupOption(Exchange& exchange) {
  tp::GetGroupOptionRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  MemberRead<tp::GetGroupOptionResponse>(exchange, request.group_id(),
                                         [&](const ChatGroup& group, tp::GetGroupOptionResponse& response) {
                                           SetResult(response.mutable_result(), 0, "ok");
                                           response.set_user_id(request.user_id());
                                           response.set_group_id(group.group_id);
                                           response.set_verify_type(group.verify_type);
                                           response.set_channel_id(group.channel_id);
                                           // at throws for a user who isn't in the map, so this
                                           // relies on two earlier checks: IsSessionUser ties
                                           // request.user_id() to the session, and MemberRead has
                                           // found the session's user among the members. msg_mode
                                           // is this member's own setting, while the other values
                                           // belong to the whole group.
                                           response.set_msg_mode(group.members.at(request.user_id()).msg_mode);
                                           response.set_talk_mode(static_cast<int32_t>(group.talk_mode));
                                         });
}

// Anyone may ask: who applies to join a group sends his application to each of its managers.
void GetGroupManagerList(Exchange& exchange) {
  tp::GetGroupManagerListRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::GetGroupManagerListResponse response;
  const uint16_t status = WithGroup(exchange, request.group_id(), [&](DirectoryData&, ChatGroup& group) {
    const std::vector<uint64_t> managers = group.Managers();
    response.set_group_id(group.group_id);
    response.set_sum_num(static_cast<uint32_t>(managers.size()));
    for (const uint64_t id : managers) response.add_group_user_id(id);
    SetResult(response.mutable_result(), 0, "ok");
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, response);
}

// Sets a value on the caller's own member entry, so no manager right is needed and no event is
// sent. find is used here because membership hasn't been tested yet; a non-member gets
// kStatusForbidden.
void SetGroupMsgMode(Exchange& exchange) {
  tp::SetGroupMsgModeRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  exchange.AnswerStatus(WithGroup(exchange, request.group_id(), [&](DirectoryData&, ChatGroup& group) {
    const auto member = group.members.find(request.user_id());
    if (member == group.members.end()) return kStatusForbidden;
    member->second.msg_mode = static_cast<int32_t>(request.msg_mode());
    return kStatusOk;
  }));
}

void AddGroupCommands(CommandTable& table) {
  table.Add(vycmd::kGetGroupList, &GetGroupList);
  table.Add(vycmd::kSetGroupManager, &SetGroupManager);
  table.Add(vycmd::kCreateGroup, &CreateGroup);
  table.Add(vycmd::kDeleteGroup, &DeleteGroup);
  table.Add(vycmd::kUpdateGroupNotice, &UpdateGroupNotice);
  table.Add(vycmd::kGetGroupInfo, &GetGroupInfo);
  table.Add(vycmd::kUpdateGroupInfo, &UpdateGroupInfo);
  table.Add(vycmd::kUpdateGroupOption, &UpdateGroupOption);
  table.Add(vycmd::kSetGroupMsgMode, &SetGroupMsgMode);
  table.Add(vycmd::kSetGroupTalkMode, &SetGroupTalkMode);
  table.Add(vycmd::kGetGroupOption, &GetGroupOption);
  table.Add(vycmd::kGetGroupManagerList, &GetGroupManagerList);
}

// Constructing this object hands AddGroupCommands over for the terminal access server; nothing
// else in here refers to that function.
const FeatureRegistration kGroups(Server::kTerminalAccess, &AddGroupCommands);

}  // namespace
}  // namespace devserver
