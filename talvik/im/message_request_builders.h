// Request messages of the message transfer slots built from the host's records: one-to-one and
// group messages, interest groups and history. Pure functions: every field a record carries is
// set (present even when 0 or empty), and nothing else. Builders that can refuse a record return
// no message for it: a message longer than the record's buffer, or a group type outside the
// group types (the server could not read it back).
#pragma once

#include <optional>

#include "MessageTransferServer.pb.h"
#include "korvo/im_group_records.h"

namespace talvik {

// The content is the first message_length bytes of `message`, zero bytes included.
std::optional<vy_mts::UplinkMessageRequest> BuildUplinkMessageRequest(const UplinkMessageRequest_s& record);
std::optional<vy_mts::UplinkGroupMessageRequest> BuildUplinkGroupMessageRequest(
    const UplinkGroupMessageRequest_s& record);
std::optional<vy_mts::RegisterInterestGroupIdRequest> BuildRegisterInterestGroupIdRequest(
    const InterestGroupIdRequest_s& record);
std::optional<vy_mts::UnRegisterInterestGroupIdRequest> BuildUnRegisterInterestGroupIdRequest(
    const InterestGroupIdRequest_s& record);
// Asks for the counts of every chat content type, whatever the record holds.
vy_mts::HistoryMessageCountInfoRequest BuildHistoryMessageCountInfoRequest(
    const HistoryMessageCountInfoRequest_s& record);
// Chat messages of one sender.
vy_mts::HistoryMessageFromUserRequest BuildHistoryMessageFromUserRequest(const HistoryMessageFromUserRequest_s& record);
// The stored friend and group notices, from any sender: from_user_id is not read.
vy_mts::HistoryMessageFromUserRequest BuildStoredNoticesRequest(const HistoryMessageFromUserRequest_s& record);
std::optional<vy_mts::HistoryGroupMessageRequest> BuildHistoryGroupMessageRequest(
    const HistoryGroupMessageRequest_s& record);

}  // namespace talvik
