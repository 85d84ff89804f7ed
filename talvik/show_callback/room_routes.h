// The rows of the room answer table: one command, one handler.
#pragma once

#include <cstdint>
#include <vector>

#include "show_callback/room_handler.h"

namespace talvik {

struct RoomRoute {
  uint16_t cmd_id;
  RoomHandler handler;
};

// Every room, link-mic and red-packet answer the library delivers; each command appears once.
std::vector<RoomRoute> RoomAnswerRoutes();

}  // namespace talvik
