/*
 * Implements the process-wide FrameSender by passing each frame's bytes and numbers unchanged to
 * one of three vywire functions, chosen by route, and returning the sequence number that function
 * gives.
 */
#include "common/frame_sender.h"

#include "transport/send.h"

namespace talvik {

namespace {

class TransportSender final : public FrameSender {
 public:
  uint32_t Send(FrameRoute route, uint16_t cmd_id, const std::string& body, uint8_t mode, uint32_t cseq) override {
    const auto length = static_cast<uint32_t>(body.size());
    switch (route) {
      case FrameRoute::kLogin: return vywire::SendLogin(cmd_id, body.data(), length, mode, cseq);
      case FrameRoute::kLogout: return vywire::SendLogout(cmd_id, body.data(), length, mode, cseq);
      // Leaves the switch for the shared return below, which also covers a value outside the
      // enumerators.
      case FrameRoute::kRequest: break;
    }
    return vywire::SendRequest(cmd_id, body.data(), length, mode, cseq);
  }
};

}  // namespace

FrameSender& TransportFrameSender() {
  // Built on the first call; C++ makes that initialization thread-safe.
  static TransportSender sender;
  return sender;
}

}  // namespace talvik
