// A connection of the client to a relay: TCP, or a session of the in-process hub. Frames come
// in on the link's receive thread.
#pragma once

#include <memory>
#include <string>

#include "wire_protocol.h"

namespace wiremod {

class LinkSink {
 public:
  virtual ~LinkSink() = default;
  // Receive thread: one whole frame from the relay.
  virtual void OnFrame(const Frame& frame) = 0;
  // Receive thread: the connection broke (not called after Shutdown began).
  virtual void OnLinkLost() = 0;
};

class Link {
 public:
  virtual ~Link() = default;
  // Any thread: sends one encoded frame whole; false when the connection is gone.
  virtual bool Send(const std::string& frame) = 0;
  // Any thread: closes the connection; once it returns the sink is not called any more
  // (called on the receive thread itself, the current call is the last).
  virtual void Shutdown() = 0;
  virtual bool OnReceiveThread() const = 0;
};

// Connects to a relay at a numeric IPv4 address within 3 s; nullptr (with a reason) when not.
std::shared_ptr<Link> ConnectTcp(const std::string& ip, int port, LinkSink* sink, std::string* error);

}  // namespace wiremod
