// One TCP connection with an input and an output buffer. The connect waits a bounded time;
// afterwards the socket is non-blocking, so no read or write ever holds up its thread. Every
// member runs under the registry lock of the group that owns the socket (see AgentBase).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "io_buffer.h"

struct addrinfo;

namespace vywire {

class Socket {
 public:
  Socket();
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  virtual ~Socket();

  // Called by the poller when the socket is readable (or the peer hung up).
  virtual void OnRead() = 0;
  // Called by the poller when the socket is writable: writes the queued output.
  virtual int OnWrite();
  // Called by the poller on a socket error.
  virtual void OnException();
  // Closes the descriptor (if open) and keeps code and text as the last error.
  virtual void Close(int code, const std::string& text);
  // Resolves host and connects to the first address that accepts within the connect
  // time-out. Returns (descriptor, 0), or (-1, resolver error) or (-1, -1).
  virtual std::pair<int, int> Connect(const std::string& host, int port);

  // Writes data behind any queued output; what the kernel does not take now is queued.
  // Returns len (0 for none), or -1 after closing on a socket error.
  int Send(const uint8_t* data, int len);
  // Reads at most size bytes. 0 when nothing is there now, and after closing on the
  // peer's close (code 0, "recv 0 byte") or a socket error.
  int Recv(uint8_t* buffer, int size);

  int descriptor() const { return fd_; }
  bool HasPendingOutput() const { return output_.pending() > 0; }
  size_t pending_output() const { return output_.pending(); }
  int last_error() const { return last_error_; }
  const std::string& last_error_text() const { return last_error_text_; }
  const std::string& host() const { return host_; }
  int port() const { return port_; }
  void set_connect_timeout_ms(uint32_t ms) { connect_timeout_ms_ = ms; }

 protected:
  int fd_ = -1;
  uint32_t last_receive_tick_;
  IoBuffer output_;
  IoBuffer input_;
  int last_error_ = 0;
  std::string last_error_text_;
  std::string host_;
  int port_ = 0;

 private:
  // Connects one resolved address; the descriptor is non-blocking afterwards.
  int ConnectOne(const ::addrinfo& address);
  // One send call over bytes; -1 with errno set on an error.
  long WriteSome(const uint8_t* data, size_t len);

  uint32_t connect_timeout_ms_ = 5000;
};

}  // namespace vywire
