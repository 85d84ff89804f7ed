/*
 * Checks that a message content fits its fixed-size wire field, then packs it into a request
 * record for the signalling client; callers must check before they send.
 */
#include "group_uplink.h"

#include "korvo_common_holder.h"

#include "korvo/IKorvoCommon.h"
#include "korvo/im_group_records.h"

#include <cstring>

namespace group_uplink {

bool fits(const QByteArray& content) {
  // Strictly less, which leaves one byte for the terminating zero.
  return static_cast<size_t>(content.size()) < sizeof(UplinkGroupMessageRequest_s::message);
}

int send(KorvoCommonHolder& korvo, quint64 userId, quint64 groupId, uint32_t kind, const QByteArray& content) {
  // Zeroed first, so the bytes after the copied content already end it.
  UplinkGroupMessageRequest_s record{};
  record.from_user_id = userId;
  record.group_number = groupId;
  record.group_type = 0;  // the generic group type
  record.message_type = kind;
  record.message_priority = 0;
  std::memcpy(record.message, content.constData(), static_cast<size_t>(content.size()));
  record.message_length = static_cast<uint32_t>(content.size());
  return korvo.common()->UplinkGroupMessage(&record);
}

}  // namespace group_uplink
