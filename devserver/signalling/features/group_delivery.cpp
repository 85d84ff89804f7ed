/*
 * Works out who receives a message sent to a group number, builds the message and pushes it to
 * them. The recipients are collected from the directory data under its lock, by GroupRecipients
 * for members and subscribers or by SubscribedRecipients for subscribers alone.
 * DeliverGroupMessage then takes that list outside the lock, so a user who leaves the group in
 * between is still sent the message.
 */
#include "signalling/features/group_delivery.h"

#include <chrono>
#include <set>

#include "commands/command_table.h"
#include "signalling/features/chat_groups.h"

namespace devserver {

uint32_t ServiceClock() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

std::vector<GroupRecipient> GroupRecipients(DirectoryData& data, uint64_t group_number) {
  std::vector<GroupRecipient> recipients;
  std::set<uint64_t> seen;
  if (const ChatGroup* group = data.Extension<ChatGroupStore>().Find(group_number)) {
    for (const auto& [user_id, member] : group->members) {
      // Members go in before subscribers, so a user who is both is listed once, under
      // kChatGroupType, and his subscribed type is dropped.
      if (seen.insert(user_id).second) recipients.push_back({user_id, kChatGroupType});
    }
  }
  for (const GroupRecipient& subscriber : SubscribedRecipients(data, group_number)) {
    if (seen.insert(subscriber.user_id).second) recipients.push_back(subscriber);
  }
  return recipients;
}

std::vector<GroupRecipient> SubscribedRecipients(DirectoryData& data, uint64_t group_number) {
  std::vector<GroupRecipient> recipients;
  for (const auto& [user_id, user] : data.users) {
    const auto subscribed = user.groups.find(group_number);
    if (subscribed != user.groups.end()) recipients.push_back({user_id, subscribed->second});
  }
  return recipients;
}

vy_mts::DownlinkGroupMessageRequest GroupMessage(uint64_t group_number, uint32_t group_type, uint64_t from_user_id,
                                                 uint32_t message_type, std::string message) {
  vy_mts::DownlinkGroupMessageRequest push;
  push.set_from_user_id(from_user_id);
  push.mutable_group_id()->set_number(group_number);
  // This is a starting value: DeliverGroupMessage replaces the type for each recipient.
  push.mutable_group_id()->set_type(static_cast<vy_im_group::GroupType>(group_type));
  push.set_message(std::move(message));
  push.set_message_pts(ServiceClock());
  push.set_message_type(message_type);
  return push;
}

size_t DeliverGroupMessage(UserDirectory& directory, const std::vector<GroupRecipient>& recipients,
                           vy_mts::DownlinkGroupMessageRequest message) {
  // The comparison in the loop adds 1 for a nonzero push result and 0 otherwise.
  size_t delivered = 0;
  for (const GroupRecipient& recipient : recipients) {
    // message is this function's own copy, so its type can be overwritten on each round before it
    // is serialized anew.
    message.mutable_group_id()->set_type(static_cast<vy_im_group::GroupType>(recipient.group_type));
    // Group messages are never acknowledged, so they go out one-way.
    delivered += directory.PushOverMessageTransfer(recipient.user_id, vycmd::kDownlinkGroupMessage,
                                                   message.SerializeAsString(), kModeOneWay) != 0;
  }
  return delivered;
}

}  // namespace devserver
