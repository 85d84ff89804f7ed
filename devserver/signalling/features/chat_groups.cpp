/*
 * Creates, changes and looks up chat groups in a store that lives inside the directory's data, so
 * the code here either enters the directory's lock through With or takes data from a caller
 * already inside it. Set-up calls that name an unknown group change nothing. Messages go out
 * without holding that lock here: events as group messages, terminal requests as a push with a
 * stored notice to fall back on.
 */
#include "signalling/features/chat_groups.h"

#include "commands/command_table.h"

#include "signalling/features/group_delivery.h"
#include "signalling/features/message_store.h"

namespace devserver {

// Anyone whose role is not kMember counts, so the owner passes as well as the managers. A user
// outside the group does not.
bool ChatGroup::IsManager(uint64_t user_id) const {
  const auto member = members.find(user_id);
  return member != members.end() && member->second.role != kMember;
}

std::vector<uint64_t> ChatGroup::Managers() const {
  std::vector<uint64_t> managers;
  for (const auto& [user_id, member] : members) {
    if (member.role != kMember) managers.push_back(user_id);
  }
  return managers;
}

std::vector<uint64_t> ChatGroup::MemberIds() const {
  std::vector<uint64_t> ids;
  for (const auto& [user_id, member] : members) ids.push_back(user_id);
  return ids;
}

ChatGroup* ChatGroupStore::Find(uint64_t group_id) {
  const auto found = groups.find(group_id);
  return found == groups.end() ? nullptr : &found->second;
}

// In a new store the first group gets id 70001 and number 500001, the next 70002 and 500002. The
// reference stays valid when more groups are added, since a std::map does not move its elements.
ChatGroup& ChatGroupStore::Create(uint64_t owner) {
  const uint64_t id = next_group_id++;
  ChatGroup& group = groups[id];
  group.group_id = id;
  group.group_number = next_group_number++;
  group.owner = owner;
  group.members[owner].role = kGroupOwner;
  return group;
}

uint64_t AddChatGroup(UserDirectory& directory, uint64_t owner, const std::string& name,
                      const std::vector<uint64_t>& members, uint32_t verify_type) {
  return directory.With([&](DirectoryData& data) {
    ChatGroup& group = data.Extension<ChatGroupStore>().Create(owner);
    group.name = name;
    group.verify_type = verify_type;
    // emplace leaves an existing entry alone, so an owner who is also listed here keeps the
    // owner's role, and a repeated id has no further effect.
    for (const uint64_t member : members) group.members.emplace(member, GroupMember{});
    return group.group_id;
  });
}

void MakeGroupManager(UserDirectory& directory, uint64_t group_id, uint64_t user_id) {
  directory.With([&](DirectoryData& data) {
    // A user who is not in the group yet is added by operator[], with default settings apart from
    // the role.
    if (ChatGroup* group = data.Extension<ChatGroupStore>().Find(group_id))
      group->members[user_id].role = kGroupManager;
  });
}

void SetGroupAvatar(UserDirectory& directory, uint64_t group_id, const std::string& avatar) {
  directory.With([&](DirectoryData& data) {
    if (ChatGroup* group = data.Extension<ChatGroupStore>().Find(group_id)) group->avatar = avatar;
  });
}

bool TakesAnswerCode(uint16_t cmd) {
  return cmd == vycmd::kJoinGroupVerify || cmd == vycmd::kExitGroup || cmd == vycmd::kDeleteGroup;
}

void AnswerWithCode(UserDirectory& directory, uint16_t cmd, std::optional<uint32_t> code) {
  directory.With([&](DirectoryData& data) {
    std::map<uint16_t, uint32_t>& codes = data.Extension<ChatGroupStore>().answer_codes;
    if (code)
      codes[cmd] = *code;
    else
      codes.erase(cmd);
  });
}

// An empty result means that no switch is set, which differs from a switch set to code 0. Callers
// must test for presence, not for a non-zero value.
std::optional<uint32_t> SwitchedCode(DirectoryData& data, uint16_t cmd) {
  const std::map<uint16_t, uint32_t>& codes = data.Extension<ChatGroupStore>().answer_codes;
  const auto found = codes.find(cmd);
  if (found == codes.end()) return std::nullopt;
  return found->second;
}

void PublishGroupEvent(UserDirectory& directory, uint64_t group_id, const std::vector<uint64_t>& users,
                       uint64_t from_user_id, uint32_t event_type, const std::string& payload) {
  std::vector<GroupRecipient> recipients;
  for (const uint64_t user_id : users) recipients.push_back({user_id, kChatGroupType});
  DeliverGroupMessage(directory, recipients, GroupMessage(group_id, kChatGroupType, from_user_id, event_type, payload));
}

void PushOrStore(Exchange& exchange, uint64_t user_id, uint16_t cmd, const google::protobuf::MessageLite& body,
                 uint64_t from_user_id, uint32_t notice_type) {
  // A result of 0 is taken to mean that the push reached nobody. Only then is the body serialised
  // and kept as a notice, so a delivered request is not stored too.
  if (exchange.Push(user_id, cmd, body) != 0) return;
  const std::string bytes = body.SerializePartialAsString();
  exchange.directory().With([&](DirectoryData& data) {
    data.Extension<MessageStore>().AddNotice(from_user_id, user_id, notice_type, bytes);
  });
}

}  // namespace devserver
