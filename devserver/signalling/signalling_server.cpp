/*
 * Runs a loopback server on one thread, which polls the sockets, decodes frames and passes
 * requests to the handlers in the command table. Connections and their sessions belong to that
 * thread and have no lock; other threads reach them through RunOnServer, which queues a command
 * and waits for it. The frame log, the counters and the Swallow and FailWith settings are shared
 * under lock_, and changed_ wakes whoever waits on them. A frame passes from ReadFrom through
 * Dispatch to Handle, and a closing connection leaves through DropConnection.
 */
#include "signalling/signalling_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "peer/loopback_socket.h"

namespace devserver {
namespace {

// A client that stops reading cannot hold the server for longer than this per write.
constexpr timeval kWriteLimit{1, 0};

}  // namespace

SignallingServer::SignallingServer(std::string name, UserDirectory& directory)
    : name_(std::move(name)), directory_(directory) {}

// The derived part is gone by now, so a class that overrides OnSessionClosed has to call Stop in
// its own destructor; this call then returns at once.
SignallingServer::~SignallingServer() { Stop(); }

std::string SignallingServer::address() const { return std::string(kHost) + "_" + std::to_string(port_); }

int SignallingServer::Start(int port) {
  // A second call keeps the running server and returns its port, whatever port is asked for.
  if (thread_.joinable()) return port_;
  listen_fd_ = OpenLoopbackListener(port);
  port_ = LocalPort(listen_fd_);
  started_ = true;
  thread_ = std::thread([this] {
    loop_thread_ = std::this_thread::get_id();
    Loop();
  });
  return port_;
}

void SignallingServer::Stop() {
  if (!thread_.joinable()) return;
  // Goes through the queue because the loop may be asleep in a poll without a timeout, and a
  // command wakes it.
  RunOnServer([this] { stopping_ = true; });
  thread_.join();
  started_ = false;
  while (!connections_.empty()) DropConnection(connections_.back().fd);
  ::close(listen_fd_);
  listen_fd_ = -1;
}

// A swallowed command is still logged and counted as handled, but gets no answer, not even a
// status set with FailWith.
void SignallingServer::Swallow(uint16_t cmd, bool swallow) {
  std::lock_guard<std::mutex> lock(lock_);
  if (swallow) {
    swallowed_.insert(cmd);
  } else {
    swallowed_.erase(cmd);
  }
}

void SignallingServer::FailWith(uint16_t cmd, uint16_t status) {
  std::lock_guard<std::mutex> lock(lock_);
  if (status == 0) {
    failing_.erase(cmd);
  } else {
    failing_[cmd] = status;
  }
}

void SignallingServer::DropConnections() {
  RunOnServer([this] {
    while (!connections_.empty()) DropConnection(connections_.back().fd);
  });
}

uint32_t SignallingServer::Push(uint64_t user_id, uint16_t cmd, const std::string& body, uint8_t mode) {
  uint32_t cseq = 0;
  RunOnServer([&] { cseq = PushOnServer(user_id, cmd, body, mode); });
  return cseq;
}

std::vector<ReceivedFrame> SignallingServer::frames() {
  std::lock_guard<std::mutex> lock(lock_);
  return frames_;
}

bool SignallingServer::WaitFor(const std::function<bool(const ReceivedFrame&)>& match, size_t count,
                               std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(lock_);
  return changed_.wait_for(lock, limit, [&] {
    // Frames past handled_ are logged but not yet finished: with 5 logged and 4 handled, only the
    // first 4 are counted. The predicate runs under lock_, so it must not call methods that take
    // that lock.
    const auto handled = frames_.begin() + static_cast<std::ptrdiff_t>(handled_);
    return static_cast<size_t>(std::count_if(frames_.begin(), handled, match)) >= count;
  });
}

size_t SignallingServer::open_connections() {
  std::lock_guard<std::mutex> lock(lock_);
  return open_;
}

bool SignallingServer::WaitForOpenConnections(size_t count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(lock_);
  return changed_.wait_for(lock, limit, [&] { return open_ == count; });
}

size_t SignallingServer::connections_accepted() {
  std::lock_guard<std::mutex> lock(lock_);
  return accepted_;
}

std::vector<std::string> SignallingServer::codec_errors() {
  std::lock_guard<std::mutex> lock(lock_);
  return codec_errors_;
}

void SignallingServer::RunOnServer(const std::function<void()>& command) {
  // Before the start there is no thread, and on its own thread the server would wait for itself.
  if (!started_ || std::this_thread::get_id() == loop_thread_.load()) {
    command();
    return;
  }
  commands_queued_.RunAndWait(command);
}

void SignallingServer::Loop() {
  while (!stopping_) {
    // Rebuilt each round because connections come and go: entry 0 is the wake descriptor, 1 the
    // listener, the rest clients.
    std::vector<pollfd> fds;
    fds.push_back({commands_queued_.wake_fd(), POLLIN, 0});
    fds.push_back({listen_fd_, POLLIN, 0});
    for (const Connection& c : connections_) fds.push_back({c.fd, POLLIN, 0});
    ::poll(fds.data(), fds.size(), -1);

    commands_queued_.RunQueued();
    if (stopping_) break;

    if (fds[1].revents & POLLIN) AcceptOne();
    // Reading may drop connections: walk the polled descriptors, not positions.
    for (size_t i = 2; i < fds.size(); ++i) {
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) ReadFrom(fds[i].fd);
    }
  }
}

