#include "show_callback/room_handler.h"

#include <cstdio>

namespace talvik {

StatusText::StatusText(uint16_t status) : text{} { std::snprintf(text, sizeof text, "%d", status); }

bool ParseRoomBody(const vywire::Packet& packet, google::protobuf::MessageLite& message) {
  // Parsing also fails when a required field is missing, so an empty body never decodes.
  return message.ParseFromArray(packet.body.data(), static_cast<int>(packet.body.size()));
}

void ReportUnparsed(const vywire::Packet& packet, IKorvoCallBackNotify& notify) {
  notify.OnCmdResponseError(packet.header.cmd_id, packet.header.error, "can not parse response");
}

}  // namespace talvik
