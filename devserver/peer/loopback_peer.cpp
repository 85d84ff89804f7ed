#include "peer/loopback_peer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "peer/loopback_socket.h"

namespace devserver {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

LoopbackPeer::LoopbackPeer() {
  // Bound again by number: a port the kernel chose itself would be given up when the
  // listener is shut down (see Refuse).
  const int probe = OpenLoopbackListener(0);
  port_ = LocalPort(probe);
  ::close(probe);
  listen_fd_ = OpenLoopbackListener(port_);
  thread_ = std::thread([this] { Loop(); });
}

LoopbackPeer::~LoopbackPeer() {
  // Set by a command so that stopping_ is only touched on the peer's thread and needs no lock;
  // Loop tests it right after RunQueued.
  RunOnPeer([this] { stopping_ = true; });
  thread_.join();
  // With the thread joined, its state may be used here. Going down from the last index keeps the
  // remaining ones valid while entries are erased.
  for (size_t i = connections_.size(); i-- > 0;) DropConnection(i, false);
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

std::string LoopbackPeer::address() const { return "127.0.0.1_" + std::to_string(port_); }

void LoopbackPeer::SetReply(uint16_t cmd, Reply reply, std::chrono::milliseconds delay, std::string body,
                            uint16_t status) {
  std::lock_guard<std::mutex> lock(lock_);
  // Replaces the whole policy, so arguments left out return to their defaults. Answers already in
  // delayed_ were encoded under the earlier policy and keep it.
  policies_[cmd] = Policy{reply, delay, std::move(body), status};
}

void LoopbackPeer::SetSplitWrites(bool split) {
  std::lock_guard<std::mutex> lock(lock_);
  split_writes_ = split;
}

void LoopbackPeer::PauseReading(bool paused) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    paused_ = paused;
  }
  // Ends a poll that was set up with the old flag, so Loop builds its descriptor list anew without
  // waiting out the timeout.
  commands_.Wake();
}

// Counts frames since construction, not since the last call: after three frames, waiting for one
// more takes a count of 4. Frames that came earlier satisfy it at once, and false means the limit
// passed first.
bool LoopbackPeer::WaitForFrames(size_t count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(lock_);
  return changed_.wait_for(lock, limit, [&] { return frames_.size() >= count; });
}

bool LoopbackPeer::WaitForConnections(size_t count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(lock_);
  return changed_.wait_for(lock, limit, [&] { return accepted_ >= count; });
}

std::vector<LoopbackPeer::Received> LoopbackPeer::frames() {
  std::lock_guard<std::mutex> lock(lock_);
  return frames_;
}

size_t LoopbackPeer::connections_accepted() {
  std::lock_guard<std::mutex> lock(lock_);
  return accepted_;
}

size_t LoopbackPeer::open_connections() {
  std::lock_guard<std::mutex> lock(lock_);
  return open_;
}

std::vector<std::string> LoopbackPeer::codec_errors() {
  std::lock_guard<std::mutex> lock(lock_);
  return codec_errors_;
}

void LoopbackPeer::Send(const WireFrame& frame) {
  const std::string bytes = EncodeWireFrame(frame);
  RunOnPeer([this, bytes] { WriteNewest(bytes); });
}

// Goes out whatever the command's policy says, so a request recorded under kSwallow can still be
// answered by hand.
void LoopbackPeer::Answer(const WireFrame& request, std::string body, uint16_t status) {
  WireFrame answer;
  answer.mode = 2;
  answer.cmd = request.cmd;
  answer.client_kind = request.client_kind;
  answer.status = status;
  answer.cseq = request.cseq;
  answer.body = std::move(body);
  Send(answer);
}

void LoopbackPeer::SendRaw(const std::string& bytes) {
  RunOnPeer([this, bytes] { WriteNewest(bytes); });
}

void LoopbackPeer::CloseConnections() {
  RunOnPeer([this] {
    for (size_t i = connections_.size(); i-- > 0;) DropConnection(i, false);
  });
}

void LoopbackPeer::ResetConnections() {
  RunOnPeer([this] {
    for (size_t i = connections_.size(); i-- > 0;) DropConnection(i, true);
  });
}

// The listener is shut down rather than closed: it keeps the port bound, so no other
// program can take the port while connects to it are refused, and it can listen again.
void LoopbackPeer::Refuse() {
  RunOnPeer([this] {
    if (!listening_) return;
    ::shutdown(listen_fd_, SHUT_RDWR);
    // Makes Loop pass -1 to poll in the listener's place; a shut-down listener would otherwise
    // keep reporting POLLHUP and poll would never sleep.
    listening_ = false;
  });
}

void LoopbackPeer::AcceptAgain() {
  RunOnPeer([this] {
    if (listening_) return;
    if (::listen(listen_fd_, 16) != 0) throw std::runtime_error("peer: cannot listen again");
    listening_ = true;
  });
}

// Must not be called on the peer's own thread, which would then wait for a command that only it
// can run.
void LoopbackPeer::RunOnPeer(std::function<void()> command) { commands_.RunAndWait(std::move(command)); }