void SignallingServer::AcceptOne() {
  const int fd = AcceptClient(listen_fd_);
  if (fd < 0) return;
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &kWriteLimit, sizeof kWriteLimit);
  Connection connection{fd, Session{}, WireFrameReader()};
  // Descriptors are reused after a close; a session id of its own keeps Write from reaching a
  // later client with the same descriptor.
  connection.session.id = next_session_id_++;
  connections_.push_back(std::move(connection));
  {
    std::lock_guard<std::mutex> lock(lock_);
    ++accepted_;
    ++open_;
  }
  changed_.notify_all();
}

SignallingServer::Connection* SignallingServer::FindConnection(int fd) {
  const auto it =
      std::find_if(connections_.begin(), connections_.end(), [fd](const Connection& c) { return c.fd == fd; });
  return it == connections_.end() ? nullptr : &*it;
}

void SignallingServer::ReadFrom(int fd) {
  Connection* connection = FindConnection(fd);
  if (!connection) return;
  char buffer[64 * 1024];
  // Must not block: when a command closes a polled descriptor and AcceptOne gets the same number
  // back, the new client may have sent nothing yet. EAGAIN then leaves it open.
  const long got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (got <= 0) {
    DropConnection(fd);
    return;
  }
  // One read may bring part of a frame or several frames, hence the loop over Next.
  connection->reader.Feed(buffer, static_cast<size_t>(got));
  // Handlers write, but never add or drop connections: the reference stays valid.
  while (auto frame = connection->reader.Next()) Dispatch(*connection, *frame);
  if (connection->reader.broken()) {
    {
      std::lock_guard<std::mutex> lock(lock_);
      codec_errors_.push_back(name_ + ": " + connection->reader.error());
    }
    DropConnection(fd);
  }
}

void SignallingServer::Dispatch(Connection& connection, const WireFrame& frame) {
  bool swallowed;
  uint16_t failure = 0;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // The user id is logged as it was before the handler runs, so a first sign-in does not show
    // the user it signs in.
    frames_.push_back(ReceivedFrame{connection.session.id, connection.session.user_id, frame});
    swallowed = swallowed_.count(frame.cmd) != 0;
    const auto failing = failing_.find(frame.cmd);
    if (failing != failing_.end()) failure = failing->second;
  }
  // Answers from the client are logged for waiters but never reach a handler.
  if (frame.mode != kModeAnswer && !swallowed) Handle(connection, frame, failure);
  // Only now do waiters see the frame: what its handler changed (a subscription, a session) is
  // in place when a test that waited for it looks.
  {
    std::lock_guard<std::mutex> lock(lock_);
    handled_ = frames_.size();
  }
  changed_.notify_all();
}

// A forced failure comes before the other checks: after FailWith(9, 500), command 9 is answered
// with 500 even if it has no handler or the client is not signed in.
void SignallingServer::Handle(Connection& connection, const WireFrame& frame, uint16_t failure) {
  Exchange exchange(*this, connection.session, frame);
  const CommandTable::Entry* entry = commands_.Find(frame.cmd);
  if (failure != 0) {
    exchange.AnswerStatus(failure);
  } else if (!entry) {
    exchange.AnswerStatus(kStatusNotFound);
  } else if (entry->access == Access::kSignedIn && connection.session.user_id == 0) {
    exchange.AnswerStatus(kStatusUnauthorized);
  } else {
    entry->handler(exchange);
  }
}

void SignallingServer::Write(int session_id, const WireFrame& frame) {
  const auto it = std::find_if(connections_.begin(), connections_.end(),
                               [session_id](const Connection& c) { return c.session.id == session_id; });
  if (it == connections_.end()) return;
  const std::string bytes = EncodeWireFrame(frame);
  SendAll(it->fd, bytes.data(), bytes.size());
}

// The user's connections all get the same cseq, and a number is spent even when there are none.
// With 5 next, a user on two connections is sent 5 twice and 5 is returned; for an absent user the
// result is 0, and the next push takes 6.
uint32_t SignallingServer::PushOnServer(uint64_t user_id, uint16_t cmd, const std::string& body, uint8_t mode) {
  WireFrame frame;
  frame.mode = mode;
  frame.cmd = cmd;
  frame.cseq = next_push_cseq_++;
  frame.body = body;
  bool written = false;
  for (const Connection& c : connections_) {
    if (c.session.user_id != user_id) continue;
    Write(c.session.id, frame);
    written = true;
  }
  return written ? frame.cseq : 0;
}

bool SignallingServer::HasConnection(uint64_t user_id) const {
  return std::any_of(connections_.begin(), connections_.end(),
                     [user_id](const Connection& c) { return c.session.user_id == user_id; });
}

void SignallingServer::DropConnection(int fd) {
  const auto it =
      std::find_if(connections_.begin(), connections_.end(), [fd](const Connection& c) { return c.fd == fd; });
  if (it == connections_.end()) return;
  ::close(fd);
  // Copied because the erase destroys the original, and the erase comes first so that
  // HasConnection, called from OnSessionClosed, sees only the remaining connections.
  const Session session = it->session;
  connections_.erase(it);
  // Before the count moves: whoever waits for it sees the session's traces gone.
  OnSessionClosed(session);
  {
    std::lock_guard<std::mutex> lock(lock_);
    --open_;
  }
  changed_.notify_all();
}

}  // namespace devserver
