// The sink of the transport: the event agent turns every event and received frame into one
// call here. All calls come on the event agent's worker thread, one at a time.
#pragma once

#include <cstdint>

#include "packet.h"

namespace vywire {

// Codes of OnConnectionEvent.
constexpr int32_t kEventConnected = 0;
constexpr int32_t kEventConnectFailed = -1;
constexpr int32_t kEventClosed = -2;
constexpr int32_t kEventKicked = -3;

class IMessageHandler {
 public:
  // text: the agent's name (for a kick: the address of the login that took over); detail:
  // "host:port\n" of the connection (for a kick: empty).
  virtual void OnConnectionEvent(int32_t code, const char* text, const char* detail) = 0;
  // A received frame: an answer or a frame the server sent on its own.
  virtual void OnPacket(const Packet& packet) = 0;
  // The request that got no answer in time.
  virtual void OnPacketTimeOut(const Packet& request) = 0;
  // The request that could not be written.
  virtual void OnPacketSendFailed(const Packet& request) = 0;

 protected:
  // Not deleted through this interface: the library's start owns the handler.
  ~IMessageHandler() = default;
};

}  // namespace vywire
