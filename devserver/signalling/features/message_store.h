// The stored messages of the stand-in message transfer server: every one-to-one message, every
// group message, and the friend and group notices kept for users who were not connected, with
// the history answers made from them. Kept beside the users in the directory (an extension),
// reached only under its lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "MessageTransferServer.pb.h"

namespace devserver {

// The most messages one history answer carries.
constexpr uint32_t kMaxHistoryPage = 200;

struct MessageStore {
  // One-to-one messages and stored notices, in arrival order.
  std::vector<vy_mts::DownlinkMessageRequest> direct;
  // Group messages by group number, in arrival order.
  std::map<uint64_t, std::vector<vy_mts::DownlinkGroupMessageRequest>> groups;

  // Stamped with the service's clock; returns the stored message.
  const vy_mts::DownlinkMessageRequest& AddMessage(uint64_t from_user_id, uint64_t to_user_id, uint32_t message_type,
                                                   const std::string& message);
  // A notice whose content is the serialized request the user would have been sent.
  void AddNotice(uint64_t from_user_id, uint64_t to_user_id, uint32_t notice_type, const std::string& bytes);
  void AddGroupMessage(const vy_mts::DownlinkGroupMessageRequest& message);
};

// What was sent to to_user_id in the period, of the kinds asked for (every kind when none); with
// a sender, the conversation between the two users both ways; the newest message_count (at most a
// page) in order of arrival. The kinds asked for are repeated in the answer.
vy_mts::HistoryMessageFromUserResponse HistoryFromUser(const MessageStore& store,
                                                       const vy_mts::HistoryMessageFromUserRequest& request);

// The newest messages of a group in the period, as above.
vy_mts::HistoryGroupMessageResponse GroupHistory(const MessageStore& store,
                                                 const vy_mts::HistoryGroupMessageRequest& request);

// Per sender (those asked for, or everyone who wrote), how many messages of each kind asked for
// reached to_user_id in the period.
vy_mts::HistoryMessageCountInfoResponse MessageCounts(const MessageStore& store,
                                                      const vy_mts::HistoryMessageCountInfoRequest& request);

}  // namespace devserver
