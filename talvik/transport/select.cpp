#include "select.h"

#include <glog/logging.h>
#include <poll.h>

#include <vector>

#include "socket.h"

namespace vywire {
namespace {

short EventsOf(const Socket& socket) { return static_cast<short>(POLLIN | (socket.HasPendingOutput() ? POLLOUT : 0)); }

}  // namespace

int Select::AddSocket(int descriptor, Socket* socket) {
  LOG(INFO) << "vywire::Select::AddSocket"
            << " fd:" << descriptor;
  if (descriptor == -1 || sockets_.size() >= kMaxSockets) return -1;
  sockets_.emplace(descriptor, socket);
  return 0;
}

int Select::RemoveSocket(int descriptor) {
  LOG(INFO) << "vywire::Select::RemoveSocket"
            << " fd:" << descriptor;
  if (descriptor == -1) return -1;
  sockets_.erase(descriptor);
  return 0;
}

int Select::Poll() {
  if (sockets_.empty()) return 0;
  // Callbacks may add or remove sockets; walk a copy.
  const std::map<int, Socket*> polled = sockets_;
  std::vector<pollfd> fds;
  fds.reserve(polled.size());
  for (const auto& [fd, socket] : polled) fds.push_back({fd, EventsOf(*socket), 0});
  const int ready = ::poll(fds.data(), fds.size(), 0);
  if (ready < 0) return -1;
  if (ready == 0) return 0;

  // A callback may close a socket (and open another on the same number): a later pass
  // only reaches sockets that still hold the descriptor that was polled.
  auto still_open = [this](const pollfd& p, Socket* socket) {
    const auto it = sockets_.find(p.fd);
    return it != sockets_.end() && it->second == socket && socket->descriptor() == p.fd;
  };
  int handled = 0;
  size_t i = 0;
  for (const auto& [fd, socket] : polled) {
    const pollfd& p = fds[i++];
    if ((p.revents & (POLLIN | POLLHUP)) && still_open(p, socket)) {
      socket->OnRead();
      ++handled;
    }
  }
  i = 0;
  for (const auto& [fd, socket] : polled) {
    const pollfd& p = fds[i++];
    if ((p.revents & POLLOUT) && still_open(p, socket)) socket->OnWrite();
  }
  i = 0;
  for (const auto& [fd, socket] : polled) {
    const pollfd& p = fds[i++];
    if ((p.revents & (POLLERR | POLLNVAL)) && still_open(p, socket)) {
      socket->OnException();
      ++handled;
    }
  }
  return handled;
}

void Select::Wait(int wake_fd, int timeout_ms) {
  std::vector<pollfd> fds;
  fds.reserve(sockets_.size() + 1);
  for (const auto& [fd, socket] : sockets_) fds.push_back({fd, EventsOf(*socket), 0});
  if (wake_fd >= 0) fds.push_back({wake_fd, POLLIN, 0});
  ::poll(fds.data(), fds.size(), timeout_ms);
}

}  // namespace vywire
