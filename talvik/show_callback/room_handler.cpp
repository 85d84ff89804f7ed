#include "show_callback/room_handler.h"

#include <cstdio>

namespace talvik {

StatusText::StatusText(uint16_t status) : text{} { std::snprintf(text, sizeof text, "%d", status); }

bool ParseRoomBody(const vywire::Packet& packet, google::protobuf::MessageLite& message) {
  // ParseFromString also fails when a required field is missing, so an empty body never decodes.
  return message.ParseFromString(packet.body);
}

void ReportUnparsed(const vywire::Packet& packet, IKorvoCallBackNotify& notify) {
  notify.OnCmdResponseError(packet.header.cmd_id, packet.header.error, "can not parse response");
}

}  // namespace talvik
