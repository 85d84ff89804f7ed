#include "im_callback/im_handler.h"

#include "common/record_text.h"

namespace talvik {

bool ParseBody(const ImPacket& packet, google::protobuf::MessageLite& message) {
  // ParseFromArray also fails when a required field is missing.
  return message.ParseFromArray(packet.body.data(), static_cast<int>(packet.body.size()));
}

Result_t StatusResult(uint16_t status) {
  Result_t result{};
  if (status == kStatusOk) {
    CopyText(result.text, "ok");
  } else {
    result.code = status;
    CopyText(result.text, "unknow error");
  }
  return result;
}

}  // namespace talvik
