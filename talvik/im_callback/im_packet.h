// What an IM handler sees of a received frame, where it reports, and the rows that route a
// command to its handler.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/frame_sender.h"
#include "korvo/IKorvoCommon.h"

namespace talvik {

struct ImPacket {
  uint16_t cmd_id = 0;
  uint8_t mode = 0;
  uint16_t error = 0;  // frame status: 200 is success
  uint32_t cseq = 0;
  std::string_view body;
};

// The host's callback object, and where acknowledgements go.
struct ImContext {
  IKorvoCallBackNotify& notify;
  FrameSender& sender;
};

using ImHandler = void (*)(const ImPacket& packet, const ImContext& context);

struct ImRoute {
  uint16_t cmd_id;
  ImHandler handler;
};

// One family's rows: for requests the servers send on their own (modes 1 and 9), and for
// answers to the library's requests (mode 2).
struct ImRouteSet {
  std::vector<ImRoute> server_requests;
  std::vector<ImRoute> answers;
};

}  // namespace talvik
