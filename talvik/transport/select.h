// The poller a worker group runs over its sockets once per loop turn. Not locked: only the
// group's worker thread uses it.
#pragma once

#include <cstddef>
#include <map>

namespace vywire {

class Socket;

class Select {
 public:
  static constexpr size_t kMaxSockets = 64;

  // -1 for descriptor -1 or a full poller; a descriptor already held keeps its first socket.
  int AddSocket(int descriptor, Socket* socket);
  // -1 for descriptor -1; a descriptor not held changes nothing.
  int RemoveSocket(int descriptor);
  // One poll without waiting: readable sockets get OnRead, writable ones with queued output
  // OnWrite, failed ones OnException, in that order and in ascending descriptor order.
  // Returns the number of read and exception events handled, 0 when none, -1 on a poll error.
  int Poll();
  // Waits at most timeout_ms for a socket event or for wake_fd (-1: none) to become
  // readable; handles nothing, so the next Poll finds what is ready.
  void Wait(int wake_fd, int timeout_ms);

  size_t size() const { return sockets_.size(); }
  bool Holds(int descriptor) const { return sockets_.count(descriptor) != 0; }

 private:
  std::map<int, Socket*> sockets_;
};

}  // namespace vywire
