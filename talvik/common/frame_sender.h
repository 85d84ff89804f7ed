// The one way frames leave the request layers and the dispatchers. Production code sends through
// the transport's worker threads; tests put a recorder in its place.
#pragma once

#include <cstdint>
#include <string>

namespace talvik {

// How the transport takes a frame: written to the server, or handed to the terminal access agent
// as sign-in data or as a sign-out order.
enum class FrameRoute { kRequest, kLogin, kLogout };

// Frame modes.
constexpr uint8_t kModeRequest = 1;
constexpr uint8_t kModeAnswer = 2;
constexpr uint8_t kModeOneWay = 9;  // a request or notice that awaits no answer

// The frame status of success.
constexpr uint16_t kStatusOk = 200;

class FrameSender {
 public:
  // Returns the frame's sequence number: a fresh one for a request, the given one for an answer.
  // May be called on any thread; returns without waiting for the network.
  virtual uint32_t Send(FrameRoute route, uint16_t cmd_id, const std::string& body, uint8_t mode, uint32_t cseq) = 0;

 protected:
  ~FrameSender() = default;
};

// The process-wide sender over the transport.
FrameSender& TransportFrameSender();

}  // namespace talvik