void LoopbackPeer::Loop() {
  while (!stopping_) {
    bool paused;
    {
      std::lock_guard<std::mutex> lock(lock_);
      paused = paused_;
    }
    std::vector<pollfd> fds;
    fds.push_back({commands_.wake_fd(), POLLIN, 0});
    fds.push_back({listening_ ? listen_fd_ : -1, POLLIN, 0});  // poll skips -1
    for (const Connection& c : connections_) {
      fds.push_back({c.fd, static_cast<short>(paused ? 0 : POLLIN), 0});
    }
    int timeout = 100;
    const auto now = Clock::now();
    for (const Delayed& d : delayed_) {
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(d.due - now);
      // The cast drops fractions, so one is added to avoid waking early: 4.6 ms left gives 5. An
      // overdue answer gives 0, and the upper bound keeps the shortest wait found so far.
      timeout = std::clamp(static_cast<int>(wait.count()) + 1, 0, timeout);
    }
    ::poll(fds.data(), fds.size(), timeout);

    // Commands may close connections or the listener, so the steps below check again what is still
    // open before using the poll results.
    commands_.RunQueued();
    if (stopping_) break;

    if (listening_ && fds[1].fd == listen_fd_ && (fds[1].revents & POLLIN)) AcceptOne();
    // Reading may drop connections: walk the polled descriptors, not positions.
    for (size_t i = 2; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const auto it = std::find_if(connections_.begin(), connections_.end(),
                                   [&](const Connection& c) { return c.fd == fds[i].fd; });
      if (it != connections_.end()) ReadFrom(*it);
    }
    const auto due_now = Clock::now();
    std::vector<Delayed> due;
    // Waiting answers move to the front and due ones to the back, where they are cut off in one
    // piece before any is written.
    auto split = std::partition(delayed_.begin(), delayed_.end(), [&](const Delayed& d) { return d.due > due_now; });
    due.assign(split, delayed_.end());
    delayed_.erase(split, delayed_.end());
    for (const Delayed& d : due) WriteNewest(d.bytes);
  }
}

void LoopbackPeer::AcceptOne() {
  const int fd = AcceptClient(listen_fd_);
  if (fd < 0) return;
  connections_.push_back(Connection{fd, next_connection_id_++, WireFrameReader()});
  {
    std::lock_guard<std::mutex> lock(lock_);
    ++accepted_;
    ++open_;
  }
  changed_.notify_all();
}

void LoopbackPeer::ReadFrom(Connection& connection) {
  char buffer[64 * 1024];
  // Without MSG_DONTWAIT, a wakeup with nothing to read would block the thread that serves
  // everything else.
  const long got = ::recv(connection.fd, buffer, sizeof buffer, MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
  const size_t index = static_cast<size_t>(&connection - connections_.data());
  // Zero is the client's orderly close and a negative result a failure such as a reset; both end
  // the connection.
  if (got <= 0) {
    DropConnection(index, false);
    return;
  }
  connection.reader.Feed(buffer, static_cast<size_t>(got));
  const int id = connection.id;
  while (auto frame = connection.reader.Next()) OnFrame(*frame, id);
  if (connection.reader.broken()) {
    {
      // Copied before the drop, which destroys the reader holding the text. Complete frames ahead
      // of the bad header have already gone to OnFrame.
      std::lock_guard<std::mutex> lock(lock_);
      codec_errors_.push_back(connection.reader.error());
    }
    DropConnection(index, false);
  }
}

void LoopbackPeer::OnFrame(const WireFrame& frame, int connection_id) {
  // Stays at its defaults, an immediate 200, for a command without an entry. It is copied out
  // because WriteAll takes lock_ itself and would deadlock if it were still held.
  Policy policy;
  {
    std::lock_guard<std::mutex> lock(lock_);
    frames_.push_back(Received{connection_id, frame});
    const auto it = policies_.find(frame.cmd);
    if (it != policies_.end()) policy = it->second;
  }
  // Waiters are woken before the answer is written, so a return from WaitForFrames does not mean
  // the client has been answered.
  changed_.notify_all();
  if (frame.mode != 1 || policy.reply == Reply::kSwallow) return;
  WireFrame answer;
  answer.mode = 2;
  answer.cmd = frame.cmd;
  answer.client_kind = frame.client_kind;
  answer.status = policy.status;
  answer.cseq = frame.cseq;
  answer.body = policy.body;
  if (policy.reply == Reply::kDelay) {
    delayed_.push_back(Delayed{Clock::now() + policy.delay, EncodeWireFrame(answer)});
    return;
  }
  const auto it = std::find_if(connections_.begin(), connections_.end(),
                               [&](const Connection& c) { return c.id == connection_id; });
  if (it != connections_.end()) WriteAll(it->fd, EncodeWireFrame(answer));
}

void LoopbackPeer::WriteNewest(const std::string& bytes) {
  // AcceptOne appends and erasing keeps the order, so the last entry is the newest. With no
  // connection open the bytes are dropped.
  if (!connections_.empty()) WriteAll(connections_.back().fd, bytes);
}

void LoopbackPeer::WriteAll(int fd, const std::string& bytes) {
  bool split;
  {
    std::lock_guard<std::mutex> lock(lock_);
    split = split_writes_;
  }
  if (!split) {
    SendAll(fd, bytes.data(), bytes.size());
    return;
  }
  // A 100-byte frame takes 100 sends and 99 pauses, at least 99 ms in which the peer's thread does
  // nothing else.
  for (size_t at = 0; at < bytes.size(); ++at) {
    if (!SendAll(fd, bytes.data() + at, 1)) return;
    if (at + 1 < bytes.size()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void LoopbackPeer::DropConnection(size_t index, bool reset) {
  const int fd = connections_[index].fd;
  if (reset) {
    // Lingering for zero seconds makes close discard unsent data and send RST instead of the usual
    // FIN.
    const linger abort_on_close{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
  }
  ::close(fd);
  connections_.erase(connections_.begin() + static_cast<long>(index));
  {
    std::lock_guard<std::mutex> lock(lock_);
    --open_;
  }
  changed_.notify_all();
}

}  // namespace devserver
