// Records of the acknowledgements of setting requests, all decoded from roomserver::cmd_resp:
// each record carries the user, the channel and the process flag, and the anchor when it has a
// field for it (in whatever order the record keeps them).
#pragma once

#include <type_traits>
#include <utility>

#include "korvo/room_records.h"
#include "roomserver.pb.h"

namespace talvik {

template <typename Record, typename = void>
struct HasAnchorField : std::false_type {};
template <typename Record>
struct HasAnchorField<Record, std::void_t<decltype(std::declval<Record&>().ancher_uid)>> : std::true_type {};

template <typename Record>
Record MakeAcknowledgement(const roomserver::cmd_resp& message) {
  Record record{};
  record.uid = message._uid();
  record.channel_id = message._channel_id();
  if constexpr (HasAnchorField<Record>::value) record.ancher_uid = message._ancher_uid();
  record.process_flag = message._process_flag();
  return record;
}

}  // namespace talvik
