/*
 * Routes each packet from the server to the handler registered for its command. The constructor
 * fills one table for server requests and one for answers; Dispatch then picks the table by the
 * packet's mode, and the handler runs before Dispatch returns.
 */
#include "im_callback/im_callback.h"

#include <glog/logging.h>

#include "commands/command_table.h"
#include "im_callback/im_routes.h"
#include "transport/packet.h"

namespace {

// The message transfer server's keep-alive answer: nothing to do, nothing to log.

}  // namespace

ImCallback::ImCallback(IKorvoCallBackNotify& notify, talvik::FrameSender& sender) : context_{notify, sender} {
  RegisterHandlers();
}

void ImCallback::RegisterHandlers() {
  for (const talvik::ImRouteSet& family : talvik::ImRouteFamilies()) AddRoutes(family);
}

void ImCallback::AddRoutes(const talvik::ImRouteSet& routes) {
  // One row per command and mode: a second row would be ignored, which the tables' test catches.
  for (const talvik::ImRoute& route : routes.server_requests) request_handlers_.emplace(route.cmd_id, route.handler);
  for (const talvik::ImRoute& route : routes.answers) answer_handlers_.emplace(route.cmd_id, route.handler);
}

// Copies the header fields and the body into the form the handlers take, then goes the same way as
// the other overload.
int32_t ImCallback::Dispatch(const vywire::Packet& packet) {
  talvik::ImPacket view;
  view.cmd_id = packet.header.cmd_id;
  view.mode = packet.header.mode;
  view.error = packet.header.error;
  view.cseq = packet.header.cseq;
  view.body = packet.body;
  return Dispatch(view);
}

int32_t ImCallback::Dispatch(const talvik::ImPacket& packet) {
  // Comes before any routing, so the host also hears of keep-alives, unknown modes and commands
  // without a handler.
  context_.notify.OnCmdResponseRecv(packet.cmd_id, packet.error, "message received from server");
  if (packet.mode == talvik::kModeOneWay || packet.mode == talvik::kModeRequest) {
    DispatchServerRequest(packet.cmd_id, packet);
  } else if (packet.mode == talvik::kModeAnswer) {
    DispatchAnswer(packet.cmd_id, packet);
  }
  // The result is 0 whether or not a handler ran; the bools of the calls above are dropped.
  return 0;
}

bool ImCallback::DispatchServerRequest(uint16_t cmd_id, const talvik::ImPacket& packet) {
  return RunHandler(request_handlers_, cmd_id, packet);
}

bool ImCallback::DispatchAnswer(uint16_t cmd_id, const talvik::ImPacket& packet) {
  // Stops ahead of the lookup, which would otherwise log the keep-alive as not dispatched.
  if (cmd_id == vycmd::kMtsKeepAlive) return false;
  return RunHandler(answer_handlers_, cmd_id, packet);
}

bool ImCallback::RunHandler(const HandlerTable& table, uint16_t cmd_id, const talvik::ImPacket& packet) {
  const auto row = table.find(cmd_id);
  if (row == table.end()) {
    LOG(INFO) << cmd_id << " don't dispatch";
    return false;
  }
  // True means that a handler was found and run, not that it could decode the body.
  row->second(packet, context_);
  return true;
}
