// The poller a worker group runs over its sockets once per loop turn. Not locked: it is used
// under its group's registry lock (the group's loop, or a thread sending for an idle group),
// and only the loop waits on it.
#pragma once

#include <poll.h>

#include <cstddef>
#include <map>
#include <vector>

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
  // Right after a wait, what the wait saw stands for the poll (one system call fewer a turn).
  int Poll();
  // Waits at most timeout_ms for a socket event or for wake_fd (-1: none) to become
  // readable; handles nothing, so the next Poll finds what is ready.
  void Wait(int wake_fd, int timeout_ms);
  // The same in two steps: what to wait for is taken from the sockets (under the group's lock),
  // then the wait (after letting the lock go) touches no socket.
  void PrepareWait(int wake_fd);
  void WaitPrepared(int timeout_ms);
  // Whether the last wait saw its wake_fd readable.
  bool WakeSeen() const;

  size_t size() const { return sockets_.size(); }
  bool Holds(int descriptor) const { return sockets_.count(descriptor) != 0; }

 private:
  std::map<int, Socket*> sockets_;
  std::vector<pollfd> waiting_;
  std::vector<Socket*> waiting_sockets_;  // beside waiting_: null for the wake descriptor
  bool waited_ = false;                   // waiting_ holds what the last wait saw
};

}  // namespace vywire
