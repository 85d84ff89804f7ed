// How group messages reach users on the stand-in message transfer server: to the members of the
// chat group of that number and to every user who subscribed the number, each once, under the
// group type the user knows it by.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "MessageTransferServer.pb.h"
#include "signalling/user_directory.h"

namespace devserver {

// Seconds since the epoch, as the service stamps messages.
uint32_t ServiceClock();

struct GroupRecipient {
  uint64_t user_id;
  uint32_t group_type;
};

// Under the directory's lock: the chat group's members and the number's subscribers.
std::vector<GroupRecipient> GroupRecipients(DirectoryData& data, uint64_t group_number);
// Under the directory's lock: only the users who subscribed the number (a room's group is
// not a chat group, even when the numbers match).
std::vector<GroupRecipient> SubscribedRecipients(DirectoryData& data, uint64_t group_number);

// A group message as the message transfer server pushes it.
vy_mts::DownlinkGroupMessageRequest GroupMessage(uint64_t group_number, uint32_t group_type, uint64_t from_user_id,
                                                 uint32_t message_type, std::string message);

// Pushes the message to each recipient, under the recipient's own group type; returns how many
// users had a connection to receive it. Outside the directory's lock.
size_t DeliverGroupMessage(UserDirectory& directory, const std::vector<GroupRecipient>& recipients,
                           vy_mts::DownlinkGroupMessageRequest message);

}  // namespace devserver
