/*
 * Turns host records for messages, interest groups and history queries into protobuf requests. Two
 * checks come first where they apply: ContentOf tests the byte count against the buffer, and
 * GroupIdOf tests the group type against the enumeration. A failed check makes the builder return
 * an empty optional, so no half-filled message leaves it. The register and unregister builders
 * share one template, and the two history-from-user builders share another that differs only in
 * its type list. No state is kept between calls.
 */
#include "im/message_request_builders.h"

#include <cstdint>
#include <string>

#include "common/history_types.h"
#include "common/record_text.h"

namespace talvik {

namespace {

// Group types are a closed enumeration: a value outside it cannot be set in the message.
std::optional<vy_im_group::GroupId> GroupIdOf(uint64_t number, uint32_t type) {
  const auto value = static_cast<int>(type);
  // The range test is needed besides the validity test because the cast can turn a large unsigned
  // value into a negative one: 4294967295 becomes -1, which must not be matched against the
  // enumeration. Only a value that passes both may be cast to GroupType below.
  if (type > INT32_MAX || !vy_im_group::GroupType_IsValid(value)) return std::nullopt;
  vy_im_group::GroupId id;
  id.set_number(number);
  id.set_type(static_cast<vy_im_group::GroupType>(value));
  return id;
}

// The counted content of an uplink record; none when the count runs past the buffer.
template <typename Record>
std::optional<std::string> ContentOf(const Record& record) {
  // Relies on `message` being an array inside the record; with a pointer member, sizeof would give
  // the size of the pointer. A count equal to the buffer size is accepted, since the length is
  // explicit and no terminating zero is needed.
  if (record.message_length > sizeof(record.message)) return std::nullopt;
  return std::string(record.message, record.message_length);
}

// Message is named by the caller, as it cannot be deduced from the record; both request types must
// therefore keep the same user_id and groupid_list fields.
template <typename Message>
std::optional<Message> BuildInterestGroups(const InterestGroupIdRequest_s& record) {
  Message message;
  message.set_user_id(record.user_id);
  for (uint32_t i = 0; i < record.group_count; ++i) {
    std::optional<vy_im_group::GroupId> id = GroupIdOf(record.groupid_list[i].number, record.groupid_list[i].type);
    // One invalid group type refuses the whole request, even when earlier groups were already
    // added; the partial message is dropped with the local. Duplicates are passed on as they
    // stand.
    if (!id) return std::nullopt;
    *message.add_groupid_list() = std::move(*id);
  }
  return message;
}

// Every kind of the list, and only those kinds.
template <size_t N>
vy_mts::HistoryMessageFromUserRequest HistoryFromUser(const HistoryMessageFromUserRequest_s& record,
                                                      const uint32_t (&types)[N]) {
  // from_user_id is left unset here on purpose of the two callers: one sets it afterwards, the
  // other leaves it absent, which is not the same as sending 0.
  vy_mts::HistoryMessageFromUserRequest message;
  message.set_to_user_id(record.to_user_id);
  message.set_begin_time(record.begin_time);
  message.set_time_length(record.time_length);
  for (const uint32_t type : types) message.add_message_types(type);
  message.set_is_equeal_message_types(true);
  message.set_message_count(record.message_count);
  return message;
}

}  // namespace

std::optional<vy_mts::UplinkMessageRequest> BuildUplinkMessageRequest(const UplinkMessageRequest_s& record) {
  std::optional<std::string> content = ContentOf(record);
  if (!content) return std::nullopt;
  vy_mts::UplinkMessageRequest message;
  message.set_from_user_id(record.from_user_id);
  message.set_to_user_id(record.to_user_id);
  message.set_is_online(record.is_online);
  // Moves the text out, so `content` must not be read after this line.
  message.set_message(std::move(*content));
  message.set_message_type(record.message_type);
  message.set_mts_ip(FieldText(record.mts_ip));
  message.set_mts_port(record.mts_port);
  return message;
}

std::optional<vy_mts::UplinkGroupMessageRequest> BuildUplinkGroupMessageRequest(
    const UplinkGroupMessageRequest_s& record) {
  std::optional<std::string> content = ContentOf(record);
  std::optional<vy_im_group::GroupId> group = GroupIdOf(record.group_number, record.group_type);
  // Both results are tested before either is dereferenced; a bad count or a bad group type alone
  // is enough to refuse the record.
  if (!content || !group) return std::nullopt;
  vy_mts::UplinkGroupMessageRequest message;
  message.set_from_user_id(record.from_user_id);
  *message.mutable_group_id() = std::move(*group);
  message.set_message(std::move(*content));
  message.set_message_type(record.message_type);
  message.set_message_priority(record.message_priority);
  return message;
}

std::optional<vy_mts::RegisterInterestGroupIdRequest> BuildRegisterInterestGroupIdRequest(
    const InterestGroupIdRequest_s& record) {
  return BuildInterestGroups<vy_mts::RegisterInterestGroupIdRequest>(record);
}

std::optional<vy_mts::UnRegisterInterestGroupIdRequest> BuildUnRegisterInterestGroupIdRequest(
    const InterestGroupIdRequest_s& record) {
  return BuildInterestGroups<vy_mts::UnRegisterInterestGroupIdRequest>(record);
}

vy_mts::HistoryMessageCountInfoRequest BuildHistoryMessageCountInfoRequest(
    const HistoryMessageCountInfoRequest_s& record) {
  vy_mts::HistoryMessageCountInfoRequest message;
  message.set_to_user_id(record.to_user_id);
  for (uint32_t i = 0; i < record.from_user_count; ++i) message.add_from_user_ids(record.from_user_ids[i]);
  message.set_begin_time(record.begin_time);
  message.set_time_length(record.time_length);
  // The types come from the shared constant list, the same one BuildHistoryMessageFromUserRequest
  // uses, so counts and fetched messages cover the same kinds.
  for (const uint32_t type : kChatMessageTypes) message.add_message_types(type);
  return message;
}

vy_mts::HistoryMessageFromUserRequest BuildHistoryMessageFromUserRequest(
    const HistoryMessageFromUserRequest_s& record) {
  vy_mts::HistoryMessageFromUserRequest message = HistoryFromUser(record, kChatMessageTypes);
  // Narrows the shared query to one sender; without this line it would have the form of the stored
  // notices query, with no sender given.
  message.set_from_user_id(record.from_user_id);
  return message;
}

vy_mts::HistoryMessageFromUserRequest BuildStoredNoticesRequest(const HistoryMessageFromUserRequest_s& record) {
  return HistoryFromUser(record, kStoredNoticeTypes);
}

std::optional<vy_mts::HistoryGroupMessageRequest> BuildHistoryGroupMessageRequest(
    const HistoryGroupMessageRequest_s& record) {
  std::optional<vy_im_group::GroupId> group = GroupIdOf(record.group_number, record.group_type);
  // Tested before the message is created, because the group id is the only part of this record
  // that can be refused.
  if (!group) return std::nullopt;
  vy_mts::HistoryGroupMessageRequest message;
  *message.mutable_group_id() = std::move(*group);
  message.set_begin_time(record.begin_time);
  message.set_time_length(record.time_length);
  message.set_message_count(record.message_count);
  return message;
}

}  // namespace talvik
