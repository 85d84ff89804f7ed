#include "select.h"

#include <glog/logging.h>
#include <poll.h>

#include <algorithm>
#include <utility>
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
  const bool waited = waited_;
  waited_ = false;
  if (sockets_.empty()) return 0;
  // Callbacks may add or remove sockets; walk a copy.
  std::vector<std::pair<int, Socket*>> polled;
  std::vector<pollfd> fds;
  if (waited) {
    // What the wait just saw is what a poll would see now, but for what arrived since, which
    // the next wait sees at once.
    for (size_t i = 0; i < waiting_.size(); ++i) {
      if (waiting_sockets_[i] == nullptr) continue;
      polled.emplace_back(waiting_[i].fd, waiting_sockets_[i]);
      fds.push_back(waiting_[i]);
    }
  } else {
    polled.assign(sockets_.begin(), sockets_.end());
    fds.reserve(polled.size());
    for (const auto& [fd, socket] : polled) fds.push_back({fd, EventsOf(*socket), 0});
    if (::poll(fds.data(), fds.size(), 0) < 0) return -1;
  }
  if (std::none_of(fds.begin(), fds.end(), [](const pollfd& p) { return p.revents != 0; })) return 0;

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
  PrepareWait(wake_fd);
  WaitPrepared(timeout_ms);
}

void Select::PrepareWait(int wake_fd) {
  waiting_.clear();
  waiting_sockets_.clear();
  for (const auto& [fd, socket] : sockets_) {
    waiting_.push_back({fd, EventsOf(*socket), 0});
    waiting_sockets_.push_back(socket);
  }
  if (wake_fd >= 0) {
    waiting_.push_back({wake_fd, POLLIN, 0});
    waiting_sockets_.push_back(nullptr);
  }
  waited_ = false;
}

void Select::WaitPrepared(int timeout_ms) { waited_ = ::poll(waiting_.data(), waiting_.size(), timeout_ms) >= 0; }

bool Select::WakeSeen() const {
  return waited_ && !waiting_.empty() && waiting_sockets_.back() == nullptr && (waiting_.back().revents & POLLIN);
}

}  // namespace vywire
