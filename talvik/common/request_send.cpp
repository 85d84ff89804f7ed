#include "common/request_send.h"

#include <iostream>
#include <sstream>

namespace talvik {

int32_t SendRequestMessage(FrameSender& sender, FrameRoute route, uint16_t cmd_id,
                           const google::protobuf::MessageLite& message) {
  // Builders set every required field; the partial form skips a check that cannot fail.
  const std::string body = message.SerializePartialAsString();
  const uint32_t cseq = sender.Send(route, cmd_id, body, kModeRequest, 0);
  // One write of a finished line: the stream's own format flags stay as the host left them.
  std::cout << SendLine(cmd_id, cseq, body.size()) << std::flush;
  return static_cast<int32_t>(cseq);
}

std::string SendLine(uint16_t cmd_id, uint32_t cseq, size_t body_len) {
  std::ostringstream line;
  line << "\nsend cmd:" << std::hex << cmd_id << " seq:" << std::oct << cseq << " len:" << body_len << "\n";
  return line.str();
}

void SendAcknowledgement(FrameSender& sender, uint16_t cmd_id, uint32_t cseq) {
  sender.Send(FrameRoute::kRequest, cmd_id, std::string(), kModeAnswer, cseq);
}

}  // namespace talvik
