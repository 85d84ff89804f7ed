/*
 * Turns a broadcast into the client's plain record, whose level list is just a pointer into a
 * local vector, and sends it while that vector is still alive.
 */
#include "room_broadcast.h"

#include "korvo/IKorvoCommon.h"
#include "room_rules.h"

#include <algorithm>
#include <vector>

int sendRoomBroadcast(IKorvoCommon& client, quint64 channelId, const SetBroadcastRequest& broadcast) {
  constexpr int kMaxLevels = 12;
  // Fifteen levels go out as the first 12; an empty list goes out as a null pointer with count 0.
  const std::vector<int32_t> levels(
      broadcast.manage_level.begin(),
      broadcast.manage_level.begin() + std::min(kMaxLevels, static_cast<int>(broadcast.manage_level.size())));
  SetBroadcastRequest_s request{};
  request.channel_id = channelId;
  request.level_count = static_cast<int32_t>(levels.size());
  request.levels = levels.empty() ? nullptr : levels.data();
  room_rules::copyText(request.broadcast_msg, broadcast.broadcast_msg);
  request.uid = broadcast.uid;
  return client.SetBroadcast(&request);
}
