#include "signalling/signalling_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <future>
#include <memory>
#include <stdexcept>

namespace devserver {
namespace {

int OpenListener(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("cannot open a socket");
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
  }
  return fd;
}

int LocalPort(int fd) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

// A client that stops reading cannot hold the server for longer than this per write.
constexpr timeval kWriteLimit{1, 0};

}  // namespace

SignallingServer::SignallingServer(std::string name, UserDirectory& directory)
    : name_(std::move(name)), directory_(directory) {}

SignallingServer::~SignallingServer() { Stop(); }

std::string SignallingServer::address() const { return std::string(kHost) + "_" + std::to_string(port_); }

int SignallingServer::Start(int port) {
  if (thread_.joinable()) return port_;
  listen_fd_ = OpenListener(port);
  if (pipe2(wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(listen_fd_);
    listen_fd_ = -1;
    throw std::runtime_error("cannot open a pipe");
  }
  port_ = LocalPort(listen_fd_);
  thread_ = std::thread([this] { Loop(); });
  return port_;
}

void SignallingServer::Stop() {
  if (!thread_.joinable()) return;
  RunOnServer([this] { stopping_ = true; });
  thread_.join();
  while (!connections_.empty()) DropConnection(connections_.back().fd);
  ::close(listen_fd_);
  ::close(wake_pipe_[0]);
  ::close(wake_pipe_[1]);
  listen_fd_ = -1;
}

void SignallingServer::Swallow(uint16_t cmd, bool swallow) {
  std::lock_guard<std::mutex> lock(lock_);
  if (swallow) {
    swallowed_.insert(cmd);
  } else {
    swallowed_.erase(cmd);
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
    return static_cast<size_t>(std::count_if(frames_.begin(), frames_.end(), match)) >= count;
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
  if (!thread_.joinable() || std::this_thread::get_id() == thread_.get_id()) {
    command();
    return;
  }
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  {
    std::lock_guard<std::mutex> lock(lock_);
    commands_queued_.push_back([&command, done] {
      command();
      done->set_value();
    });
  }
  Wake();
  finished.get();
}

void SignallingServer::Wake() {
  const char byte = 1;
  if (::write(wake_pipe_[1], &byte, 1) < 0) {
    // EAGAIN: the pipe is full, so the server wakes anyway.
  }
}

void SignallingServer::Loop() {
  while (!stopping_) {
    std::vector<pollfd> fds;
    fds.push_back({wake_pipe_[0], POLLIN, 0});
    fds.push_back({listen_fd_, POLLIN, 0});
    for (const Connection& c : connections_) fds.push_back({c.fd, POLLIN, 0});
    ::poll(fds.data(), fds.size(), -1);

    char drain[64];
    while (::read(wake_pipe_[0], drain, sizeof drain) > 0) {
    }
    std::vector<std::function<void()>> commands;
    {
      std::lock_guard<std::mutex> lock(lock_);
      commands.swap(commands_queued_);
    }
    for (auto& command : commands) command();
    if (stopping_) break;

    if (fds[1].revents & POLLIN) AcceptOne();
    // Reading may drop connections: walk the polled descriptors, not positions.
    for (size_t i = 2; i < fds.size(); ++i) {
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) ReadFrom(fds[i].fd);
    }
  }
}

void SignallingServer::AcceptOne() {
  const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &kWriteLimit, sizeof kWriteLimit);
  Connection connection{fd, Session{}, WireFrameReader()};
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
  const auto it = std::find_if(connections_.begin(), connections_.end(),
                               [fd](const Connection& c) { return c.fd == fd; });
  return it == connections_.end() ? nullptr : &*it;
}

void SignallingServer::ReadFrom(int fd) {
  Connection* connection = FindConnection(fd);
  if (!connection) return;
  char buffer[64 * 1024];
  const long got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (got <= 0) {
    DropConnection(fd);
    return;
  }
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
  {
    std::lock_guard<std::mutex> lock(lock_);
    frames_.push_back(ReceivedFrame{connection.session.id, connection.session.user_id, frame});
    swallowed = swallowed_.count(frame.cmd) != 0;
  }
  changed_.notify_all();
  if (frame.mode == kModeAnswer || swallowed) return;

  Exchange exchange(*this, connection.session, frame);
  const CommandTable::Entry* entry = commands_.Find(frame.cmd);
  if (!entry) {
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
  for (size_t at = 0; at < bytes.size();) {
    const long sent = ::send(it->fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;  // the client went away or stopped reading; its close is seen on read
    at += static_cast<size_t>(sent);
  }
}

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
