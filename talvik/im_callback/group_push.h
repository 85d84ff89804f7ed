// The group push (DownlinkGroupMessage and RoomGroupMessage): one group message of the message
// transfer server that carries group chat, group events, member states, pushed texts, red packets
// and room and link-mic events, told apart by its message type.
#pragma once

#include <cstdint>
#include <string_view>

#include "MessageTransferServer.pb.h"
#include "im_callback/im_packet.h"

namespace talvik {

// What the event handlers read of a group message. `message` points into the parsed group
// message and lives as long as it does.
struct GroupPushEnvelope {
  uint64_t group_id = 0;  // the group's number
  uint64_t from_user_id = 0;
  uint32_t group_type = 0;
  uint32_t message_pts = 0;
  uint32_t message_type = 0;
  std::string_view message;
};

GroupPushEnvelope EnvelopeOf(const vy_mts::DownlinkGroupMessageRequest& push);

// A handler of one kind of group message, given the parsed group message.
using GroupPushHandler = void (*)(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);

// Tells the host a group message arrived, parses it (a body that does not decode ends here) and
// runs the handler of its message type; group chat for a type without one. Nothing is
// acknowledged.
void OnGroupMessagePush(const ImPacket& packet, const ImContext& context);

}  // namespace talvik
