// The room notification switch: room and link-mic events carried in group messages reach the
// host through one handler per message type. A type without a handler, and an event that does
// not decode (or would take more memory than one callback may), is reported through
// OnNotifyMessageError with the group, the sender and the type.
#pragma once

#include "MessageTransferServer.pb.h"
#include "im_callback/im_packet.h"

namespace talvik {

// Delivers the event of a parsed group message.
void DeliverRoomEvent(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);

// The same for a received frame: its body is parsed as a group message first; a body that does
// not decode is dropped without a report.
void DispatchRoomNotification(const ImPacket& packet, const ImContext& context);

}  // namespace talvik
