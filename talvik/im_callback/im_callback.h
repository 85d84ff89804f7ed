// The IM dispatcher: every frame of the two signalling servers that is not a room answer reaches
// the host through here. Two fixed tables route a command to its handler, one for the requests
// the servers send on their own (modes 1 and 9), one for answers (mode 2).
#pragma once

#include <cstdint>
#include <map>

#include "common/frame_sender.h"
#include "im_callback/im_packet.h"
#include "korvo/IKorvoCommon.h"

namespace vywire {
struct Packet;
}

class ImCallback {
 public:
  // sender carries the acknowledgements of server requests.
  explicit ImCallback(IKorvoCallBackNotify& notify, talvik::FrameSender& sender = talvik::TransportFrameSender());
  ImCallback(const ImCallback&) = delete;
  ImCallback& operator=(const ImCallback&) = delete;

  // Tells the host a frame arrived, then runs the handler of its mode and command. Always 0.
  int32_t Dispatch(const vywire::Packet& packet);
  int32_t Dispatch(const talvik::ImPacket& packet);

  // True when a handler ran; a command without one is logged (the keep-alive answer of the
  // message transfer server silently).
  bool DispatchServerRequest(uint16_t cmd_id, const talvik::ImPacket& packet);
  bool DispatchAnswer(uint16_t cmd_id, const talvik::ImPacket& packet);

  using HandlerTable = std::map<uint16_t, talvik::ImHandler>;
  const HandlerTable& request_handlers() const { return request_handlers_; }
  const HandlerTable& answer_handlers() const { return answer_handlers_; }

 private:
  void RegisterHandlers();
  void AddRoutes(const talvik::ImRouteSet& routes);
  bool RunHandler(const HandlerTable& table, uint16_t cmd_id, const talvik::ImPacket& packet);

  talvik::ImContext context_;
  HandlerTable request_handlers_;
  HandlerTable answer_handlers_;
};
