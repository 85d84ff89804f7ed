#include "show_callback/show_callback.h"

#include <glog/logging.h>

#include "show_callback/room_routes.h"

const ShowCallback::HandlerTable& ShowCallback::handlers() {
  static const HandlerTable table = [] {
    HandlerTable rows;
    // A second row for a command would be ignored; the table's test catches it.
    for (const talvik::RoomRoute& route : talvik::RoomAnswerRoutes()) rows.emplace(route.cmd_id, route.handler);
    return rows;
  }();
  return table;
}

int32_t ShowCallback::OnPacket(const vywire::Packet& packet) {
  Dispatch(packet.header.cmd_id, packet);
  return 0;
}

bool ShowCallback::Dispatch(uint16_t cmd_id, const vywire::Packet& packet) {
  const auto row = handlers().find(cmd_id);
  if (row == handlers().end()) {
    // The anchor heartbeat's answer ends here too: the host is never told of it.
    LOG(INFO) << cmd_id << " don't dispatch";
    return false;
  }
  row->second(packet, notify_);
  return true;
}
