// The room dispatcher: every frame of the room, link-mic and red-packet commands reaches the host
// through here, as one call of the row's callback. The table is built once for the process and
// only read afterwards, so a dispatcher is cheap to make around any callback object.
#pragma once

#include <cstdint>
#include <map>

#include "korvo/IKorvoCommon.h"
#include "show_callback/room_handler.h"
#include "transport/packet.h"

class ShowCallback {
 public:
  explicit ShowCallback(IKorvoCallBackNotify& notify) : notify_(notify) {}

  // Runs the row of the packet's command. Always 0.
  int32_t OnPacket(const vywire::Packet& packet);
  // True when a row handled the packet; a command without a row is only logged.
  bool Dispatch(uint16_t cmd_id, const vywire::Packet& packet);

  using HandlerTable = std::map<uint16_t, talvik::RoomHandler>;
  static const HandlerTable& handlers();

 private:
  IKorvoCallBackNotify& notify_;
};
